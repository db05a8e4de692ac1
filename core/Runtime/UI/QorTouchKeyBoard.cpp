/*
 * Shifts or resizes a panel while the on-screen keyboard is visible. Start records the panel's
 * resting place, and LateUpdate compares the keyboard's state with m_CurrentKeyboardHeightRatio on
 * each frame, applying the change once when it opens and starting DelayedExecute once when it
 * closes. A negative ratio means that nothing is applied.
 */
#include "core/Runtime/UI/QorTouchKeyBoard.h"

#include <cstdint>

#include "core/Runtime/UI/EngrelPlayerView.h"
#include "host/device/PlatformKind.h"
#include "host/object/GameObject.h"
#include "host/render/Screen.h"
#include "host/ui/InputField.h"
#include "host/ui/RectTransform.h"
#include "host/ui/TouchScreenKeyboard.h"

namespace Qor::UI {

void QorTouchKeyBoard::Start() {
    m_InputField = gameObject()->GetComponent<Host::InputField>();
    m_PanelRectTrans = Host::IsAlive(m_MovePanel) ? m_MovePanel->GetComponent<Host::RectTransform>() : nullptr;
    if (Host::IsAlive(m_PanelRectTrans)) {
        m_PanelOffsetMinOriginal = m_PanelRectTrans->offsetMin();
        m_PanelPositionMinOriginal = m_PanelRectTrans->anchoredPosition();
    }
}

float QorTouchKeyBoard::GetKeyboardHeightRatio() {
    if (Host::Platform::IsEditor()) return 0.4f;
    if (!Host::Platform::IsAndroid()) return 0.0f;
    Platform::Android::JavaObject view = EngrelPlayerView();
    Platform::Android::JavaObject rect("android.graphics.Rect");
    view.Call("getWindowVisibleDisplayFrame", rect);
    const int visibleHeight = rect.Call<std::int32_t>("height");
    const int screenHeight = Host::Screen::height();
    // With a screen height of 2000 and 1200 still visible, the ratio is 800 / 2000 = 0.4.
    return static_cast<float>(screenHeight - visibleHeight) / static_cast<float>(screenHeight);
}

Host::Routine QorTouchKeyBoard::DelayedExecute() {
    co_yield Host::WaitForEndOfFrame{};
    // The panel can be destroyed during the wait, so it is checked after the yield.
    if (!Host::IsAlive(m_PanelRectTrans)) co_return;
    if (m_ChangRectSize)
        m_PanelRectTrans->SetOffsetMin(m_PanelOffsetMinOriginal);
    else
        m_PanelRectTrans->SetAnchoredPosition(m_PanelPositionMinOriginal);
}

void QorTouchKeyBoard::LateUpdate() {
    const Host::TouchScreenKeyboard* keyboard =
        Host::IsAlive(m_InputField) && m_InputField->isFocused() ? m_InputField->touchScreenKeyboard() : nullptr;
    if (keyboard && keyboard->active() && keyboard->status() == Host::TouchScreenKeyboard::Status::Visible) {
        const float r = GetKeyboardHeightRatio();
        // A ratio already applied ends the frame's work here, so the panel is moved once per
        // opening.
        if (m_CurrentKeyboardHeightRatio >= 0) return;
        // A frame that does not show the keyboard yet measures 0: nothing is applied then, so a
        // later frame of this opening (or the next opening) is measured again.
        if (!(r > 0) || !Host::IsAlive(m_PanelRectTrans)) return;
        m_CurrentKeyboardHeightRatio = r;
        if (m_ChangRectSize) {
            m_PanelRectTrans->SetOffsetMin({m_PanelOffsetMinOriginal.x, r * m_PanelOffsetMinOriginal.y});
        } else {
            // The shift starts from the recorded position, not the current one, so openings do not
            // add up: 0.4 of a 2000 high screen raises it by 800.
            m_PanelRectTrans->SetAnchoredPosition(m_PanelPositionMinOriginal +
                                                  Host::Vector2{0, r * static_cast<float>(Host::Screen::height())});
        }
    } else if (m_CurrentKeyboardHeightRatio > 0) {
        StartCoroutine(DelayedExecute());
        // Resetting at once keeps the next frame from starting a second coroutine.
        m_CurrentKeyboardHeightRatio = -1;
    }
}

}  // namespace Qor::UI
