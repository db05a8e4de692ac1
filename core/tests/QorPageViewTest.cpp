/*
 * Checks how a pager snaps a horizontal scroll rect to its pages. Each test builds a pager with
 * the fixture, moves the normalized scroll position around a begin and end drag, and compares the
 * page reported, the indicator toggles and the position after a known number of frames. Jumps by
 * index and pagers with no page or one page are covered too.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/QorPageView.h"
#include "core/Runtime/UI/QorScrollRect.h"
#include "host/testing/SteppedFixture.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Toggle.h"

namespace {

using namespace Host;
using Qor::UI::QorPageView;
using Qor::UI::QorScrollRect;
constexpr float kFrame = 0.0625f;

// The change list gathers reports from each pager made in a test, while `scroll` and `toggles`
// refer to the one made last.
class QorPageViewTest : public Testing::Stepped<Testing::UiFixture, kFrame> {
protected:
    // A 400 wide pager over `pages` pages, with one indicator toggle to copy from.
    QorPageView* Pager(int pages) {
        Image* view = MakeImage("View", canvas->transform(), {}, {400, 200});
        scroll = view->gameObject()->AddComponent<QorScrollRect>();
        RectTransform* content = MakeRect("Content", view->transform(), {}, {400, 200});
        for (int i = 0; i < pages; ++i) MakeRect("Page" + std::to_string(i), content, {}, {400, 200});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        toggles = MakeRect("Toggles", canvas->transform(), {}, {100, 10});
        MakeRect("Dot", toggles, {}, {10, 10})->gameObject()->AddComponent<Toggle>();
        auto* pager = view->gameObject()->AddComponent<QorPageView>();
        pager->content = content;
        pager->toggleList = toggles;
        pager->OnPageChanged = [this](int i) { changes.push_back(i); };
        Step();  // Start
        return pager;
    }
    // A drag that began at `from` and ends at `to`.
    void DragEnd(QorPageView* pager, float from, float to) {
        // The position is set before each call because the pager reads it from the scroll rect;
        // the event data is left at its defaults.
        PointerEventData data;
        scroll->SetHorizontalNormalizedPosition(from);
        pager->OnBeginDrag(data);
        scroll->SetHorizontalNormalizedPosition(to);
        pager->OnEndDrag(data);
    }
    bool DotOn(int i) const { return toggles->GetChild(i)->gameObject()->GetComponent<Toggle>()->isOn(); }

    QorScrollRect* scroll = nullptr;
    RectTransform* toggles = nullptr;
    std::vector<int> changes;
};

TEST_F(QorPageViewTest, ADragEndSettlesOnTheNearestPageTheLowerOnATie) {
    QorPageView* pager = Pager(5);
    // With five pages the positions are i / 4, and the content is widened to 5 * 400 = 2000.
    EXPECT_EQ(pager->pagePositions(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(pager->content->rect().width, 2000);
    ASSERT_EQ(toggles->childCount(), 5) << "a copy of the first dot per further page";
    EXPECT_FALSE(DotOn(4));

    // 0.6 is 0.1 from page 2 at 0.5 and 0.15 from page 3 at 0.75, so page 2 is chosen.
    DragEnd(pager, 0.4f, 0.6f);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_TRUE(DotOn(2));
    Step(3);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.5f) << "still settling";
    Step();  // 4 frames of 1/16 s: 1 / smooting
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    // 0.625 lies exactly between 0.5 and 0.75, and the tie goes to page 2. It is already current,
    // so nothing is reported, but the scroll still has to settle back.
    DragEnd(pager, 0.6f, 0.625f);
    EXPECT_EQ(changes.size(), 1u) << "the same page again reports nothing";
    Step(4);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);

    pager->sensitivity = 1;
    // The drag's own travel is added to its end: 0.4 + (0.4 - 0.25) = 0.55, nearest to 0.5. The
    // next one gives 0.3 - 0.1 = 0.2, nearest to 0.25.
    DragEnd(pager, 0.25f, 0.4f);  // extrapolated to 0.55
    EXPECT_EQ(changes.back(), 2);
    DragEnd(pager, 0.4f, 0.3f);  // to 0.2
    EXPECT_EQ(changes.back(), 1);

    // The valid indices are 0 to 4; a page outside them is ignored and not moved to the nearest
    // valid one.
    for (int out : {-1, 5}) pager->pageTo(out);
    EXPECT_EQ(changes.back(), 1);
    // No frame is stepped before the checks, so pageTo must place the scroll at once instead of
    // settling like a drag.
    pager->pageTo(4);
    EXPECT_EQ(changes.back(), 4);
    EXPECT_EQ(pager->currentPageIndex(), 4);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_TRUE(DotOn(4));
}

TEST_F(QorPageViewTest, PagersWithoutPagesOrWithOneStandStill) {
    QorPageView* empty = Pager(0);
    EXPECT_TRUE(empty->pagePositions().empty());
    DragEnd(empty, 0.0f, 0.5f);
    empty->pageTo(0);
    EXPECT_TRUE(changes.empty());
    // Lets the pager run its frames with an empty page list.
    Step(5);

    QorPageView* single = Pager(1);
    EXPECT_EQ(single->pagePositions(), (std::vector<float>{0})) << "one page has nowhere to scroll";
    DragEnd(single, 0.0f, 0.3f);
    // Ending a drag on the sole page is reported, as no page had been reported before it.
    EXPECT_EQ(changes, (std::vector<int>{0}));
}

}  // namespace
