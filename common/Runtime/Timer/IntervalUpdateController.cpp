/*
 * Spreads the calls of a list over an interval by banking frame time and spending interval / n of
 * it for each node called, going round the slots from where the last frame stopped.
 */
#include "common/Runtime/Timer/IntervalUpdateController.h"

#include <algorithm>
#include <cmath>

#include "host/loop/Time.h"

namespace Qor {

void LoopNodeInterval::SetValue(LoopListener newListener, SharedCallback<IntervalAction> newAction, bool isUsing) {
    LoopNode<IntervalAction>::SetValue(std::move(newListener), std::move(newAction), isUsing);
    // Stamped on registration, so the first elapsed time counts from here and not from zero.
    LastUpdateTime = Host::Time::time();
}

// If the callback throws, the stamp stays as it was, and the next elapsed time covers both
// periods.
void IntervalUpdateController::InvokeAction(int slot) {
    const float now = Host::Time::time();
    // The list keeps the callable alive while it runs (see LoopActionController).
    (*m_Queue[slot].Action)(now - m_Queue[slot].LastUpdateTime);
    // Indexed again: the call may have grown the array.
    m_Queue[slot].LastUpdateTime = now;
}

void IntervalUpdateController::Perform() {
    const int n = m_UpperBound;
    if (IntervalTime <= 0.0f || n == 0) return;
    if (m_SplitPerformIndex >= n) m_SplitPerformIndex = 0;
    // The cap keeps due at n or below, so a long frame makes at most one round.
    m_PerformDeltaTime = std::min(m_PerformDeltaTime + DeltaTime, IntervalTime);
    const int due =
        static_cast<int>(std::floor(std::max(m_PerformDeltaTime / IntervalTime, 0.0f) * static_cast<float>(n)));
    if (due < 1) return;
    m_PerformDeltaTime -= IntervalTime * static_cast<float>(due) / static_cast<float>(n);

    // With n = 10, index 8 and due 4, end is 12: slots 8 and 9 run, then end wraps to 2 and slots
    // 0 and 1 run.
    int end = m_SplitPerformIndex + due;
    if (end < n) {
        for (; m_SplitPerformIndex < end; ++m_SplitPerformIndex) DoPerform(m_SplitPerformIndex);
        return;
    }
    for (; m_SplitPerformIndex < m_UpperBound; ++m_SplitPerformIndex) DoPerform(m_SplitPerformIndex);
    end = m_UpperBound != 0 ? end % m_UpperBound : 0;
    m_SplitPerformIndex = 0;
    if (m_NeedResync) {
        Resync();
        // Compaction may have shortened the list below end.
        if (m_UpperBound != 0) end %= m_UpperBound;
    }
    for (; m_SplitPerformIndex < end; ++m_SplitPerformIndex) DoPerform(m_SplitPerformIndex);
}

}  // namespace Qor
