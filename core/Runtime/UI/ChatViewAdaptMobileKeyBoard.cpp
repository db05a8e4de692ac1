/*
 * Polls the on-screen keyboard's height once per frame while the input field has focus and calls
 * the callback when the value differs from the last one reported. Start acquires the player view
 * and a reusable Java rectangle, the height query fills and reads that rectangle, and OnDestroy
 * releases both. Bridge failures are caught inside, so callers get a number in every case.
 */
#include "core/Runtime/UI/ChatViewAdaptMobileKeyBoard.h"

#include <exception>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/UI/EngrelPlayerView.h"
#include "host/base/Culture.h"
#include "host/base/Format.h"
#include "host/base/Mathf.h"
#include "host/render/Screen.h"
#include "host/ui/InputField.h"
#include "host/ui/TouchScreenKeyboard.h"

namespace Qor::UI {

using Platform::Android::JavaObject;

void ChatViewAdaptMobileKeyBoard::Start() {
    // Off Android (or without a player) there is no view; the height then reads as 0.
    try {
        m_EngrelPlayerView = EngrelPlayerView();
        m_AndroidGraphicsRect = JavaObject("android.graphics.Rect");
    } catch (const std::exception&) {
        // Both are dropped together: the height query checks only the view before it uses the
        // rectangle, so a view without a rectangle must not remain.
        m_EngrelPlayerView.Dispose();
        m_AndroidGraphicsRect.Dispose();
    }
}

void ChatViewAdaptMobileKeyBoard::OnDestroy() {
    m_EngrelPlayerView.Dispose();
    m_AndroidGraphicsRect.Dispose();
}

float ChatViewAdaptMobileKeyBoard::GetKeyboardHeight() {
    return static_cast<float>(GetKeyboardHeightAndroid(true));
}

int ChatViewAdaptMobileKeyBoard::GetKeyboardHeightAndroid(bool includeInput) {
    if (!m_EngrelPlayerView) {
        D::Error("Engrel player view not found");
        return 0;
    }
    try {
        // Android writes the visible area into the rectangle passed in. With a 2400 pixel screen
        // and a visible height of 1500 the result is 900; a 120 pixel text panel makes it 1020.
        m_EngrelPlayerView.Call("getWindowVisibleDisplayFrame", m_AndroidGraphicsRect);
        int result = Host::Screen::height() - m_AndroidGraphicsRect.Call<std::int32_t>("height");
        if (!includeInput) return result;
        // From here on a missing object costs only the panel's share; the height measured so far
        // is still returned.
        JavaObject dialog = m_EngrelPlayerView.Get<JavaObject>("mSoftInputDialog");
        if (!dialog) {
            D::Error("Soft input dialog not found");
            return result;
        }
        JavaObject window = dialog.Call<JavaObject>("getWindow");
        if (!window) {
            D::Error("Window not found");
            return result;
        }
        JavaObject decorView = window.Call<JavaObject>("getDecorView");
        if (!decorView) return result;
        return result + decorView.Call<std::int32_t>("getHeight");
    } catch (const std::exception& e) {
        // The bridge carries no Java stack trace: the line ends after its separator.
        D::Error(std::string("Failed to get keyboard height, error: ") + e.what() + "\r\n");
        return 0;
    }
}

float ChatViewAdaptMobileKeyBoard::GetKeyboardHeightIOS() {
    const int height = Host::Mathf::RoundToInt(Host::TouchScreenKeyboard::area().height);
    return height < Host::Screen::height() ? static_cast<float>(height) : 0.0f;
}

void ChatViewAdaptMobileKeyBoard::Update() {
    if (!Host::IsAlive(inputField) || !inputField->isFocused()) {
        // Forgetting the height without a callback makes the next focus report its height again,
        // even when it is the same as before.
        m_KeyboardHeight = 0;
        return;
    }
    const float k = static_cast<float>(GetKeyboardHeightAndroid(true));
    // Negative readings, from a visible frame taller than the screen, are not reported. The
    // comparison starts from 0, so a height of 0 right after gaining focus is not reported either.
    if (k >= 0 && k != m_KeyboardHeight) {
        // Stored before the call, so the callback runs with the new height already recorded.
        m_KeyboardHeight = k;
        if (m_OnKeyboardHeightChanged) m_OnKeyboardHeightChanged(k);
    }
    if (const D* d = D::I()) {
        DExtensions::Log(
            *d,
            Host::Format(Host::Culture::Invariant(), "Keyboard focused, Keyboard Height: {0}, Screen Height：{1}", k,
                         Host::Screen::height()),
            "Update");
    }
}

}  // namespace Qor::UI
