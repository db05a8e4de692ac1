/*
 * Builds carousels of 100-unit items in a 500-unit window and checks where angles, slots and
 * events end up after index changes, drags and tweens. Positions are kept as an angle: with six
 * slots an item takes 60 degrees, and item n rests at -60 * (n - 1). Make configures a carousel,
 * the first Step starts it, and after that the tests call its methods and step time until the
 * tweens have finished. The fixture gathers the initialise and stop events in lists, which are
 * compared or cleared between phases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/Runtime/UI/ScrollViewPro.h"
#include "host/loop/Time.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;
using Type = ScrollViewPro::DragCycleGroupType;
using Method = ScrollViewPro::Method;

// One test may build several carousels. The member carousel then refers to the latest, while
// initialized and stops go on collecting from the earlier ones too unless a test clears them.
class ScrollViewProTest : public Testing::UiFixture {
protected:
    // A carousel over a 500 x 200 window with items of 100 x 100 (not started yet).
    ScrollViewPro* Make(Type type, int showNum = 0,
                        ScrollViewPro::Direction direction = ScrollViewPro::Direction::horizontalRight) {
        RectTransform* window = MakeRect("Window", canvas->transform(), {}, {500, 200});
        RectTransform* item = MakeRect("Item", window, {}, {100, 100});
        carousel = window->gameObject()->AddComponent<ScrollViewPro>();
        carousel->type = type;
        carousel->listDirection = direction;
        carousel->parent = window->gameObject();
        carousel->baseItem = item->gameObject();
        // With showNum 0 the carousel keeps its default setting. A NormalList then works out its
        // slot count from the window, whereas List and Cycle end up with no slots.
        if (showNum > 0) {
            carousel->useShowNum = true;
            carousel->SetShowNum(showNum);
        }
        carousel->onInitializeItem.Add([this](GameObject*, int index) { initialized.push_back(index); });
        carousel->onStopMove.Add([this](int index) { stops.push_back(index); });
        return carousel;
    }
    ScrollViewPro* Started(Type type, int maxNum, int showNum = 0) {
        Make(type, showNum);
        // The item count is set before the first step, so the slots are bound to real items as
        // soon as the carousel starts.
        carousel->SetMaxNum(maxNum);
        Step();
        return carousel;
    }
    // The default delta points sideways, which a horizontal carousel accepts as a drag along its
    // axis. Pass a vertical delta to get a crosswise drag.
    static PointerEventData At(float x, Vector2 delta = {10, 0}) {
        PointerEventData e;
        e.position = {x, 0};
        e.delta = delta;
        return e;
    }
    void Drag(float from, float to, int framesBetween = 6) {
        PointerEventData e = At(from);
        carousel->onDragStart(nullptr, e);
        e.position.x = to;
        carousel->onDrag(nullptr, e);
        // The frames between the move and the release let the carousel's angle follow the pointer.
        // Fewer frames mean a release while it is still catching up, as the fast slide test does
        // by hand.
        Step(framesBetween);
        carousel->onDragEnd(nullptr, e);
    }
    void Settle(float seconds = 3) { StepSeconds(seconds); }
    // GetSVItemGameObject returns null where there is no slot, so both helpers need a slot number
    // below SlotCount().
    Vector3 SlotPos(int slot) const { return carousel->GetSVItemGameObject(slot)->transform()->localPosition(); }
    float SlotScale(int slot) const { return carousel->GetSVItemGameObject(slot)->transform()->localScale().x; }

    ScrollViewPro* carousel = nullptr;
    std::vector<int> initialized;
    std::vector<int> stops;
};

TEST_F(ScrollViewProTest, AStripMeasuresItsWindow) {
    Started(Type::NormalList, 20);
    // Five items of 100 fill the 500-unit window and one more slot is added for scrolling, giving
    // 6. A slot then takes 360 / 6 = 60 degrees and the window 5 * 60 = 300.
    EXPECT_EQ(carousel->showNum(), 6);
    EXPECT_EQ(carousel->SlotCount(), 6);
    EXPECT_FLOAT_EQ(carousel->AngleSpace(), 60);
    EXPECT_FLOAT_EQ(carousel->AngleWindow(), 300);
    // This is 600 / pi, which makes 60 degrees of arc 200 units long, twice the width of an item.
    EXPECT_NEAR(carousel->radius(), 190.99f, 0.01f);
    // Slot 0 sits 200 units left of the centre, and at 60 degrees per 100 units that is -120.
    EXPECT_NEAR(carousel->offsetAngle(), -120, 1e-3f);
    // With 20 items and 5 in view there are 15 steps to scroll: 15 * 60 = 900. AngleMin2 lies one
    // further step out.
    EXPECT_NEAR(carousel->AngleMin(), -900, 1e-3f);
    EXPECT_NEAR(carousel->AngleMin2(), -960, 1e-3f);
    // Item 1 at the window's leading edge, neighbours one item width apart.
    EXPECT_NEAR(SlotPos(0).x, -200, 0.01f);
    EXPECT_NEAR(SlotPos(1).x, -100, 0.01f);
    // The sixth slot lies beyond the window at the start, so it gets no initialise call yet.
    EXPECT_EQ(initialized, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ScrollViewProTest, AListThatFitsStaysPutAndGoesBackToItsStart) {
    Started(Type::NormalList, 20);
    carousel->set_index(10);
    // Item 10 is nine steps from the first: -60 * 9 = -540.
    EXPECT_NEAR(carousel->angle(), -540, 1e-3f);
    // Three items need 300 of the 500 units, so there is nothing to scroll. The old angle of -540
    // is now far outside the list, and the carousel has to bring itself back to 0.
    carousel->SetMaxNum(3);
    EXPECT_FALSE(carousel->CanMove());
    Settle(1);
    EXPECT_NEAR(carousel->angle(), 0, 1e-3f);
    Drag(500, 300);
    Settle(1);
    EXPECT_EQ(carousel->angle(), 0);
    EXPECT_FALSE(carousel->CanMove());

    // ForceCanMove overrides the check for a list that fits, so three items can still be dragged.
    Started(Type::NormalList, 2)->ForceCanMove = true;
    carousel->SetMaxNum(3);
    EXPECT_TRUE(carousel->CanMove());
}

TEST_F(ScrollViewProTest, ACrossAxisDragLeavesEverythingAsItWas) {
    Started(Type::NormalList, 20);
    carousel->set_index(3);
    const float before = carousel->angle();
    PointerEventData e = At(500, {0, 10});
    carousel->onDragStart(nullptr, e);
    EXPECT_FALSE(carousel->CanMove());
    // The pointer is now 200 units along the carousel's axis. It still must not move, because the
    // vertical delta at the start has ruled the whole gesture out.
    e.position = {300, 40};
    carousel->onDrag(nullptr, e);
    Step(5);
    carousel->onDragEnd(nullptr, e);
    Settle(1);
    EXPECT_EQ(carousel->angle(), before);
    // The block on movement lasts for one gesture: onDragEnd lifts it, or the next proper drag
    // would be ignored as well.
    EXPECT_TRUE(carousel->CanMove());
}

TEST_F(ScrollViewProTest, PastAnEndItMovesByHalfAndSpringsBack) {
    Started(Type::NormalList, 20);
    std::vector<bool> outStart;
    std::vector<float> outStartAt;
    // The angle is read inside the callback, because by the time the test checks it the spring
    // back has already returned to 0.
    carousel->onOutStart.Add([&](bool out) {
        outStart.push_back(out);
        outStartAt.push_back(carousel->realAngle());
    });
    PointerEventData e = At(500);
    carousel->onDragStart(nullptr, e);
    e.position.x = 700;  // 200 units: 141 degrees past the start
    carousel->onDrag(nullptr, e);
    Step(12);
    // 200 / 190.99 is 1.047 radians or 60 degrees, and the drag factor 2.35 turns that into 141.
    // Past the end half of it counts, so the angle settles near 70.5.
    const float full = 200 / carousel->radius() / 3.1415927f * 180 * 2.35f;
    EXPECT_NEAR(carousel->angle(), full * 0.5f, 1e-2f);
    carousel->onDragEnd(nullptr, e);
    // The checks at 0.75 s and 0.85 s bracket the tween's length of 0.8 s from both sides.
    StepSeconds(0.75f);
    EXPECT_TRUE(carousel->IsTweening()) << "the spring back takes 0.8 s";
    StepSeconds(0.1f);
    EXPECT_FALSE(carousel->IsTweening());
    EXPECT_NEAR(carousel->angle(), 0, 1e-3f);
    EXPECT_EQ(stops, (std::vector<int>{1, 1}));
    ASSERT_EQ(outStart, (std::vector<bool>{true, false}));
    // The event fires with true once the angle is at least 50 past the end, and with false when it
    // is back within 5. The gap between the two limits keeps it from flickering.
    EXPECT_GE(outStartAt[0], 50);
    EXPECT_LE(outStartAt[1], 5);
}

TEST_F(ScrollViewProTest, AFastSlidePastAnEndBrakesThenSpringsBack) {
    Started(Type::NormalList, 20);
    carousel->set_index(2);
    PointerEventData e = At(500);
    carousel->onDragStart(nullptr, e);
    // 30 units are 9 degrees of arc, times 2.35 about 21. From -60 the drag itself aims no further
    // than about -39, so the start can be crossed only by the slide after the release.
    e.position.x = 530;
    carousel->onDrag(nullptr, e);
    // Two frames are too few for the angle to catch up, so the carousel still has speed when it is
    // let go.
    Step(2);
    carousel->onDragEnd(nullptr, e);
    // The slide aims far past the start; it crosses it, brakes and comes back.
    float highest = 0;
    int crossed = -1, topped = -1;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        if (carousel->angle() > 0 && crossed < 0) crossed = frame;
        if (carousel->angle() > highest) {
            highest = carousel->angle();
            topped = frame;
        }
    }
    // This has to stop the test if the start was never crossed: both counters would still be -1,
    // and their difference of 0 would pass the braking check.
    ASSERT_GE(crossed, 0);
    EXPECT_LE(topped - crossed, 10) << "braked within 0.15 s";
    EXPECT_LT(highest, 150) << "far short of the slide's aim";
    EXPECT_NEAR(carousel->angle(), 0, 1e-3f);
    EXPECT_FALSE(carousel->IsTweening());
}

TEST_F(ScrollViewProTest, ASnapReportsItsStopTwice) {
    Started(Type::NormalList, 20);
    carousel->tweenToIndex(5, false, nullptr);
    Settle(1);
    // Item 5 is four steps along: -60 * 4 = -240.
    EXPECT_NEAR(carousel->angle(), -240, 1e-3f);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops.back(), 5);
    EXPECT_EQ(carousel->CurrIndex(), 5);
}

TEST_F(ScrollViewProTest, ALoopTakesTheShortestWayRound) {
    // From item 1 at 0 to item 5, e is -240 and e plus a lap is 120, which is nearer. To item 4
    // both -180 and 180 are half a lap away, and the one with the lap added wins. From item 6 at
    // -300 to item 3, -120 and -480 are equally far, and plain e wins.
    struct Case {
        int from, to;
        float target;
    };
    // Six items on six slots: one lap is 360 degrees; ties go to e + a lap, then to e.
    for (const Case& c : {Case{1, 5, 120}, Case{1, 4, 180}, Case{6, 3, -120}, Case{1, 2, -60}}) {
        Make(Type::List, 6)->connectBeginEnd = true;
        Step();
        carousel->SetMaxNum(6);
        carousel->set_index(c.from);
        carousel->tweenToIndex(c.to, false, nullptr);
        Settle(2);
        EXPECT_NEAR(carousel->angle(), c.target, 1e-3f) << c.from << " -> " << c.to;
        // The angle may be positive after a wrap, yet the index stays within 1 to 6: 120 degrees
        // is two steps back from item 1, which is item 5.
        EXPECT_EQ(carousel->CurrIndex(), c.to);
    }
}

TEST_F(ScrollViewProTest, ShowIndexMapsOntoTheSlots) {
    Started(Type::List, 20, 6);
    struct Case {
        // The cases fit a shift of three, half the six slots, clamped to the items 1 to 20. Index
        // 10 gives item 7 and an angle of -360; index 3 would give 0 and becomes 1; index 25 would
        // give 22 and becomes 20.
        int index, item;
    };
    for (const Case& c : {Case{3, 1}, Case{5, 2}, Case{10, 7}, Case{25, 20}}) {
        carousel->set_showIndex(c.index);
        EXPECT_NEAR(carousel->angle(), -60.0f * static_cast<float>(c.item - 1), 1e-3f) << c.index;
    }
}

TEST_F(ScrollViewProTest, SlotsOutOfRangeHideAndARefreshBindsEveryVisibleSlotAgain) {
    Started(Type::List, 2, 6);
    // Slots 0 and 1 show items 1 and 2; the others are out of range.
    for (int slot = 2; slot < 6; ++slot) {
        // A slot without an item is moved far away and scaled to 0 instead of being deactivated or
        // destroyed, so it still counts as a slot.
        EXPECT_EQ(SlotPos(slot).x, -99999) << slot;
        EXPECT_EQ(SlotScale(slot), 0) << slot;
    }
    // Starting has already bound both items once. Without clearing, the check could not tell the
    // refresh's calls from those.
    initialized.clear();
    carousel->refresh_list();
    EXPECT_EQ(initialized, (std::vector<int>{1, 2}));

    // A dynamic list keeps the one slot after its last item.
    Make(Type::List, 6)->isDynamicList = true;
    Step();
    carousel->SetMaxNum(2);
    EXPECT_NE(SlotPos(2).x, -99999);
    // With two items the slot after the last carries index 3, so code that handles a dynamic list
    // must expect an index one above the item count.
    EXPECT_EQ(carousel->SlotIndex(2), 3);
    EXPECT_EQ(SlotPos(3).x, -99999);
}

TEST_F(ScrollViewProTest, ShowNextMovesOnlyAHorizontalCarousel) {
    Started(Type::NormalList, 20);
    carousel->ShowNext();  // a drag of 100 units: 70.5 degrees, snapped on in its direction
    Settle(2);
    EXPECT_NEAR(carousel->angle(), -120, 1e-3f);
    // From -120 the drag of 70.5 leads to -49.5. The nearest item is then at -60, but the snap
    // goes on in the direction of the drag and ends at 0.
    carousel->ShowPrev();
    Settle(2);
    EXPECT_NEAR(carousel->angle(), 0, 1e-3f);

    Make(Type::NormalList, 0, ScrollViewPro::Direction::verticallyTop);
    carousel->SetMaxNum(20);
    Step();
    carousel->ShowNext();
    Settle(2);
    EXPECT_EQ(carousel->angle(), 0);
    // A ShowNext that has no effect must not leave the carousel blocked, as it would be in the
    // middle of a crosswise drag.
    EXPECT_TRUE(carousel->CanMove());
}

TEST_F(ScrollViewProTest, ARingInitialisesEverySlotAtEveryPlacement) {
    Make(Type::Cycle, 4);
    Step();
    // No item count was set, so each of the four slots is initialised with index 0.
    EXPECT_EQ(initialized, (std::vector<int>{0, 0, 0, 0}));
    initialized.clear();
    carousel->SetRadius(150);
    carousel->SetRadius(150);  // unchanged: no placement
    EXPECT_EQ(initialized, (std::vector<int>{0, 0, 0, 0}));
    // Four slots stand 90 degrees apart. Slot 1 is a quarter turn round and so a full radius to
    // the side; slot 2 is opposite the front.
    EXPECT_NEAR(SlotPos(1).x, 150, 1e-3f);
    EXPECT_NEAR(SlotScale(2), 0.5f, 1e-3f) << "the back of the ring at the far scale";
}

TEST_F(ScrollViewProTest, EasingCurves) {
    struct Case {
        Method method;
        float t, value;
    };
    // The paired curves run a half at double speed: EASE_IN_OUT at 0.25 is half of 0.5 cubed,
    // 0.0625. The four EASE_OUT_BOUNCE inputs 0.1, 0.5, 0.85 and 0.95 fall into its four separate
    // arcs. The elastic cases at 1 and 0 pin the ends, where the curve must hit its target
    // exactly.
    for (const Case& c : {
             Case{Method::LINEAR, 0.3f, 0.3f},
             Case{Method::EASE_IN, 0.5f, 0.125f},
             Case{Method::EASE_OUT, 0.5f, 0.875f},
             Case{Method::EASE_IN_OUT, 0.25f, 0.0625f},
             Case{Method::EASE_OUT_IN, 0.75f, 0.5625f},
             Case{Method::EASE_IN_BACK, 0.4f, 0.4f},
             Case{Method::EASE_OUT_BACK, 0.4f, 0.4f},
             Case{Method::EASE_IN_OUT_BACK, 0.25f, -0.0438488f},
             Case{Method::EASE_OUT_IN_BACK, 0.25f, 0.5438488f},
             Case{Method::EASE_IN_ELASTIC, 0.5f, -0.015625f},
             Case{Method::EASE_IN_ELASTIC, 1.0f, 1.0f},
             Case{Method::EASE_OUT_ELASTIC, 0.5f, 1.015625f},
             Case{Method::EASE_OUT_ELASTIC, 0.0f, 0.0f},
             Case{Method::EASE_IN_OUT_ELASTIC, 0.25f, -0.0078125f},
             Case{Method::EASE_IN_BOUNCE, 0.5f, 0.234375f},
             Case{Method::EASE_OUT_BOUNCE, 0.1f, 0.075625f},
             Case{Method::EASE_OUT_BOUNCE, 0.5f, 0.765625f},
             Case{Method::EASE_OUT_BOUNCE, 0.85f, 0.9451563f},
             Case{Method::EASE_OUT_BOUNCE, 0.95f, 0.9845313f},
             Case{Method::EASE_IN_OUT_BOUNCE, 0.25f, 0.1171875f},
             Case{Method::EASE_OUT_IN_BOUNCE, 0.25f, 0.3828125f},
             Case{Method::EASE_IN_TO_OUT_ELASTIC, 0.25f, 0.0625f},
             Case{Method::EASE_IN_TO_OUT_ELASTIC, 0.75f, 1.0078125f},
         })
        EXPECT_NEAR(ScrollViewPro::Ease(c.method, c.t), c.value, 1e-5f) << static_cast<int>(c.method) << " " << c.t;
}

TEST_F(ScrollViewProTest, TweensRunOnTheUnscaledClockAndAZeroStepCounts) {
    Started(Type::NormalList, 20);
    // With the time scale at 0 scaled time stands still, so a tween that used it would never leave
    // its start.
    Time::SetTimeScale(0);
    carousel->tweenToIndex(2, false, nullptr);  // 60 degrees in 0.5 * 60 / 360 s
    // 0.5 * 60 / 360 is about 0.083 s, so 0.1 s is just enough to finish.
    StepSeconds(0.1f);
    EXPECT_NEAR(carousel->angle(), -60, 1e-3f);
    Time::SetTimeScale(1);

    carousel->tweenToIndex(3, false, nullptr);  // another 1 / 12 s
    // A step of zero length counts as 1 ms. 80 of them make 0.080 s, just short of the 0.083 s
    // needed, and five more bring it to 0.085 s.
    Step(80, 0.0f);
    EXPECT_TRUE(carousel->IsTweening()) << "80 steps of no time count 0.08 s";
    Step(5, 0.0f);
    EXPECT_FALSE(carousel->IsTweening());
    EXPECT_NEAR(carousel->angle(), -120, 1e-3f);
}

TEST_F(ScrollViewProTest, NumbersThatDoNotFitAnIntegerBecomeTheSmallestOne) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int i;
    };
    // Converting a double outside the int range is undefined in C++, so ToInt has to settle these
    // cases itself. 2147483647.5 still fits because the fraction is cut off first; 2147483648 is
    // the first value too large.
    for (const Case& c : {Case{3.9, 3}, Case{-3.9, -3}, Case{inf, INT_MIN}, Case{-inf, INT_MIN},
                          Case{std::nan(""), INT_MIN}, Case{2147483648.0, INT_MIN}, Case{2147483647.5, INT_MAX}})
        EXPECT_EQ(ScrollViewPro::ToInt(c.v), c.i) << c.v;
}

TEST_F(ScrollViewProTest, ARingOrListWithoutSlotsBuildsAndPlacesNothing) {
    for (Type type : {Type::List, Type::Cycle}) {
        // Without a show number these two types have no slots. The calls below would then divide
        // by zero or index an empty list if they did not check for it.
        Make(type);
        Step();
        carousel->SetMaxNum(5);
        carousel->set_showIndex(3);
        carousel->tweenToIndex(4, false, nullptr);
        carousel->ShowNext();
        Settle(1);
        EXPECT_EQ(carousel->SlotCount(), 0);
        EXPECT_EQ(carousel->GetSVItemGameObject(0), nullptr);
    }
    // The list is never cleared here, so this covers both types.
    EXPECT_TRUE(initialized.empty());
}

}  // namespace
