/*
 * Adapts a host input field to touch use through its selection, pointer and frame hooks. Selection
 * only sets a flag and raises an event; LateUpdate later turns the flag into a keyboard selection
 * and reports a finished keyboard. Presses and clicks are held back during a drag, while drag
 * events go to the base field first and then to the scroll rect, if one is set.
 */
#include "core/Runtime/UI/QorInputField.h"

#include "core/Runtime/UI/QorText.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/base/Utf8.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/TouchScreenKeyboard.h"

namespace Qor::UI {

void QorInputField::Awake() {
    Host::InputField::Awake();
    for (Host::Graphic* g : {static_cast<Host::Graphic*>(textComponent()), placeholder()}) {
        auto* text = dynamic_cast<QorText*>(g);
        // A component of another text type, or a missing one, is left as it is.
        if (!text) continue;
        text->SetSupportRTL(RTLSupport::IsActive());
        if (text->SupportRTL()) text->ApplyRtlTextAlignment();
    }
}

void QorInputField::SetOnValidateInput(ValidateInput callback) {
    Host::InputField::SetOnValidateInput(
        [callback = std::move(callback)](const std::string& text, int index, char32_t added) -> char32_t {
            // The base hook works on code points, the callback on UTF-8 strings. If the callback
            // answers "ab" to a typed "x", "a" is entered; the 0 returned for an empty answer
            // rejects the character.
            if (!callback) return added;
            const std::string answer = callback(text, index, Host::Utf8::Encode(added));
            if (answer.empty()) return 0;
            std::size_t pos = 0;
            return Host::Utf8::Decode(answer, pos);
        });
}

void QorInputField::OnSelect(Host::BaseEventData&) {
    if (SelectAllFlag) m_ShouldSelectAll = true;
    OnKeyboardPopup.Raise();
}

void QorInputField::OnPointerDown(Host::PointerEventData& eventData) {
    if (eventData.dragging) return;
    Host::InputField::OnPointerDown(eventData);
}

void QorInputField::OnPointerClick(Host::PointerEventData& eventData) {
    if (eventData.dragging) return;
    Host::InputField::OnPointerClick(eventData);
}

void QorInputField::OnBeginDrag(Host::PointerEventData& eventData) {
    Host::InputField::OnBeginDrag(eventData);
    // Begin, move and end are all handed on, since the scroll rect needs the whole gesture.
    if (Host::ScrollRect* s = scrollRect.Get()) s->OnBeginDrag(eventData);
}

void QorInputField::OnDrag(Host::PointerEventData& eventData) {
    Host::InputField::OnDrag(eventData);
    if (Host::ScrollRect* s = scrollRect.Get()) s->OnDrag(eventData);
}

void QorInputField::OnEndDrag(Host::PointerEventData& eventData) {
    Host::InputField::OnEndDrag(eventData);
    if (Host::ScrollRect* s = scrollRect.Get()) s->OnEndDrag(eventData);
}

void QorInputField::LateUpdate() {
    Host::InputField::LateUpdate();
    if (m_ShouldSelectAll) {
        // The length is in UTF-16 units, not bytes: "a" plus one character outside the basic plane
        // is 5 bytes but 3 units.
        if (Host::TouchScreenKeyboard* keyboard = touchScreenKeyboard())
            keyboard->SetSelection({0, static_cast<int>(Host::Utf8::Utf16Length(text()))});
        // Cleared even without a keyboard, so that the request does not carry over to one that
        // opens later.
        m_ShouldSelectAll = false;
    }
    const Host::TouchScreenKeyboard* keyboard = touchScreenKeyboard();
    if (keyboard && keyboard->status() == Host::TouchScreenKeyboard::Status::Done && m_OnKeyboardDone)
        m_OnKeyboardDone();
}

void QorInputField::CheckKeyboardTextValid() {
    Host::TouchScreenKeyboard* keyboard = touchScreenKeyboard();
    if (!keyboard) return;
    const std::string& typed = keyboard->text();
    std::string kept;
    for (std::size_t pos = 0; pos < typed.size();) {
        const char32_t c = Host::Utf8::Decode(typed, pos);
        if (c < 0x10000) Host::Utf8::Append(kept, c);
    }
    keyboard->SetText(std::move(kept));
}

}  // namespace Qor::UI
