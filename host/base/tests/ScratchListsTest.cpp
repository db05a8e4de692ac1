/*
 * Takes nested leases on one ScratchLists and checks that they use separate lists, then leases
 * again to see that the earlier storage comes back empty.
 */
#include <gtest/gtest.h>

#include "host/base/ScratchLists.h"

namespace {

TEST(ScratchListsTest, EachNestingLevelHasItsOwnEmptyListAndKeepsItsRoom) {
    Host::ScratchLists<int> lists;
    const int* outerData = nullptr;
    {
        Host::ScratchLists<int>::Lease outer(lists);
        outer->assign(100, 7);
        outerData = outer->data();
        {
            Host::ScratchLists<int>::Lease inner(lists);
            EXPECT_TRUE(inner->empty());
            inner->push_back(1);
            EXPECT_NE(inner->data(), outer->data());
        }
        EXPECT_EQ(outer->size(), 100u) << "the inner lease did not touch the outer list";
    }
    // Taken after both earlier leases have ended, so it is at the outermost level again and must
    // get the list that held 100 elements.
    Host::ScratchLists<int>::Lease again(lists);
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 100u);
    again->resize(100);
    EXPECT_EQ(again->data(), outerData) << "the room is reused";
}

}  // namespace
