/*
 * Checks an index that turns item numbers into start offsets, and offsets back into items, for
 * rows of varying size held in groups. A size change corrects the total at once but leaves the
 * group starts stale from that item's group on, until Update or a position query refreshes them.
 * DirtyBeginIndex gives the first stale group, and equals the group count when none is stale.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/ItemPosMgr.h"

namespace {

using Qor::UI::ItemPosMgr;

TEST(ItemPosMgrTest, CountsMakeGroupsOfAHundredAtTheDefaultSize) {
    struct Case {
        int count;
        std::vector<int> groups;
        float total;
    };
    for (const Case& c : {Case{250, {100, 100, 50}, 5000}, Case{200, {100, 100}, 4000}, Case{0, {}, 0}}) {
        ItemPosMgr index(20);
        index.SetItemMaxCount(c.count);
        ASSERT_EQ(index.GroupCount(), static_cast<int>(c.groups.size())) << c.count;
        for (int g = 0; g < index.GroupCount(); ++g) EXPECT_EQ(index.Group(g).ItemCount(), c.groups[g]);
        EXPECT_EQ(index.totalSize, c.total) << c.count;
    }
    ItemPosMgr index(20);
    index.SetItemMaxCount(250);
    EXPECT_EQ(index.GetItemPos(137), 2740);
    EXPECT_EQ(index.GetItemPos(249), 4980);
}

TEST(ItemPosMgrTest, ASizeChangeMovesEveryLaterStartOnceUpdated) {
    ItemPosMgr index(20);
    index.SetItemMaxCount(250);
    index.Update(true);
    EXPECT_EQ(index.DirtyBeginIndex(), 3);
    index.SetItemSize(5, 20);  // as stored: nothing stale
    EXPECT_EQ(index.DirtyBeginIndex(), 3);
    EXPECT_EQ(index.totalSize, 5000);

    // Item 5 grows by 30, so its own start stays at 100 while later ones shift: item 6 from 120 to
    // 150, item 137 from 2740 to 2770.
    index.SetItemSize(5, 50);
    EXPECT_EQ(index.totalSize, 5030);
    EXPECT_EQ(index.DirtyBeginIndex(), 0);
    EXPECT_EQ(index.GetItemPos(5), 100);
    EXPECT_EQ(index.GetItemPos(6), 150);
    EXPECT_EQ(index.GetItemPos(137), 2770);
    EXPECT_EQ(index.GetItemPos(249), 5010);
}

TEST(ItemPosMgrTest, AFrameUpdateRefreshesTwoGroupsAndAQueryTheRest) {
    ItemPosMgr index(10);
    index.SetItemMaxCount(1000);
    index.Update(true);
    index.SetItemSize(950, 11);  // group 9 stale
    index.SetItemSize(300, 30);  // groups 3 on
    EXPECT_EQ(index.DirtyBeginIndex(), 3);
    // One such call refreshes two groups, 3 and 4. Group 4 picks up the 20 that item 300 gained,
    // while group 5 still shows 5000 instead of 5020.
    index.Update(false);
    EXPECT_EQ(index.DirtyBeginIndex(), 5);
    EXPECT_EQ(index.Group(4).groupStartPos, 4020);
    EXPECT_EQ(index.Group(5).groupStartPos, 5000) << "not yet refreshed";
    // 951 * 10 plus 20 from item 300 and 1 from item 950. The query has to bring the stale groups
    // up to date before it can answer.
    EXPECT_EQ(index.GetItemPos(951), 9531);
    EXPECT_EQ(index.DirtyBeginIndex(), 10);
}

TEST(ItemPosMgrTest, OffsetsResolveToTheCoveringItem) {
    ItemPosMgr index(20);
    index.SetItemMaxCount(250);
    // Item 120 now covers 2400 to 2500 and the total is 5080, so 5079 still lies in the last item,
    // while -1 and 5081 fall outside and give item 0 at 0.
    index.SetItemSize(120, 100);
    struct Case {
        float pos;
        int index;
        float start;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{15, 0, 0}, Case{2410, 120, 2400}, Case{2505, 121, 2500},
                          Case{5079, 249, 5060}, Case{-1, 0, 0}, Case{5081, 0, 0}}) {
        // Starting from -7 shows that a result of 0 was written by the call and not left over.
        int index_ = -7;
        float start = -7;
        index.GetItemIndexAndPosAtGivenPos(c.pos, index_, start);
        EXPECT_EQ(index_, c.index) << c.pos;
        EXPECT_EQ(start, c.start) << c.pos;
    }
    ItemPosMgr empty(20);
    int i = -1;
    float at = -1;
    empty.GetItemIndexAndPosAtGivenPos(10, i, at);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(at, 0);
}

TEST(ItemPosMgrTest, ShrinkingAndGrowingKeepsTheSizesThatStayed) {
    ItemPosMgr index(20);
    index.SetItemMaxCount(300);
    for (int i : {10, 160, 199, 200, 250}) index.SetItemSize(i, 70);
    index.SetItemMaxCount(150);
    EXPECT_EQ(index.totalSize, 150 * 20 + 50);
    index.SetItemMaxCount(300);
    // Items 160 and 199 were cut off as well, yet come back at 70, because their group still held
    // items 100 to 149. The group of 200 and 250 went as a whole.
    EXPECT_EQ(index.totalSize, 300 * 20 + 3 * 50);
    EXPECT_EQ(index.GetItemPos(200), 200 * 20 + 150);
    EXPECT_EQ(index.GetItemPos(299), 299 * 20 + 150) << "items 200 on are back at the default";
}

}  // namespace
