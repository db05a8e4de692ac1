// ScrollViewProItem: the component on a carousel's item template through which the carousel
// paints the item's images, raw images and texts, and which can route drags on the item to the
// carousel it sits in. Main thread.
#pragma once

#include <vector>

#include "host/base/Color.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace Host

class ScrollViewPro;
class UISkewImage;

class ScrollViewProItem : public Host::Behaviour {
public:
    HOST_REFLECTED;

    // The objects whose graphics the carousel paints.
    std::vector<Host::Ref<Host::GameObject>> colorControlList;
    // Route drags on this item to the carousel on this object or above.
    bool autoFindEnchanceScollView = false;

    // Looks up the graphics of every control object.
    void init();
    // The colour on each control's image, raw image and text (the text's first colour is kept aside).
    void set_color(Host::Color color);
    // Recorded only.
    void set_depth(int depth);
    int depth() const { return _depth; }
    ScrollViewPro* scollview() const { return m_Scollview.Get(); }

protected:
    void Start() override;

private:
    int _depth = -1;
    Host::Ref<ScrollViewPro> m_Scollview;
    std::vector<Host::Ref<Host::Image>> imgList;
    std::vector<Host::Ref<Host::RawImage>> texList;
    std::vector<Host::Ref<UISkewImage>> uisImgList;
    std::vector<Host::Ref<Host::Text>> textList;
    std::vector<int> baseDepthList;
    std::vector<Host::Color> baseTextColorList;
};

// ScrollViewProDragItem: makes its object a drag area of the carousel `esv`. Main thread.
class ScrollViewProDragItem : public Host::Behaviour {
public:
    Host::Ref<ScrollViewPro> esv;

protected:
    void Start() override;
};
