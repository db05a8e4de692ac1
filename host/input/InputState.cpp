/*
 * Folds a queue of injected changes into the state that one frame reads. Queue and QueueText just
 * append; Advance, hooked to FrameStart, first ends the previous frame's transitions and then
 * hands each queued change to Apply in order. Held keys, held buttons, the mouse position and live
 * touches carry over, while down, up, delta and text values start empty every frame.
 */
#include "host/input/InputState.h"

#include <algorithm>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
EngineLocal<InputState> g_state;
}  // namespace

InputState::InputState(EngineContext& engine) {
    engine.loop().AddHook(LoopPhase::FrameStart, HookOrder::Input, [this] { Advance(); });
}

// The stand-by state is reset on each call, so what one caller queues or changes while no host
// runs never shows up for the next.
InputState& InputState::Current() {
    if (InputState* s = g_state.Get()) return *s;
    static InputState still;
    still = InputState{};
    return still;
}

void InputState::Queue(Change change, int code, Vector2 value) {
    queued_.push_back({change, code, value, {}});
}

void InputState::QueueText(std::string_view text) {
    if (!text.empty()) queued_.push_back({Change::Text, 0, {}, std::string(text)});
}

// Returns a pointer into the touches vector, valid until that vector next changes, or null for an
// unknown id. Touches that ended or were canceled this frame are still found.
Touch* InputState::FindTouch(int fingerId) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}

void InputState::Advance() {
    keysDown.clear();
    keysUp.clear();
    for (int i = 0; i < kMouseButtons; ++i) mouseDown[i] = mouseUp[i] = false;
    mouseDelta = scrollDelta = Vector2::zero();
    inputString.clear();
    // Finished touches stay listed for the one frame that reads their last phase. They go before
    // the queue applies, so their finger id can begin again in this same step.
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    auto queued = std::move(queued_);
    queued_.clear();
    for (const Queued& q : queued) Apply(q);
}

void InputState::Apply(const Queued& q) {
    const bool buttonInRange = q.code >= 0 && q.code < kMouseButtons;
    switch (q.change) {
        case Change::KeyDown:
            // insert reports whether the key was new, so pressing a held key gives no second down.
            if (keysHeld.insert(static_cast<KeyCode>(q.code)).second) keysDown.insert(static_cast<KeyCode>(q.code));
            break;
        case Change::KeyUp:
            // Releasing a key that is not held does nothing. A press and release in one batch
            // leaves the key in both keysDown and keysUp but not in keysHeld.
            if (keysHeld.erase(static_cast<KeyCode>(q.code))) keysUp.insert(static_cast<KeyCode>(q.code));
            break;
        case Change::MouseDown:
            if (buttonInRange && !mouseHeld[q.code]) mouseHeld[q.code] = mouseDown[q.code] = true;
            break;
        case Change::MouseUp:
            if (buttonInRange && mouseHeld[q.code]) {
                mouseHeld[q.code] = false;
                mouseUp[q.code] = true;
            }
            break;
        case Change::MouseMove:
            // Taken before the position is overwritten, so several moves add up: from (0, 0) to
            // (5, 0) and then (5, 3) gives a delta of (5, 3).
            mouseDelta += q.value - mousePosition;
            mousePosition = q.value;
            break;
        case Change::Scroll: scrollDelta += q.value; break;
        case Change::Text: inputString += q.text; break;
        case Change::TouchBegin:
            if (FindTouch(q.code)) {
                Log::Warning("Injected touch " + std::to_string(q.code) + " began while already down; ignored");
                break;
            }
            touches.push_back(Touch{q.code, TouchPhase::Began, q.value, q.value, {}, 1});
            break;
        case Change::TouchMove:
        case Change::TouchEnd:
        case Change::TouchCancel: {
            Touch* t = FindTouch(q.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                Log::Warning("Injected touch " + std::to_string(q.code) + " is not down; ignored");
                break;
            }
            if (q.change == Change::TouchMove) {
                t->deltaPosition += q.value - t->position;
                t->position = q.value;
                // A touch that began in this batch keeps Began even if it also moved, so its start
                // is not hidden from the reader. An end or cancel does replace Began.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            } else {
                t->phase = q.change == Change::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        }
    }
}

}  // namespace Host
