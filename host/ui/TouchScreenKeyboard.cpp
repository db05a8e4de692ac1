/*
 * Keeps the keyboard's support flag and area in one EngineLocal state and hands out keyboard
 * objects. Without that state, queries answer unsupported and a default Rect, and the setters do
 * nothing.
 */
#include "host/ui/TouchScreenKeyboard.h"

#include "host/loop/EngineLocal.h"

namespace Host {

namespace {

struct KeyboardSupport {
    explicit KeyboardSupport(EngineContext&) {}
    bool supported = false;
    Rect area;
};
EngineLocal<KeyboardSupport> g_support;

}  // namespace

bool TouchScreenKeyboard::isSupported() {
    const KeyboardSupport* s = g_support.Peek();
    return s && s->supported;
}

void TouchScreenKeyboard::SetSupported(bool supported) {
    if (KeyboardSupport* s = g_support.Get()) s->supported = supported;
}

Rect TouchScreenKeyboard::area() {
    const KeyboardSupport* s = g_support.Peek();
    return s ? s->area : Rect();
}

void TouchScreenKeyboard::SetArea(Rect area) {
    if (KeyboardSupport* s = g_support.Get()) s->area = area;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, bool multiline) {
    // Support starts out false, so callers get null until SetSupported(true) has taken effect and
    // must check for it.
    if (!isSupported()) return nullptr;
    auto keyboard = std::make_shared<TouchScreenKeyboard>();
    keyboard->text_ = std::move(text);
    keyboard->multiline_ = multiline;
    return keyboard;
}

}  // namespace Host
