// Host::InputField: a text the user edits. A click selects the field (when it is not selected yet)
// and activates it, which opens the on-screen keyboard (TouchScreenKeyboard) on a touch device; after every frame's
// updates the field takes the keyboard's text, character by character through the validation hook,
// and stops editing once the keyboard is done, cancelled or loses focus. Without an on-screen
// keyboard a focused field takes the frame's typing (Input::inputString) at its end instead:
// characters through the validation hook, backspace, return (a line break where the field takes
// them, else the end of editing) and Escape (cancelled: the text as it was). The field shows its text
// in its text component, and its placeholder while the text is empty. Setting the text tells the
// value-changed listeners when it changes (SetTextWithoutNotify does not). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/base/EnumNames.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/SelectHandlers.h"
#include "host/ui/Selectable.h"
#include "host/ui/TouchScreenKeyboard.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class Graphic;
class Text;

class InputField : public Selectable,
                   public ISelectHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    HOST_REFLECTED;

    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    // Asked for each character the keyboard adds: the text so far, the UTF-16 index the character
    // goes to and the character; the answer is inserted in its place, 0 rejects it.
    using OnValidateInput = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    const std::string& text() const { return text_; }
    void SetText(std::string v) { Set(std::move(v), true); }
    void SetTextWithoutNotify(std::string v) { Set(std::move(v), false); }

    Event<std::string>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<std::string>& valueChangedEvent() { return onValueChanged_; }

    // The text that shows the field's text, and the graphic shown while it is empty (both borrowed).
    Text* textComponent() const;
    void SetTextComponent(Text* text);
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* placeholder);

    LineType lineType() const { return lineType_; }
    void SetLineType(LineType type) { lineType_ = type; }
    bool multiLine() const { return lineType_ != LineType::SingleLine; }

    const OnValidateInput& onValidateInput() const { return onValidateInput_; }
    void SetOnValidateInput(OnValidateInput hook) { onValidateInput_ = std::move(hook); }

    // Editing: activated by a click (or a selection), it opens the keyboard where there is one.
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // The keyboard the field edits through: open while editing, and through the step after the
    // one that saw it finish; null without one.
    TouchScreenKeyboard* touchScreenKeyboard() const { return keyboard_.get(); }

    void OnPointerDown(PointerEventData& eventData) override;
    // Selecting activates the field; a click first selects a field not selected yet (until its
    // editing ends: through the event system, which then holds it as its selection), then
    // activates it.
    void OnSelect(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    // Selecting text by dragging is not built: drags are taken and do nothing.
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    // The after-frame step: the keyboard's text taken, the end of editing noticed.
    void LateUpdate() override;
    void OnDisable() override;
    bool SelectsOnPress() const override { return false; }

private:
    void Set(std::string v, bool notify);
    void UpdateLabel();
    // The keyboard's text through the validation hook, as the field's text.
    void TakeKeyboardText();
    // This frame's typing of a physical keyboard, at the end of the text.
    void TakeTypedText();
    // The character through the validation hook and the line rule, appended to `text` whose length
    // in UTF-16 units is `units`; false when it ends the text (a single-line field's line break).
    bool AddCharacter(std::string& text, int& units, char32_t c) const;

    std::string text_;
    ValueChangedEvent<std::string> onValueChanged_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    LineType lineType_ = LineType::SingleLine;
    OnValidateInput onValidateInput_;
    bool selected_ = false;
    bool focused_ = false;
    std::string originalText_;
    std::string lastKeyboardText_;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
    bool releaseKeyboard_ = false;
};
HOST_ENUM_NAMES(InputField::LineType, SingleLine, MultiLineSubmit, MultiLineNewline);

}  // namespace Host
