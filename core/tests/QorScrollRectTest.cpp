/*
 * Drives a horizontal scroll rect through injected mouse input and through direct calls, and
 * checks the normalized position that results. The fixture builds the viewport and content, and
 * its drag helper plays a full press, move and release over several frames. Positions are
 * fractions of the 800 units by which the content is wider than the viewport, so each expected
 * value is a distance over 800.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/QorScrollRect.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;

class QorScrollRectTest : public Testing::UiFixture {
protected:
    // A 400 x 200 viewport over a 1200 x 200 content, its left edge at the viewport's left edge.
    Qor::UI::QorScrollRect* Scroller() {
        Image* view = MakeImage("View", canvas->transform(), {}, {400, 200});
        auto* scroll = view->gameObject()->AddComponent<Qor::UI::QorScrollRect>();
        // The content's centre sits 400 right of the viewport's, and half its width is 600, so its
        // left edge is at -200, where the viewport's is.
        RectTransform* content = MakeRect("Content", view->transform(), {400, 0}, {1200, 200});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        return scroll;
    }
    // The first tenth of the way is spent on starting the drag, so the content follows the other
    // nine tenths: a pull of 200 moves it 180.
    void Drag(Vector2 from, Vector2 to) {
        InputInjector::PressMouseAt(from);
        Step();
        MoveMouse(from + (to - from) * 0.1f);  // the drag starts here
        MoveMouse(to);
        InputInjector::ReleaseMouseButton();
        Step();
    }
};

TEST_F(QorScrollRectTest, DragsMoveTheContentWithinItsEdgesAndFrozenOnesNothing) {
    Qor::UI::QorScrollRect* scroll = Scroller();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
    std::vector<Vector2> heard;
    scroll->onValueChanged().Add([&](Vector2 p) { heard.push_back(p); });
    bool sawDragging = false;
    // Sampled inside the callback, because the release at the end of the helper has already ended
    // the drag when the test can look again.
    scroll->onDrag = [&](PointerEventData&) { sawDragging = scroll->IsDragging(); };
    Drag({550, 250}, {350, 250});  // 180 leftwards once dragging, of the 800 to go
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 180.0f / 800.0f, 1e-3f);
    EXPECT_FALSE(heard.empty());
    EXPECT_TRUE(sawDragging);
    EXPECT_FALSE(scroll->IsDragging());
    Drag({550, 250}, {800, 250});  // past the left edge: clamped
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);

    scroll->scrollable = false;
    heard.clear();
    sawDragging = false;
    Drag({550, 250}, {350, 250});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(sawDragging);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(QorScrollRectTest, NodesAndChildrenAreBroughtIntoView) {
    Qor::UI::QorScrollRect* scroll = Scroller();
    RectTransform* child = MakeRect("Child", scroll->content(), {0, -300}, {10, 10});
    child->SetLocalPosition({0, -300, 0});
    const Vector2 snap = Qor::ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*scroll, *child);
    EXPECT_EQ(snap, (Vector2{0, 300}));

    scroll->SetHorizontalValue(0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    // A node 100 right of the viewport's left edge comes to 20 right of it.
    const float left = scroll->viewport()->position().x - 200;
    // The node has to travel from 100 to 20, which is 80 leftwards, or 0.1 of the 800: 0.5 becomes
    // 0.6.
    scroll->SetHorizontalNormalizedPositionToNodePosition({left + 100, 0, 0}, 20);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f + 80.0f / 800.0f, 1e-3f);
}

}  // namespace
