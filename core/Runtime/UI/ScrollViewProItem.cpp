/*
 * Collects the graphics of the objects in colorControlList, tints them on request, and hands drags
 * on the item to a carousel. Painting looks the components up afresh on each call, so it works
 * whether or not init ran. Drag routing is set up once in Start, either to a carousel found among
 * the parents or to one assigned in `esv`.
 */
#include "core/Runtime/UI/ScrollViewProItem.h"

#include "core/Runtime/UI/ScrollViewPro.h"
#include "core/Runtime/UI/UISkewImage.h"
#include "host/object/GameObject.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

const Host::TypeRegistration ScrollViewProItem::reflection_ =
    Host::RegisterType<ScrollViewProItem>("ScrollViewProItem")
        .Base<Host::Behaviour>()
        .Field("colorControlList", &ScrollViewProItem::colorControlList)
        .Field("autoFindEnchanceScollView", &ScrollViewProItem::autoFindEnchanceScollView);

// The lists run parallel to colorControlList: a dead object or a missing component still adds a
// null entry, so index i means the same control in each list. Clearing first lets init run again
// without doubling the entries.
void ScrollViewProItem::init() {
    imgList.clear();
    texList.clear();
    uisImgList.clear();
    textList.clear();
    baseDepthList.clear();
    baseTextColorList.clear();
    for (const Host::Ref<Host::GameObject>& ref : colorControlList) {
        Host::GameObject* go = ref.Get();
        imgList.emplace_back(go ? go->GetComponent<Host::Image>() : nullptr);
        texList.emplace_back(go ? go->GetComponent<Host::RawImage>() : nullptr);
        uisImgList.emplace_back(go ? go->GetComponent<UISkewImage>() : nullptr);
        textList.emplace_back(go ? go->GetComponent<Host::Text>() : nullptr);
        // The skewed image's draw depth is not kept by this host's graphics.
        baseDepthList.push_back(0);
        // back() is the entry just added for this control; without a text a default colour holds
        // the place.
        const Host::Text* text = textList.back().Get();
        baseTextColorList.push_back(text ? text->color() : Host::Color{});
    }
}

void ScrollViewProItem::set_color(Host::Color color) {
    for (const Host::Ref<Host::GameObject>& ref : colorControlList) {
        Host::GameObject* go = ref.Get();
        if (!go) continue;
        if (auto* img = go->GetComponent<Host::Image>()) img->SetColor(color);
        if (auto* tex = go->GetComponent<Host::RawImage>()) tex->SetColor(color);
        if (auto* text = go->GetComponent<Host::Text>()) text->SetColor(color);
    }
}

void ScrollViewProItem::set_depth(int depth) {
    if (depth != _depth) _depth = depth;
}

void ScrollViewProItem::Start() {
    if (!autoFindEnchanceScollView) return;
    ScrollViewPro* carousel = GetComponentInParent<ScrollViewPro>(true);
    m_Scollview = carousel;
    if (carousel) ScrollViewPro::RouteDrags(gameObject(), carousel, true);
}

void ScrollViewProDragItem::Start() {
    if (ScrollViewPro* carousel = esv.Get()) ScrollViewPro::RouteDrags(gameObject(), carousel, true);
}
