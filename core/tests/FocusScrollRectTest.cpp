#include <gtest/gtest.h>

#include <vector>

#include "core/Runtime/UI/FocusScrollRect.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;
using Qor::UI::FocusScrollRect;

class FocusScrollRectTest : public Testing::UiFixture {
protected:
    // A 400 x 300 view at the screen's centre (500, 250) over five children of 200 stacked from the
    // content's top, which starts at the view's top edge (150 in the view's units).
    FocusScrollRect* Scroller() {
        Image* view = MakeImage("View", canvas->transform(), {}, {400, 300});
        auto* scroll = view->gameObject()->AddComponent<FocusScrollRect>();
        content = MakeRect("Content", view->transform(), {}, {400, 1000});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchoredPosition({0, 150});
        for (int i = 0; i < 5; ++i) MakeRect("Child", content, {0, 400.0f - 200.0f * i}, {400, 200});
        scroll->SetContent(content);
        scroll->FocusItemIndexChange = [this](int i) { focused.push_back(i); };
        Step();
        return scroll;
    }

    void Click(FocusScrollRect* scroll, float screenY, bool dragging = false) {
        PointerEventData data;
        data.pressPosition = {500, screenY};
        data.position = data.pressPosition;
        data.dragging = dragging;
        scroll->OnPointerClick(data);
    }

    RectTransform* content = nullptr;
    std::vector<int> focused;
};

TEST_F(FocusScrollRectTest, EnablingMakesAClampedVerticalViewWithoutInertia) {
    FocusScrollRect* scroll = Scroller();
    EXPECT_FALSE(scroll->horizontal());
    EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(scroll->inertia());
}

TEST_F(FocusScrollRectTest, TheFocusIsTheChildThatHoldsTheViewsMiddle) {
    FocusScrollRect* scroll = Scroller();
    const struct {
        float top;  // the content's top edge in the view
        int index;
    } rows[] = {
        {150, 0},              // the first child fills the view's upper part
        {130, 0},              // below the top edge, its top inside the view
        {200, 0},              // across the top edge, its lower edge at the middle
        {220, 1},              // across the top edge, its lower edge above the middle: the next one
        {300, 1},  {1000, 4},  // the last child across the top edge
        {-20, -1},             // across the bottom edge with its top below the middle: the one before
        {-200, 0},             // nothing overlaps the view
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.top);
        content->SetAnchoredPosition({0, row.top});
        EXPECT_EQ(scroll->CalculateFocusIndex(), row.index);
    }
}

TEST_F(FocusScrollRectTest, ScrollToIndexCentresTheChildAndReportsIt) {
    FocusScrollRect* scroll = Scroller();
    scroll->ScrollToIndex(2);
    // The third child's centre (400 + 100 below the top) at the view's middle.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
    scroll->ScrollToIndex(-3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    scroll->ScrollToIndex(5);  // no such child: nothing moves
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    EXPECT_EQ(focused, (std::vector<int>{2, 0}));
}

TEST_F(FocusScrollRectTest, AClickCentresTheChildUnderThePress) {
    FocusScrollRect* scroll = Scroller();
    // 400 below the content's top: the second child's lower edge, which counts as on it.
    Click(scroll, 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
    EXPECT_EQ(focused, (std::vector<int>{1}));

    // Above the content, below every child and during a drag: ignored.
    const float top = 250 + 300;
    Click(scroll, top + 1);
    Click(scroll, top - 1001);
    Click(scroll, top - 650, true);
    EXPECT_EQ(focused, (std::vector<int>{1}));
    Click(scroll, top - 650);
    EXPECT_EQ(focused, (std::vector<int>{1, 3}));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700);
}

TEST_F(FocusScrollRectTest, ADragEndsWithTheChildInFocusCentred) {
    FocusScrollRect* scroll = Scroller();
    InputInjector::PressMouseAt({500, 250});
    Step();
    MoveMouse({500, 290});  // the drag starts here
    MoveMouse({500, 650});
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_FALSE(scroll->IsDragging());
    ASSERT_EQ(focused, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
    Step(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
}

}  // namespace
