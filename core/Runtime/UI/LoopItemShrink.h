// Qor::UI::LoopItemShrink: shrinks one list item to nothing on real time (its canvas group's alpha
// following the scale) while the list closes the gap, or shrinks and grows it back; the list hears
// of the size change and an end action runs once. Main thread.
#pragma once

#include <functional>

#include "host/object/Component.h"

namespace Host {
class CanvasGroup;
}

namespace Qor::UI {

class QorLoopListViewItem;

class LoopItemShrink : public Host::Behaviour {
public:
    float shrinkDuration = 0.3f;
    float reshrinkDuration = 0.1f;

    void Init(QorLoopListViewItem* item);
    // Ignored while playing. `resize`: the list follows the size every frame and the effect ends
    // after shrinking; otherwise the item grows back and the list hears of it once at the end.
    void PlayShrink(std::function<void()> action, bool resize);
    bool IsPlaying() const { return isPlaying; }

protected:
    void Update() override;

private:
    void SetScale(float s);
    void TellList();
    void End();

    std::function<void()> endAction;
    float playTime = 0.0f;
    bool isPlaying = false;
    Host::Ref<QorLoopListViewItem> itemView;
    Host::Ref<Host::CanvasGroup> canvasGroup;
    bool autoResize = true;
};

}  // namespace Qor::UI
