/*
 * Drives scroll views and scrollbars with simulated mouse input and compares positions with
 * distances worked out from fixed sizes. Dragging content right lowers its normalized position, 0
 * showing the left edge and 1 the right; values outside that range mean it was pulled past an
 * edge. Most cases follow a press, a drag and a release, then step frames to watch springing or
 * gliding. Others check that a scroll view and its bar move each other, that a lone scrollbar
 * snaps to its steps, and that a template's references are resolved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/assets/Template.h"
#include "host/scene/Instantiate.h"
#include "host/testing/UiFixture.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Scrollbar.h"

namespace {

using namespace Host;

class ScrollRectTest : public Testing::UiFixture {
protected:
    // A 400 x 200 viewport (x 300-700 on the screen) over a 1200 x 200 content whose left edge
    // is at the viewport's left edge: 800 to scroll.
    ScrollRect* Scroller() {
        Image* view = MakeImage("View", canvas->transform(), {}, {400, 200});
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(MakeRect("Content", view->transform(), {400, 0}, {1200, 200}));
        // Leaves the horizontal axis as the one that scrolls, so the tests can read x alone.
        scroll->SetVertical(false);
        return scroll;
    }
    // Presses at `from`, starts the drag (past the threshold) and moves by `by` in `frames` steps,
    // still held.
    void Hold(Vector2 from, Vector2 by, int frames = 1) {
        InputInjector::PressMouseAt(from);
        Step();
        MoveMouse(from + Vector2{by.x > 0 ? 20.0f : -20.0f, 0});  // the drag starts here
        // Each target keeps the 20 pixels used to start the drag, so `by` counts from where the
        // drag began. From 600 with -200 in 4 frames, the pointer goes to 580, then 530, 480, 430
        // and 380.
        for (int i = 1; i <= frames; ++i)
            MoveMouse(from + Vector2{by.x > 0 ? 20.0f : -20.0f, 0} + by * (float(i) / frames));
    }
};

TEST_F(ScrollRectTest, ElasticContentStretchesPastItsEdgeAndSpringsBack) {
    ScrollRect* scroll = Scroller();
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    std::vector<float> heard;
    scroll->onValueChanged().Add([&](Vector2 p) { heard.push_back(p.x); });
    Hold({500, 250}, {180, 0});
    // Pulled 180 past the left edge, the rubber band lets it show about 79 of them.
    const float shown = (1.0f - 1.0f / (180.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
    // 180 * 0.55 / 400 is 0.2475, and 1 - 1 / 1.2475 of the 400 wide view is about 79. The content
    // moved right, away from its scroll range of 800, so the position is about -0.099.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), -shown / 800.0f, 1e-3f);
    ASSERT_FALSE(heard.empty());
    EXPECT_LT(heard.back(), 0.0f) << "listeners hear positions below 0";

    InputInjector::ReleaseMouseButton();
    Step();
    // Read one frame after the release, as the starting point the spring has to improve on.
    const float released = scroll->horizontalNormalizedPosition();
    StepSeconds(1.0f);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), released);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-3f);
    // An exact zero: the spring comes to rest instead of creeping towards the edge with ever
    // smaller speeds.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());

    // Set in code, any value stands until the spring pulls it back.
    scroll->SetHorizontalNormalizedPosition(1.25f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.25f, 1e-4f);
    StepSeconds(1.0f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-3f);
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->SetHorizontalNormalizedPosition(-0.5f);
    Step(5);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), -0.5f, 1e-4f) << "unrestricted content stays out";
}

TEST_F(ScrollRectTest, InertiaGlidesOnAfterADragAndSlowsDown) {
    ScrollRect* scroll = Scroller();
    scroll->SetInertia(true);
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    // Spreads the drag over four moves of 50 pixels, giving the scroll view movement over several
    // frames to take a speed from.
    Hold({600, 250}, {-200, 0}, 4);
    EXPECT_LT(scroll->velocity().x, 0.0f) << "the drag's speed is kept";
    InputInjector::ReleaseMouseButton();
    Step();
    std::vector<float> speeds, places;
    for (int i = 0; i < 5; ++i) {
        // The sample is taken before the step, so entry 0 is the state at the start of the glide
        // and each later entry is one frame on. Speeds are compared without sign because the
        // content moves left, which makes velocity.x negative while the normalized position grows.
        speeds.push_back(std::fabs(scroll->velocity().x));
        places.push_back(scroll->horizontalNormalizedPosition());
        Step();
    }
    for (std::size_t i = 1; i < speeds.size(); ++i) {
        EXPECT_LT(speeds[i], speeds[i - 1]) << "slows down, frame " << i;
        EXPECT_GT(places[i], places[i - 1]) << "moves on, frame " << i;
    }
    scroll->StopMovement();
    const float stopped = scroll->horizontalNormalizedPosition();
    Step(3);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), stopped);

    // A glide into the clamped edge stops there.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Fast enough to cross the whole range at once, so the clamp has to catch it at 1.
    scroll->SetVelocity({-100000, 0});
    Step(3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetDecelerationRate(0.0f);
    // The content rests at its right end and a positive velocity leads away from it, so the edge
    // cannot be what brings the speed to zero.
    scroll->SetVelocity({500, 0});
    Step();
    EXPECT_EQ(scroll->velocity(), Vector2::zero()) << "a rate of 0 stops at once";
}

TEST_F(ScrollRectTest, ScrollbarsFollowAndSetThePositionAndHideWhileTheContentFits) {
    ScrollRect* scroll = Scroller();
    // Size {0, 0} with the anchors stretched below makes the viewport fill the scroller. It
    // becomes the content's parent, so it can shrink without the scroller itself changing size.
    RectTransform* view = MakeRect("Viewport", scroll->transform(), {}, {0, 0});
    view->SetAnchorMin({0, 0});
    view->SetAnchorMax({1, 1});
    view->SetPivot({0, 1});
    scroll->content()->SetParent(view, false);
    scroll->SetViewport(view);
    // At y = -110 and 20 high, the bar lies just under the scroller, whose lower edge is at -100.
    Image* track = MakeImage("Bar", scroll->transform(), {0, -110}, {400, 20});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    RectTransform* handle = MakeRect("Handle", track->transform(), {}, {0, 0});
    bar->SetHandleRect(handle);
    scroll->SetHorizontalScrollbar(bar);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    Step();
    EXPECT_NEAR(bar->size(), 400.0f / 1200.0f, 1e-4f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    // The handle takes a third of the track, 400 of 1200, and the free two thirds are shared out
    // by the value: it starts at 0.5 * 2/3 = 1/3 and ends a third later.
    EXPECT_NEAR(handle->anchorMin().x, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(handle->anchorMax().x, 2.0f / 3.0f, 1e-4f);
    bar->SetValue(1.0f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f) << "the bar moves the content";

    // The post-layout step takes a new content size at once.
    scroll->content()->SetSizeDelta({800, 200});
    // Called directly with no frame in between, so the new bar size, 400 / 800, can only come from
    // this call.
    scroll->Rebuild(CanvasUpdate::PostLayout);
    EXPECT_NEAR(bar->size(), 0.5f, 1e-4f);

    struct Case {
        ScrollRect::ScrollbarVisibility mode;
        float contentWidth;
        bool shown;
        float viewportHeight;
    };
    // A width of 300 fits the 400 wide view and 900 does not. Only the expanding mode ties the
    // viewport's height to the bar: a shown bar costs its 20 plus the spacing of 5, leaving 175.
    // The last case comes right after that one, so it also shows the height returning to 200 once
    // the bar hides.
    const Case cases[] = {
        {ScrollRect::ScrollbarVisibility::Permanent, 300, true, 200},
        {ScrollRect::ScrollbarVisibility::AutoHide, 300, false, 200},
        {ScrollRect::ScrollbarVisibility::AutoHide, 900, true, 200},
        {ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport, 900, true, 175},
        {ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport, 300, false, 200},
    };
    scroll->SetHorizontalScrollbarSpacing(5);
    for (const Case& c : cases) {
        scroll->SetHorizontalScrollbarVisibility(c.mode);
        scroll->content()->SetSizeDelta({c.contentWidth, 200});
        Step();
        EXPECT_EQ(track->gameObject()->activeSelf(), c.shown) << static_cast<int>(c.mode) << " " << c.contentWidth;
        EXPECT_EQ(view->rect().height, c.viewportHeight) << static_cast<int>(c.mode) << " " << c.contentWidth;
    }
}

TEST_F(ScrollRectTest, AScrollbarSnapsToItsStepsAndDraggingItsHandleMovesIt) {
    Image* track = MakeImage("Bar", canvas->transform(), {}, {400, 20});  // x 300-700
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->SetHandleRect(MakeRect("Handle", track->transform(), {}, {0, 0}));
    bar->SetSize(0.5f);  // the handle covers 300-500
    std::vector<float> heard;
    bar->onValueChanged().Add([&](float v) { heard.push_back(v); });
    InputInjector::PressMouseAt({400, 250});  // the handle's centre
    Step();
    // The pointer is 50 from where it took hold and the handle can travel 400 - 200 = 200, hence
    // 0.25. The first value heard must be this one, so the press on the handle alone reports
    // nothing.
    MoveMouse({450, 250});  // held at its centre: a quarter of the 200 it can travel
    // Far beyond the track's end at 700; the value stops at 1.
    MoveMouse({900, 250});
    InputInjector::ReleaseMouseButton();
    Step();
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.front(), 0.25f, 1e-4f);
    EXPECT_EQ(bar->value(), 1.0f);
    bar->SetNumberOfSteps(3);
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    bar->SetValue(0.3f);
    EXPECT_EQ(bar->value(), 0.5f);
    bar->SetDirection(Scrollbar::Direction::RightToLeft);
    bar->SetValueWithoutNotify(0.0f);
    EXPECT_NEAR(bar->handleRect()->anchorMin().x, 0.5f, 1e-4f) << "reversed: 0 is at the right";
    // The last value heard is still the snapped 0.5, because setting 0 without notifying changed
    // the handle but told no listener.
    EXPECT_EQ(heard.back(), 0.5f);
}

TEST_F(ScrollRectTest, AScrollerFromAFileTakesItsContentAndViewportAndScrollsThem) {
    // The scroll view names its content and viewport by id, and both are declared further down
    // among the children. The references can thus be resolved only with the whole tree known.
    const Template list(nlohmann::json::parse(R"({"name": "List", "transform": {"rect": {"sizeDelta": [400, 200]}},
        "components": [{"type": "Host.Image"},
                       {"type": "Host.ScrollRect", "fields": {"content": {"ref": "content"}, "viewport": {"ref": "port"},
                                                              "vertical": false, "movementType": "Unrestricted"}}],
        "children": [{"id": "port", "name": "Port", "transform": {"rect": {"sizeDelta": [400, 200]}},
                      "children": [{"id": "content", "name": "Content",
                                    "transform": {"rect": {"sizeDelta": [1200, 200], "anchoredPosition": [400, 0]}}}]}]})"));
    // Keeps the template's local values under the canvas, so the list sits at the canvas centre,
    // where the drag below presses.
    GameObject* g = Instantiate(list, {.parent = canvas->transform(), .worldPositionStays = false});
    ASSERT_NE(g, nullptr);
    auto* scroll = g->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->content(), nullptr);
    EXPECT_EQ(scroll->content()->gameObject()->name(), "Content");
    EXPECT_EQ(scroll->viewport()->gameObject()->name(), "Port");
    Step();
    std::vector<float> heard;
    scroll->onValueChanged().Add([&](Vector2 p) { heard.push_back(p.x); });
    Hold({500, 250}, {-100, 0});
    InputInjector::ReleaseMouseButton(0);
    Step();
    // The content starts at 400, its left edge on the viewport's, so a drag to the left must bring
    // it below that.
    EXPECT_LT(scroll->content()->anchoredPosition().x, 400.0f) << "the drag moved the content";
    EXPECT_FALSE(heard.empty());
}

}  // namespace
