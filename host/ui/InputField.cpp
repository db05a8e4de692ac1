/*
 * Edits one string from either of two sources: the on-screen keyboard while keyboard_ is set, else
 * the frame's typed characters. LateUpdate picks the source; both build a new text through
 * AddCharacter and pass it to Set, which stores it, refreshes the label and only then tells the
 * listeners. ActivateInputField records the text that a cancel brings back, so it has to run
 * before editing starts.
 */
#include "host/ui/InputField.h"

#include "host/base/Utf8.h"
#include "host/input/Input.h"
#include "host/ui/EventSystem.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/Text.h"

namespace Host {

const TypeRegistration InputField::reflection_ = RegisterType<InputField>("Host.InputField")
                                                     .Base<Selectable>()
                                                     .Module("Host")
                                                     .Field("text", &InputField::text_)
                                                     .Field("lineType", &InputField::lineType_);

Text* InputField::textComponent() const {
    return textComponent_.Get();
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

Graphic* InputField::placeholder() const {
    return placeholder_.Get();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::Set(std::string v, bool notify) {
    // An equal text stops here, so a listener that sets the same text again does not raise the
    // event in a loop.
    if (v == text_) return;
    text_ = std::move(v);
    UpdateLabel();
    if (notify) onValueChanged_.Raise(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.Get()) {
        t->SetText(text_);
        t->SetVerticesDirty();
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    originalText_ = text_;
    // An open keyboard is kept. One that has finished and waits for its release is replaced, and
    // clearing the flag below keeps LateUpdate from dropping the new one.
    if (keyboard_ && !releaseKeyboard_) return;
    keyboard_ = TouchScreenKeyboard::Open(text_, multiLine());
    releaseKeyboard_ = false;
    // Matches the text the keyboard opens with, so the first LateUpdate does not take it for
    // typing.
    lastKeyboardText_ = text_;
    if (keyboard_) {
        const int end = static_cast<int>(Utf8::Utf16Length(text_));
        keyboard_->SetSelection({end, 0});
    }
}

void InputField::DeactivateInputField() {
    focused_ = false;
    selected_ = false;
    if (keyboard_) keyboard_->SetActive(false);
    keyboard_.reset();
    releaseKeyboard_ = false;
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
}

void InputField::OnSelect(BaseEventData&) {
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (!selected_) {
        selected_ = true;
        EventSystem* system = EventSystem::current();
        if (system && system->currentSelectedGameObject() != gameObject() && !system->alreadySelecting()) {
            system->SetSelectedGameObject(gameObject(), &eventData);
        } else {
            BaseEventData selection;
            OnSelect(selection);
        }
    }
    ActivateInputField();
}

void InputField::OnBeginDrag(PointerEventData&) {}
void InputField::OnDrag(PointerEventData&) {}
void InputField::OnEndDrag(PointerEventData&) {}

void InputField::TakeKeyboardText() {
    const std::string& typed = keyboard_->text();
    // Compared with the keyboard's last text, not with text_: a text set by code meanwhile stays
    // until the keyboard's own text changes. After a change the whole text goes through the hook
    // again, from index 0.
    if (typed == lastKeyboardText_) return;
    std::string result;
    int units = 0;
    for (std::size_t pos = 0; pos < typed.size();) {
        char32_t c = Utf8::Decode(typed, pos);
        if (c == U'\r' || c == 3) c = U'\n';
        if (!AddCharacter(result, units, c)) break;
    }
    // The keyboard is made to show what was accepted: in a single-line field "ab\ncd" stops at the
    // break and leaves "ab".
    if (result != typed) keyboard_->SetText(result);
    lastKeyboardText_ = result;
    Set(std::move(result), true);
}

bool InputField::AddCharacter(std::string& text, int& units, char32_t c) const {
    // The hook runs first, so the line rule also applies to a character it puts in. A 0 drops just
    // this character, and true lets the caller go on.
    if (onValidateInput_) c = onValidateInput_(text, units, c);
    if (c == 0) return true;
    // A single-line field ends its text at a line break.
    if (c == U'\n' && !multiLine()) return false;
    Utf8::Append(text, c);
    // A character beyond the 16-bit range takes two units: for "a", U+1F600, "b" the hook gets the
    // indices 0, 1 and 3.
    units += c >= 0x10000 ? 2 : 1;
    return true;
}

void InputField::TakeTypedText() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Set(originalText_, true);
        DeactivateInputField();
        return;
    }
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    std::string result = text_;
    int units = static_cast<int>(Utf8::Utf16Length(result));
    bool submitted = false;
    for (std::size_t pos = 0; pos < typed.size() && !submitted;) {
        char32_t c = Utf8::Decode(typed, pos);
        if (c == U'\b') {
            // The last character goes (the text ends where the continuation bytes begin).
            std::size_t end = result.size();
            while (end > 0 && (static_cast<unsigned char>(result[end - 1]) & 0xC0) == 0x80) --end;
            // Cuts the lead byte too: "aé" is 61 C3 A9, so end goes from 3 to 2 and one byte
            // stays. An empty text is left alone.
            if (end > 0) result.resize(end - 1);
            units = static_cast<int>(Utf8::Utf16Length(result));
            continue;
        }
        if (c == U'\r') c = U'\n';
        // Return ends the editing of a field that does not take line breaks.
        if (c == U'\n' && lineType_ != LineType::MultiLineNewline) {
            // Typing before the return is kept and the rest of the frame's is dropped: "ab\rcd"
            // adds "ab".
            submitted = true;
            continue;
        }
        // Other control characters are no text.
        if ((c < 0x20 && c != U'\n') || c == 0x7F) continue;
        AddCharacter(result, units, c);
    }
    Set(std::move(result), true);
    if (submitted) DeactivateInputField();
}

void InputField::LateUpdate() {
    if (focused_ && !keyboard_) {
        TakeTypedText();
        return;
    }
    if (releaseKeyboard_) {
        keyboard_.reset();
        releaseKeyboard_ = false;
    }
    if (!keyboard_) return;
    const TouchScreenKeyboard::Status status = keyboard_->status();
    if (status == TouchScreenKeyboard::Status::Canceled) {
        Set(originalText_, true);
    } else {
        TakeKeyboardText();
    }
    // Checked after the text was taken, so the last characters of a finished keyboard still
    // arrive.
    if (status == TouchScreenKeyboard::Status::Visible) return;
    // Editing ends; the finished keyboard stays readable until the next step.
    focused_ = false;
    selected_ = false;
    keyboard_->SetActive(false);
    releaseKeyboard_ = true;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace Host
