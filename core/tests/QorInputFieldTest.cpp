// The touch input field (selection, select-all, the keyboard's done, the character filter, drags
// handed to a scroll rect, right-to-left texts) and the scaler that grows a field with its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Runtime/UI/QorInputField.h"
#include "core/Runtime/UI/QorInputFieldScaler.h"
#include "core/Runtime/UI/QorText.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/testing/UiFixture.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "host/ui/TouchScreenKeyboard.h"

namespace {

using namespace Host;
using Qor::UI::QorInputField;
using Qor::UI::QorInputFieldScaler;
using Qor::UI::QorText;

// Notes the name of each drag event in order of arrival and then passes it to the real scroll
// rect, so scrolling still works while the sequence can be checked.
class CountingScrollRect : public ScrollRect {
public:
    std::vector<std::string> heard;
    void OnBeginDrag(PointerEventData& e) override {
        heard.push_back("begin");
        ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        heard.push_back("drag");
        ScrollRect::OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        heard.push_back("end");
        ScrollRect::OnEndDrag(e);
    }
};

// Builds input fields on a test canvas. `label` and `hint` are replaced on each MakeField call, so
// they belong to the field made last.
class QorInputFieldTest : public Testing::UiFixture {
protected:
    // The right-to-left source is static and outlives the fixture, so it is cleared here even when
    // a test stops early on a failed assertion.
    void TearDown() override {
        RTLSupport::SetActiveSource(nullptr);
        UiFixture::TearDown();
    }
    // A field of 300 x 60 whose label fills it but for 10 units at each side; `configure` runs
    // before the field's object is made active, as a template's values are.
    template <typename Field = QorInputField>
    Field* MakeField(Transform* parent, const std::function<void(GameObject*, Field*)>& configure = {}) {
        RectTransform* box = MakeRect("Field", parent, {}, {300, 60});
        box->gameObject()->SetActive(false);
        box->gameObject()->AddComponent<Image>();
        auto* field = box->gameObject()->AddComponent<Field>();
        RectTransform* labelRect = MakeRect("Label", box, {}, {0, 0});
        // The label is stretched over the box and then inset by 10 at the sides and 5 above and
        // below, giving 280 x 50 in a 300 x 60 field. The 20 units lost in width reappear in the
        // width checks of the scaler.
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetOffsetMin({10, 5});
        labelRect->SetOffsetMax({-10, -5});
        label = labelRect->gameObject()->AddComponent<QorText>();
        hint = MakeRect("Hint", box, {}, {280, 50})->gameObject()->AddComponent<QorText>();
        // Set before the object is activated, so this is the alignment that the right-to-left
        // mirroring starts from.
        label->SetAlignment(TextAnchor::UpperLeft);
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        if (configure) configure(box->gameObject(), field);
        box->gameObject()->SetActive(true);
        return field;
    }
    static PointerEventData LeftClick() {
        PointerEventData click;
        click.button = PointerEventData::InputButton::Left;
        return click;
    }
    QorText* label = nullptr;
    QorText* hint = nullptr;
};

// A RangeInt holds a start and a length, so for "hello" {0, 5} is the whole text and {5, 0} is a
// bare caret at its end. The third case runs without a touch keyboard, where the popup event is
// still expected but there is no selection to read.
TEST_F(QorInputFieldTest, SelectingPopsUpAtOnceSelectsAllAFrameLaterAndTheKeyboardsDoneIsHeardOnce) {
    struct Case {
        bool keyboard;
        bool selectAll;
        RangeInt selectionAfterAFrame;
    };
    for (const Case c : {Case{true, true, {0, 5}}, Case{true, false, {5, 0}}, Case{false, true, {}}}) {
        // Support is set before the field is clicked, since the click is what opens the keyboard.
        TouchScreenKeyboard::SetSupported(c.keyboard);
        auto* field = MakeField(canvas->transform());
        field->SelectAllFlag = c.selectAll;
        // The text is in place before the click, so the keyboard opens with its caret at 5.
        field->SetText("hello");
        int popups = 0, done = 0;
        field->OnKeyboardPopup.Add([&] { ++popups; });
        field->SetOnKeyboardDone([&] { ++done; });
        PointerEventData click = LeftClick();
        field->OnPointerClick(click);
        EXPECT_EQ(popups, 1);
        EXPECT_TRUE(field->isFocused());
        TouchScreenKeyboard* keyboard = field->touchScreenKeyboard();
        ASSERT_EQ(keyboard != nullptr, c.keyboard);
        if (keyboard) {
            EXPECT_EQ(keyboard->selection(), (RangeInt{5, 0})) << "not yet";
        }
        // Selecting everything takes effect a frame after the click. Reading the selection before
        // and after this step tells the two stages apart.
        Step();
        if (keyboard) {
            EXPECT_EQ(keyboard->selection(), c.selectionAfterAFrame);
        }
        // The field still has focus, so this click must not raise the popup event again.
        field->OnPointerClick(click);
        EXPECT_EQ(popups, 1) << "already selected";
        if (keyboard) keyboard->SetStatus(TouchScreenKeyboard::Status::Done);
        // Two frames pass so that a done status reported on each frame would show up as a count of
        // 2.
        Step(2);
        EXPECT_EQ(done, c.keyboard ? 1 : 0);
        // Losing focus is required only where a keyboard reported done; without one nothing has
        // ended the editing, and the condition passes either way.
        EXPECT_FALSE(field->isFocused() && c.keyboard);
        // Removed at once, so the next case's field is not joined on the canvas by this one.
        world().DestroyImmediate(field->gameObject());
    }
}

// The filter's index is the position in the text accepted so far, counted in characters. For
// "xaz", `x` is asked at 0 and dropped, `a` is asked at 0 again and becomes é, and `z` is asked at
// 1 although é takes two bytes.
TEST_F(QorInputFieldTest, TheFilterRejectsOnAnEmptyAnswerAndTakesTheFirstCharacterOfALongerOne) {
    TouchScreenKeyboard::SetSupported(true);
    auto* field = MakeField(canvas->transform());
    std::vector<int> indices;
    field->SetOnValidateInput([&](const std::string&, int index, const std::string& c) -> std::string {
        indices.push_back(index);
        if (c == "x") return "";
        if (c == "a") return "\xC3\xA9tude";  // é first
        return c;
    });
    // Opens the keyboard without a click, so the popup and selection steps play no part here.
    field->ActivateInputField();
    ASSERT_NE(field->touchScreenKeyboard(), nullptr);
    // Text typed on the keyboard reaches the field, through the filter, during the next frame.
    field->touchScreenKeyboard()->SetText("xaz");
    Step();
    EXPECT_EQ(field->text(), "\xC3\xA9z");
    EXPECT_EQ(indices, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(label->Host::Text::text(), field->text());
}

// A press that turns into a drag belongs to the scroll rect: the field hands the events on and
// must neither take focus nor raise its popup event when the button is released.
TEST_F(QorInputFieldTest, DragsGoToTheScrollRectAndNeverClick) {
    RectTransform* view = MakeRect("View", canvas->transform(), {}, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<CountingScrollRect>();
    // The content is 800 high in a view of 400, so there is something to scroll.
    scroll->SetContent(MakeRect("Content", view, {}, {400, 800}));
    int popups = 0;
    auto* field = MakeField(scroll->content());
    field->scrollRect = scroll;
    field->OnKeyboardPopup.Add([&] { ++popups; });
    InputInjector::PressMouseAt({500, 250});
    Step();
    // Five moves of 20 units, to 270, 290, 310, 330 and 350, carry the pointer 100 units from
    // where it was pressed.
    for (int y = 270; y <= 350; y += 20) MoveMouse({500, static_cast<float>(y)});
    InputInjector::ReleaseMouseButton();
    Step();
    // At least begin, one drag and end. The number of drags in between is left open, so only the
    // first and last entries are compared.
    ASSERT_GE(scroll->heard.size(), 3u);
    EXPECT_EQ(scroll->heard.front(), "begin");
    EXPECT_EQ(scroll->heard.back(), "end");
    EXPECT_EQ(popups, 0);
    EXPECT_FALSE(field->isFocused());
    // A drag's events are not passed on as presses or clicks either.
    PointerEventData dragged = LeftClick();
    // The flag is set by hand and the handlers are called directly, which tests their own check
    // without the input system in front of them.
    dragged.dragging = true;
    field->OnPointerDown(dragged);
    field->OnPointerClick(dragged);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(field->isPointerDown());
    // An event with the flag unset is accepted by the same field, so the refusal above came from
    // the flag and not from the field's state.
    PointerEventData click = LeftClick();
    field->OnPointerClick(click);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(field->isFocused());
}

TEST_F(QorInputFieldTest, UnderArabicItsTextsTakeRightToLeftSupportAndMirror) {
    // The unary plus turns the captureless lambda into a plain function pointer. The source is set
    // before the field is made, because the field reads it while it is being set up.
    RTLSupport::SetActiveSource(+[] { return true; });
    MakeField(canvas->transform());
    EXPECT_TRUE(label->SupportRTL());
    EXPECT_TRUE(hint->SupportRTL());
    EXPECT_EQ(label->alignment(), TextAnchor::UpperRight);
    RTLSupport::SetActiveSource(nullptr);
    // A new field is made after the source is cleared, and `label` now points at its label, which
    // keeps the upper left alignment it was given.
    MakeField(canvas->transform());
    EXPECT_FALSE(label->SupportRTL());
    EXPECT_EQ(label->alignment(), TextAnchor::UpperLeft);
}

// The scaler is tried on a plain InputField inside a scroll view of 300 x 200. It takes its
// minimum height from that view, so the field starts at 200 although its box was made 60 high.
TEST_F(QorInputFieldTest, TheScalerKeepsItsWidthAndGrowsInHeightNeverBelowItsScrollView) {
    RectTransform* view = MakeRect("View", canvas->transform(), {}, {300, 200});
    view->gameObject()->AddComponent<ScrollRect>();
    QorInputFieldScaler* scaler = nullptr;
    // The scaler is added while the field is inactive, and the pointer is kept for the layout
    // values checked at the end.
    auto* field = MakeField<InputField>(
        view, [&](GameObject* g, InputField*) { scaler = g->AddComponent<QorInputFieldScaler>(); });
    auto* rect = static_cast<RectTransform*>(field->transform());
    EXPECT_EQ(field->lineType(), InputField::LineType::MultiLineNewline);
    EXPECT_EQ(label->fontSize(), 50);
    EXPECT_EQ(hint->fontSize(), 50);
    EXPECT_FLOAT_EQ(rect->rect().height, 200.0f) << "an empty field is as tall as its view";
    // The line height is measured from the label and not written as a number, so the heights below
    // follow whatever font is in use.
    const float line = label->cachedTextGeneratorForLayout().GetPreferredHeight("a", label->GetGenerationSettings({}));
    ASSERT_GT(line, 0.0f);
    // One line plus the extra block comes to two line heights, which is still under 200, so the
    // view's height wins.
    field->SetText("a");
    EXPECT_FLOAT_EQ(rect->rect().height, 200.0f);
    // Each line, plus one block of the first text's height.
    field->SetText("a\nb\nc\nd");
    EXPECT_FLOAT_EQ(rect->rect().height, 5 * line);
    field->SetText("a\nb\nc\nd\ne");
    EXPECT_FLOAT_EQ(rect->rect().height, 6 * line);
    EXPECT_FLOAT_EQ(rect->rect().width, 300.0f);
    // The pivot line stays in place relative to the view as the field outgrows it.
    EXPECT_FLOAT_EQ(rect->localPosition().y, (6 * line - 200.0f) * 0.5f);
    EXPECT_FLOAT_EQ(scaler->minHeight(), 200.0f);
    EXPECT_EQ(scaler->layoutPriority(), 1);
    for (const float unset : {scaler->minWidth(), scaler->flexibleWidth(), scaler->flexibleHeight()})
        EXPECT_FLOAT_EQ(unset, -1.0f);
}

// With fixedWidth off the field is single line and its width follows the text. keepInitWidthSize
// decides whether the first width of 300 is a lower limit.
TEST_F(QorInputFieldTest, WithoutFixedWidthTheScalerWidensNeverBelowItsFirstWidth) {
    for (const bool keep : {true, false}) {
        auto* field = MakeField<InputField>(canvas->transform(), [&](GameObject* g, InputField*) {
            auto* scaler = g->AddComponent<QorInputFieldScaler>();
            scaler->fixedWidth = false;
            scaler->keepInitWidthSize = keep;
        });
        // Settings are read when the scaler is made, so they went in before the object woke.
        auto* rect = static_cast<RectTransform*>(field->transform());
        EXPECT_EQ(field->lineType(), InputField::LineType::SingleLine);
        field->SetText("ab");
        // The 20 added to the measured text are the label's insets of 10 on each side.
        const float shortWidth = label->MeasureWidth("ab") + 20.0f;
        EXPECT_NEAR(rect->rect().width, keep ? 300.0f : shortWidth, 0.5f) << keep;
        const std::string longText(20, 'W');
        field->SetText(longText);
        // Twenty wide letters pass the 300 limit, so both settings must arrive at the same width.
        EXPECT_NEAR(rect->rect().width, label->MeasureWidth(longText) + 20.0f, 0.5f) << keep;
        world().DestroyImmediate(field->gameObject());
    }
}

}  // namespace
