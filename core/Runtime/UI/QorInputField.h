// Qor::UI::QorInputField: an input field for touch devices: it tells when it is selected (the
// on-screen keyboard is about to show) and when the keyboard is done, selects its whole text on
// selection when asked, filters typed characters through a simple hook, hands drags that start on
// it to an enclosing scroll rect, and mirrors its texts for right-to-left languages. Main thread.
#pragma once

#include <functional>
#include <string>

#include "host/base/Event.h"
#include "host/ui/InputField.h"
#include "host/ui/ScrollRect.h"

namespace Qor::UI {

class QorInputField : public Host::InputField {
public:
    // The character filter: (text so far, the UTF-16 index of the added character, the character)
    // gives what goes in its place: "" rejects it, otherwise its first character is taken.
    using ValidateInput = std::function<std::string(const std::string& text, int index, const std::string& added)>;

    // Raised when the field is selected.
    Host::Event<> OnKeyboardPopup;
    // Called after a frame in which the on-screen keyboard reported it is done.
    const std::function<void()>& OnKeyboardDone() const { return m_OnKeyboardDone; }
    void SetOnKeyboardDone(std::function<void()> callback) { m_OnKeyboardDone = std::move(callback); }
    // Select the whole text (in the keyboard, at the end of the frame) when the field is selected.
    bool SelectAllFlag = false;
    // Receives the drags that start on the field (optional).
    Host::Ref<Host::ScrollRect> scrollRect;

    void SetOnValidateInput(ValidateInput callback);

    // Marks the select-all and raises OnKeyboardPopup; the field activates through its click.
    void OnSelect(Host::BaseEventData& eventData) override;
    // Passed on only when the pointer is not dragging.
    void OnPointerDown(Host::PointerEventData& eventData) override;
    void OnPointerClick(Host::PointerEventData& eventData) override;
    // The field's own handling, then the scroll rect's.
    void OnBeginDrag(Host::PointerEventData& eventData) override;
    void OnDrag(Host::PointerEventData& eventData) override;
    void OnEndDrag(Host::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Drops the characters outside the basic plane from the keyboard's text (not called by the field).
    void CheckKeyboardTextValid();

    std::function<void()> m_OnKeyboardDone;
    bool m_ShouldSelectAll = false;
};

}  // namespace Qor::UI
