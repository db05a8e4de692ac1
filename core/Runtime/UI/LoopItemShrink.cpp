/*
 * Runs a timed scale effect from Update, computing the scale from the start time instead of adding
 * up steps. PlayShrink records the start, Update derives the phase from the clock, and End
 * restores full scale, informs the list and runs the end action.
 */
#include "core/Runtime/UI/LoopItemShrink.h"

#include <algorithm>

#include "core/Runtime/UI/QorLoopListView.h"
#include "core/Runtime/UI/QorLoopListViewItem.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/ui/CanvasGroup.h"

namespace Qor::UI {

void LoopItemShrink::Init(QorLoopListViewItem* item) {
    itemView = item;
    canvasGroup = GetComponent<Host::CanvasGroup>();
}

void LoopItemShrink::PlayShrink(std::function<void()> action, bool resize) {
    // A call during play is dropped whole, its action included.
    if (isPlaying) return;
    endAction = std::move(action);
    autoResize = resize;
    isPlaying = true;
    playTime = Host::Time::RealtimeSinceStartup();
}

void LoopItemShrink::Update() {
    if (!isPlaying) return;
    const float now = Host::Time::RealtimeSinceStartup();
    const float shrinkEnd = playTime + shrinkDuration;
    if (now <= shrinkEnd) {
        // With a start at 10.0 and a duration of 0.3, time 10.1 gives 0.2 / 0.3, about 0.67.
        SetScale(std::max(0.0f, shrinkEnd - now) / shrinkDuration);
        if (autoResize) TellList();
        return;
    }
    if (autoResize) {
        End();
        return;
    }
    const float growEnd = shrinkEnd + reshrinkDuration;
    if (now <= growEnd) {
        SetScale(1.0f - std::max(0.0f, growEnd - now) / reshrinkDuration);
        return;
    }
    End();
}

void LoopItemShrink::SetScale(float s) {
    transform()->SetLocalScale({s, s, s});
    if (Host::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(std::clamp(s, 0.0f, 1.0f));
}

void LoopItemShrink::TellList() {
    QorLoopListViewItem* item = itemView.Get();
    QorLoopListView* list = item ? item->Parent() : nullptr;
    if (list) list->OnItemSizeChanged(item->ItemIndex);
}

void LoopItemShrink::End() {
    SetScale(1.0f);
    TellList();
    isPlaying = false;
    // Moved out after isPlaying is cleared, so the action can itself start a new shrink without
    // its new end action being overwritten.
    std::function<void()> action = std::move(endAction);
    endAction = nullptr;
    if (action) action();
}

}  // namespace Qor::UI
