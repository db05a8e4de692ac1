/*
 * Turns each scripted player action into a change queued on the current InputState, so nothing
 * here alters what the present frame reads. The code argument carries a key, a button or a finger
 * id depending on the kind of change, and the value carries a point or a scroll amount. With no
 * host running, Current() resets its stand-by state on every call, so a change queued then is
 * lost.
 */
#include "host/input/InputInjector.h"

#include "host/input/InputState.h"

namespace Host {

namespace {
void Queue(InputState::Change change, int code, Vector2 value = {}) {
    InputState::Current().Queue(change, code, value);
}
}  // namespace

void InputInjector::PressKey(KeyCode key) {
    Queue(InputState::Change::KeyDown, static_cast<int>(key));
}
void InputInjector::ReleaseKey(KeyCode key) {
    Queue(InputState::Change::KeyUp, static_cast<int>(key));
}
void InputInjector::PressMouseButton(int button) {
    Queue(InputState::Change::MouseDown, button);
}
void InputInjector::ReleaseMouseButton(int button) {
    Queue(InputState::Change::MouseUp, button);
}
void InputInjector::MoveMouse(Vector2 p) {
    Queue(InputState::Change::MouseMove, 0, p);
}
void InputInjector::Scroll(Vector2 delta) {
    Queue(InputState::Change::Scroll, 0, delta);
}

// Both changes go into one queue, so the same frame reads the press and the new position together.
void InputInjector::PressMouseAt(Vector2 p, int button) {
    MoveMouse(p);
    PressMouseButton(button);
}

void InputInjector::BeginTouch(int fingerId, Vector2 p) {
    Queue(InputState::Change::TouchBegin, fingerId, p);
}
void InputInjector::MoveTouch(int fingerId, Vector2 p) {
    Queue(InputState::Change::TouchMove, fingerId, p);
}
void InputInjector::EndTouch(int fingerId) {
    Queue(InputState::Change::TouchEnd, fingerId);
}
void InputInjector::CancelTouch(int fingerId) {
    Queue(InputState::Change::TouchCancel, fingerId);
}
void InputInjector::TypeText(std::string_view text) {
    InputState::Current().QueueText(text);
}
void InputInjector::ClearPending() {
    InputState::Current().ClearQueued();
}

}  // namespace Host
