/*
 * Drives a recycling list frame by frame and checks how it moves: snapping to an item, drag
 * reports, animated jumps and the shrink effect on a row. Most snap tests build a list with
 * SnappingList, shift the content by hand and step until the snap state says it has finished. Rows
 * are 100 long in a viewport of 400, so with the tops aligned, item n rests at content position n
 * * 100. The finish callback notes the item and the distance that was left, which the tests read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Runtime/UI/LoopItemShrink.h"
#include "core/Runtime/UI/QorLoopListView.h"
#include "core/tests/LoopListViewFixture.h"

namespace {

using namespace Qor::UI;
using Host::PointerEventData;
using Host::Vector2;

class LoopListViewMotionTest : public Testing::LoopListViewFixture {
protected:
    // 50 items 100 high, snapping their tops onto the viewport's top.
    QorLoopListView* SnappingList(const LoopListViewInitParam* param = nullptr, int count = 50) {
        // Each call builds a new list and points `list`, `scroll` and `content` at it, so a test
        // may call this several times. `finished` is not cleared by it.
        MakeList(ListItemArrangeType::TopToBottom, 100, 0);
        list->SetItemSnapEnable(true);
        list->mViewPortSnapPivot = {0, 1};
        list->mItemSnapPivot = {0, 1};
        list->mOnSnapItemFinished = [this](QorLoopListView* l, QorLoopListViewItem* item) {
            finished.push_back(item->ItemIndex);
            // Read inside the callback, as this is the moment that shows how close the snap came
            // before it ended.
            remaining = std::fabs(l->CurSnapData().targetSnapVal - l->CurSnapData().curSnapVal);
        };
        list->InitListView(count, Builder(), param);
        return list;
    }
    // Gives up after `frames` steps, so a snap that never settles fails the test instead of
    // hanging it.
    bool StepUntilSnapped(int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (list->CurSnapData().snapStatus == SnapStatus::SnapMoveFinish) return true;
        }
        return false;
    }
    static PointerEventData Pointer(float y,
                                    PointerEventData::InputButton button = PointerEventData::InputButton::Left) {
        PointerEventData e;
        e.button = button;
        e.position = {500, y};
        // Press and current position start out equal, so a drag begins with no movement.
        e.pressPosition = {500, y};
        return e;
    }
    std::vector<int> finished;
    float remaining = -1;
};

TEST_F(LoopListViewMotionTest, ASnapComesToRestWithinItsThreshold) {
    const LoopListViewInitParam defaults;
    struct Case {
        const LoopListViewInitParam* param;
        float below, atLeast;
    };
    // A null parameter and a default-made one do not act alike: with null the snap ends while 0.01
    // to 0.1 is left, with the defaults only below 0.01.
    for (const Case& c : {Case{nullptr, 0.1f, 0.01f}, Case{&defaults, 0.01f, 0.0f}}) {
        SnappingList(c.param);
        finished.clear();
        content->SetAnchoredPosition({0, 130});  // item 1's top 30 above the viewport's
        ASSERT_TRUE(StepUntilSnapped());
        EXPECT_EQ(finished, std::vector<int>{1});
        EXPECT_LT(remaining, c.below);
        EXPECT_GE(remaining, c.atLeast);
        // Exactly 100 although the finish came with a small distance left: the rest is closed when
        // the snap ends.
        EXPECT_FLOAT_EQ(ContainerAxis(), 100);
        EXPECT_NEAR(TopInView(1), 0, 1e-3f);
    }
}

TEST_F(LoopListViewMotionTest, OnlyASlowEnoughListSnaps) {
    struct Case {
        float velocity;
        bool snaps;
    };
    // The choice is made within one frame: a glide of 200 goes on, while 100 and 1.5 are slow
    // enough to be taken over by the snap.
    for (const Case& c : {Case{200, false}, Case{100, true}, Case{1.5f, true}}) {
        SCOPED_TRACE(c.velocity);
        SnappingList();
        content->SetAnchoredPosition({0, 130});
        scroll->SetVelocity({0, c.velocity});
        Step();
        EXPECT_EQ(list->CurSnapData().snapStatus == SnapStatus::SnapMoving ||
                      list->CurSnapData().snapStatus == SnapStatus::SnapMoveFinish,
                  c.snaps);
        if (c.snaps) {
            EXPECT_EQ(scroll->velocity(), Vector2{}) << "a snap stops the glide";
        }
    }
    // Content no longer than the viewport never snaps (nor does the scroll rect move it here).
    SnappingList(nullptr, 4);
    // An elastic scroll rect would pull the content back from 30 to 0 by itself and hide whether
    // the list had moved it.
    scroll->SetMovementType(Host::ScrollRect::MovementType::Unrestricted);
    content->SetAnchoredPosition({0, 30});
    Step(10);
    EXPECT_EQ(list->CurSnapData().snapStatus, SnapStatus::NoTargetSet);
    EXPECT_FLOAT_EQ(ContainerAxis(), 30);
}

TEST_F(LoopListViewMotionTest, OfTwoEquallyNearItemsTheLowerIndexIsNearest) {
    SnappingList();
    // Centres are compared now. The viewport's lies at 200 and those of items 1 and 2 at 150 and
    // 250, both 50 away.
    list->mViewPortSnapPivot = {0, 0.5f};
    list->mItemSnapPivot = {0, 0.5f};
    std::vector<int> heard;
    list->mOnSnapNearestChanged = [&](QorLoopListView*, QorLoopListViewItem* item) {
        heard.push_back(item->ItemIndex);
    };
    Step();
    EXPECT_EQ(list->CurSnapNearestItemIndex(), 1);
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST_F(LoopListViewMotionTest, AForcedTargetHoldsThenTheNearestWinsAgain) {
    SnappingList();
    // Item 5 is far from the nearest at this point, so only the forced target can bring the
    // content to 5 * 100 = 500.
    list->SetSnapTargetItemIndex(5);
    ASSERT_TRUE(StepUntilSnapped());
    EXPECT_FLOAT_EQ(ContainerAxis(), 500);
    EXPECT_EQ(list->CurSnapData().snapTargetIndex, 5);
    Step(5);
    EXPECT_FLOAT_EQ(ContainerAxis(), 500) << "at rest on its target";

    // Item 6's top is 40 off and item 7's 60. The forced target is given up once its snap has
    // finished and the list has been moved.
    content->SetAnchoredPosition({0, 640});  // item 6 is now the nearest
    Step();
    EXPECT_EQ(list->CurSnapData().snapTargetIndex, 6);
    ASSERT_TRUE(StepUntilSnapped());
    EXPECT_FLOAT_EQ(ContainerAxis(), 600);
}

TEST_F(LoopListViewMotionTest, FinishingASnapAtOnceTravelsTheRestAndReportsTheItem) {
    SnappingList();
    content->SetAnchoredPosition({0, 130});
    Step();
    ASSERT_EQ(list->CurSnapData().snapStatus, SnapStatus::SnapMoving);
    // One frame covers only part of the way, so there is still a distance left for the immediate
    // finish.
    EXPECT_GT(ContainerAxis(), 100);
    list->FinishSnapImmediately();
    EXPECT_EQ(list->CurSnapData().snapStatus, SnapStatus::SnapMoveFinish);
    EXPECT_FLOAT_EQ(ContainerAxis(), 100);
    EXPECT_EQ(finished, std::vector<int>{1});
}

TEST_F(LoopListViewMotionTest, DragsReportTheirDirectionOnceAndOnlyTheLeftButtonCounts) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(50, Builder());
    std::vector<std::string> heard;
    list->mOnBeginDragAction = [&] { heard.push_back("begin"); };
    list->mOnDragingAction = [&] { heard.push_back("drag"); };
    list->mOnDragUpAction = [&] { heard.push_back("up"); };
    list->mOnDragDownAction = [&] { heard.push_back("down"); };
    list->mOnEndDragAction = [&] { heard.push_back("end"); };
    struct Case {
        std::vector<float> moves;
        std::vector<std::string> expected;
    };
    // The press is at y = 100. In the first case 120 reports "up", and the later 80 reports
    // nothing although it lies below the press. In the second, the move to 100 is no movement and
    // gives no direction, so 90 decides on "down". The direction follows the "drag" of the same
    // move.
    for (const Case& c : {Case{{120, 80, 150}, {"begin", "drag", "up", "drag", "drag", "end"}},
                          Case{{100, 90, 130}, {"begin", "drag", "drag", "down", "drag", "end"}}}) {
        heard.clear();
        PointerEventData e = Pointer(100);
        list->OnBeginDrag(e);
        EXPECT_TRUE(list->IsDragging());
        for (float y : c.moves) {
            e.position.y = y;
            list->OnDrag(e);
        }
        list->OnEndDrag(e);
        EXPECT_FALSE(list->IsDragging());
        EXPECT_EQ(heard, c.expected);
    }
    heard.clear();
    PointerEventData right = Pointer(100, PointerEventData::InputButton::Right);
    list->OnBeginDrag(right);
    EXPECT_FALSE(list->IsDragging());
    // The refused begin leaves no drag running, so the move and the end are ignored too.
    right.position.y = 150;
    list->OnDrag(right);
    list->OnEndDrag(right);
    EXPECT_TRUE(heard.empty());
}

TEST_F(LoopListViewMotionTest, AnAnimatedMoveEndsWithTheItemInPlace) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(100, Builder());
    int calls = 0;
    LoopListAnimData anim = LoopListAnimData::New();
    anim.offset = 50;
    anim.callBack = [&] { ++calls; };
    list->MoveToIndex(40, anim);
    EXPECT_TRUE(list->IsPlayingAnim());
    // The frame limit keeps an animation that never ends from hanging the test.
    for (int i = 0; i < 600 && list->IsPlayingAnim(); ++i) Step();
    EXPECT_FALSE(list->IsPlayingAnim());
    EXPECT_EQ(calls, 1);
    // The y axis points up, so an offset of 50 puts the item's top 50 below the viewport's, at
    // -50.
    EXPECT_FLOAT_EQ(TopInView(40), -50);

    // An offset beyond the viewport is refused and the item ends at the start edge.
    anim.offset = 1000;
    list->MoveToIndex(10, anim);
    EXPECT_TRUE(logs().Contains("[QorLoopListView] offset invalid."));
    for (int i = 0; i < 600 && list->IsPlayingAnim(); ++i) Step();
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(TopInView(10), 0);

    // Already within reach: the jump and the callback come inside the call.
    anim.offset = 5;
    list->MoveToIndex(10, anim);
    EXPECT_FALSE(list->IsPlayingAnim());
    EXPECT_EQ(calls, 3);
    // A record not made by New plays with New's defaults (no callback).
    list->MoveToIndex(10, LoopListAnimData{});
    EXPECT_FALSE(list->IsPlayingAnim());
    EXPECT_EQ(calls, 3);
}

TEST_F(LoopListViewMotionTest, AShrinkWithoutResizeShrinksGrowsBackAndEndsOnce) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(10, Builder());
    QorLoopListViewItem* item = list->GetShownItemByItemIndex(1);
    auto* shrink = item->gameObject()->AddComponent<LoopItemShrink>();
    shrink->Init(item);
    int ends = 0, others = 0;
    shrink->PlayShrink([&] { ++ends; }, false);
    // Taken before the row is resized, as the later checks measure against it.
    const float before = ContentExtent();
    // Changes only the row's own rect; the list goes on using the old length of 100 until it is
    // told.
    item->CachedRectTransform()->SetSizeDelta({300, 150});
    const auto scale = [&] { return item->transform()->localScale().x; };
    Step(3, 0.05f);  // 0.15 s in
    EXPECT_NEAR(scale(), 0.5f, 0.02f);
    // Asked for while the first shrink is running, so it is ignored: the scale carries on and its
    // callback never comes.
    shrink->PlayShrink([&] { ++others; }, false);
    Step(3, 0.05f);  // 0.3 s: shrunk
    EXPECT_NEAR(scale(), 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(ContentExtent(), before) << "the list is not told while it shrinks";
    Step(1, 0.05f);  // 0.35 s: half grown back
    EXPECT_NEAR(scale(), 0.5f, 0.02f);
    // Reaches 0.45 s, past the end at about 0.4 s: 0.3 s to shrink and 0.1 s to grow back.
    Step(2, 0.05f);
    EXPECT_FALSE(shrink->IsPlaying());
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(others, 0);
    // The row went from 100 to 150, so the content grows by 50.
    EXPECT_FLOAT_EQ(ContentExtent(), before + 50) << "told of the new size at the end";
    // Further frames must not call the end callback again.
    Step(3, 0.05f);
    EXPECT_EQ(ends, 1);
}

}  // namespace
