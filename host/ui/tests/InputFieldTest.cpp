// Input fields edited through the on-screen keyboard stand-in, and the layout elements' size
// queries with their priorities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/base/Utf8.h"
#include "host/input/InputInjector.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/testing/UiFixture.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/InputField.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/Text.h"
#include "host/ui/TouchScreenKeyboard.h"

namespace {

using namespace Host;

class InputFieldTest : public Testing::UiFixture {
protected:
    InputField* MakeField(const std::string& text = "") {
        Image* box = MakeImage("Field", canvas->transform(), {}, {300, 60});
        auto* field = box->gameObject()->AddComponent<InputField>();
        label = MakeRect("Label", box->transform(), {}, {280, 50})->gameObject()->AddComponent<Text>();
        hint = MakeImage("Hint", box->transform(), {}, {280, 50});
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        field->SetText(text);
        return field;
    }
    Text* label = nullptr;
    Image* hint = nullptr;
};

TEST_F(InputFieldTest, AClickOpensTheKeyboardWhoseTypingReachesTheFieldThroughTheValidationHook) {
    TouchScreenKeyboard::SetSupported(true);
    InputField* field = MakeField("ab");
    field->SetLineType(InputField::LineType::MultiLineNewline);
    std::vector<std::string> heard;
    field->onValueChanged().Add([&](const std::string& v) { heard.push_back(v); });
    // Digits are refused, "x" becomes "y"; the index is where the character goes.
    std::vector<int> indices;
    field->SetOnValidateInput([&](const std::string& text, int index, char32_t c) -> char32_t {
        EXPECT_EQ(static_cast<int>(Utf8::Utf16Length(text)), index);
        indices.push_back(index);
        return c >= U'0' && c <= U'9' ? 0 : c == U'x' ? U'y' : c;
    });
    EXPECT_FALSE(hint->enabled());
    Click({500, 250});
    ASSERT_TRUE(field->isFocused());
    TouchScreenKeyboard* keyboard = field->touchScreenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->text(), "ab");
    EXPECT_EQ(keyboard->selection(), (RangeInt{2, 0}));
    EXPECT_TRUE(keyboard->multiline());

    keyboard->SetText("a1x\xF0\x9F\x98\x80z");  // with an emoji of two units
    Step();
    EXPECT_EQ(field->text(), "ay\xF0\x9F\x98\x80z");
    EXPECT_EQ(keyboard->text(), "ay\xF0\x9F\x98\x80z") << "the keyboard shows what the field took";
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 2, 4}));
    EXPECT_EQ(label->text(), field->text());
    EXPECT_EQ(heard, (std::vector<std::string>{"ay\xF0\x9F\x98\x80z"}));
    Step();
    EXPECT_EQ(heard.size(), 1u) << "an unchanged keyboard text is not taken again";

    keyboard->SetText("");
    keyboard->SetStatus(TouchScreenKeyboard::Status::Done);
    Step();
    EXPECT_TRUE(field->text().empty());
    EXPECT_TRUE(hint->enabled());
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(field->touchScreenKeyboard(), keyboard) << "readable through the step that saw it finish";
    EXPECT_FALSE(keyboard->active());
    Step();
    EXPECT_EQ(field->touchScreenKeyboard(), nullptr);
}

TEST_F(InputFieldTest, ACancelledKeyboardPutsTheTextBackAndSingleLineFieldsStopAtALineBreak) {
    TouchScreenKeyboard::SetSupported(true);
    InputField* field = MakeField("keep");
    field->ActivateInputField();
    TouchScreenKeyboard* keyboard = field->touchScreenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->multiline());
    keyboard->SetText("one\rtwo");
    Step();
    EXPECT_EQ(field->text(), "one");
    keyboard->SetStatus(TouchScreenKeyboard::Status::Canceled);
    Step();
    EXPECT_EQ(field->text(), "keep");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, WithoutAKeyboardAClickOnlyFocusesTheField) {
    InputField* field = MakeField("x");
    Click({500, 250});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->touchScreenKeyboard(), nullptr);
    field->SetInteractable(false);
    field->DeactivateInputField();
    Click({500, 250});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, WithoutAKeyboardAFocusedFieldTakesTheTypingOfEachFrame) {
    // Each case: the field's line type, the typing of successive frames (after a click focused the
    // field holding "ab"), the text and whether it still edits.
    struct Case {
        InputField::LineType lineType;
        std::vector<std::string> frames;
        std::string text;
        bool focused;
    } cases[] = {
        {InputField::LineType::SingleLine, {"c", "d\xC3\xA9"}, "abcd\xC3\xA9", true},
        // A backspace takes the last character, however many bytes it has; none left, nothing.
        {InputField::LineType::SingleLine, {"\xF0\x9F\x98\x80\xC3\xA9", "\b\bz"}, "abz", true},
        {InputField::LineType::SingleLine, {"\b\b\b\bq"}, "q", true},
        // Return ends a single-line field's editing and the typing after it is not taken.
        {InputField::LineType::SingleLine, {"c\nd", "e"}, "abc", false},
        {InputField::LineType::MultiLineSubmit, {"c\r"}, "abc", false},
        {InputField::LineType::MultiLineNewline, {"c\nd"}, "abc\nd", true},
        // Control characters are no text; digits are refused and "x" becomes "y" by the hook.
        {InputField::LineType::SingleLine, {"\t1x\x7F"}, "aby", true},
        // Escape cancels: the text is what it was when editing began.
        {InputField::LineType::SingleLine, {"cd", "\x1B"}, "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputField* field = MakeField("ab");
        field->SetLineType(c.lineType);
        field->SetOnValidateInput([](const std::string& text, int index, char32_t ch) -> char32_t {
            EXPECT_EQ(static_cast<int>(Utf8::Utf16Length(text)), index);
            return ch >= U'0' && ch <= U'9' ? 0 : ch == U'x' ? U'y' : ch;
        });
        std::vector<std::string> heard;
        field->onValueChanged().Add([&](const std::string& v) { heard.push_back(v); });
        Click({500, 250});
        ASSERT_TRUE(field->isFocused());
        for (const std::string& typing : c.frames) {
            if (typing == "\x1B") {
                InputInjector::PressKey(KeyCode::Escape);
            } else {
                InputInjector::TypeText(typing);
            }
            Step();
            InputInjector::ReleaseKey(KeyCode::Escape);
        }
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(field->isFocused(), c.focused);
        if (c.text != "ab") {
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(heard.back(), c.text);
        }
        // Typing does not reach a field that no longer edits.
        InputInjector::TypeText("more");
        Step();
        if (!c.focused) {
            EXPECT_EQ(field->text(), c.text);
        }
        field->gameObject()->SetActive(false);
    }
}

TEST_F(InputFieldTest, TypingReachesOnlyAFocusedField) {
    InputField* field = MakeField("ab");
    InputInjector::TypeText("cd");
    Step();
    EXPECT_EQ(field->text(), "ab");
}

// A layout element with set values.
TEST_F(InputFieldTest, TheKeyboardAreaIsWhatWasSetForThisHost) {
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect());
    TouchScreenKeyboard::SetArea(Rect(0, 0, 1000, 312.5f));
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect(0, 0, 1000, 312.5f));
    RestartHost();
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect());
}

class SizedElement : public Behaviour, public ILayoutElement {
public:
    float min = -1, preferred = -1;
    int priority = 1;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return min; }
    float preferredWidth() const override { return preferred; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return priority; }
};

TEST_F(InputFieldTest, TheHighestPriorityThatSetsAValueDecidesTheSize) {
    Image* image = MakeImage("Sized", canvas->transform(), {}, {100, 100});
    image->SetSprite(Sprite::Create(std::make_shared<Texture2D>(80, 40)));
    const RectTransform& rt = *image->rectTransform();
    struct Case {
        float min, preferred;
        int priority;
        float expectMin, expectPreferred;
    };
    const Case cases[] = {
        {-1, 30, 1, 0, 30},                         // priority 1 wins even below the image's 80
        {-1, -1, 1, 0, 80},                         // unset values leave it to the image
        {-1, 120, 0, 0, 120},                       // equal priorities: the largest
        {-1, 50, 0, 0, 80},   {60, 30, 1, 60, 60},  // the preferred size never falls below the minimum
        {-1, 10, -1, 0, 80},                        // a lower priority is not heard
    };
    auto* element = image->gameObject()->AddComponent<SizedElement>();
    for (const Case& c : cases) {
        element->min = c.min;
        element->preferred = c.preferred;
        element->priority = c.priority;
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), c.expectMin) << c.preferred << " " << c.priority;
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), c.expectPreferred) << c.preferred << " " << c.priority;
    }
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rt), 40.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(rt, 0), 0.0f);
    // A fitter sizes the rectangle by the same rule; a disabled element is not asked.
    element->priority = 1;
    element->preferred = 30;
    auto* fitter = image->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetLayoutHorizontal();
    EXPECT_FLOAT_EQ(rt.rect().width, 30.0f);
    element->SetEnabled(false);
    fitter->SetLayoutHorizontal();
    EXPECT_FLOAT_EQ(rt.rect().width, 80.0f);
}

}  // namespace
