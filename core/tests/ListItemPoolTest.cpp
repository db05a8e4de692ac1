/*
 * Checks a pool that clones a row template under a parent and hands the clones out again. A
 * released item first waits in a temporary list, still active, and GetItem can take it straight
 * back; ClearTmpRecycledItem switches it off and puts it among the pooled ones. DestroyAllItem
 * removes the waiting and the pooled items but leaves those handed out.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/ItemPool.h"
#include "core/Runtime/UI/QorLoopListViewItem.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;
using Qor::UI::ItemPool;
using Qor::UI::QorLoopListViewItem;

class ListItemPoolTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The base SetUp has to come first, since the parent is made under its canvas.
        parent = MakeRect("Container", canvas->transform(), {}, {300, 300});
    }
    // Templates sit under the canvas and not under parent, so the parent's child count counts
    // clones alone.
    GameObject* Template(const std::string& name) {
        RectTransform* rt = MakeRect(name, canvas->transform(), {}, {300, 40});
        rt->gameObject()->AddComponent<QorLoopListViewItem>();
        return rt->gameObject();
    }
    QorLoopListViewItem* Clone(int child) {
        return parent->GetChild(child)->gameObject()->GetComponent<QorLoopListViewItem>();
    }
    RectTransform* parent = nullptr;
};

TEST_F(ListItemPoolTest, ClonesMadeInAdvanceWaitInactiveAndComeBackLastFirst) {
    GameObject* row = Template("Row");
    ItemPool pool;
    // Padding 8, start offset 15 and three clones made in advance. Init also switches the template
    // itself off.
    pool.Init(row, 8, 15, 3, parent);
    EXPECT_FALSE(row->activeSelf());
    ASSERT_EQ(parent->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(parent->GetChild(i)->gameObject()->activeSelf());
        EXPECT_EQ(Clone(i)->ItemPrefabName, "Row");
        EXPECT_EQ(Clone(i)->StartPosOffset, 15);
    }
    QorLoopListViewItem* first = pool.GetItem();
    EXPECT_EQ(first, Clone(2));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->Padding, 8);

    // Released and taken again within the frame: the same object, never switched off.
    pool.RecycleItem(first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(pool.GetItem(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // Released and flushed: inactive and pooled.
    pool.RecycleItem(first);
    pool.ClearTmpRecycledItem();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(pool.PooledCount(), 3);
    EXPECT_EQ(pool.TmpPooledCount(), 0);
    // Taking more than were made clones anew.
    for (int i = 0; i < 4; ++i) EXPECT_NE(pool.GetItem(), nullptr);
    // The three pooled clones go first, so only the fourth call has to make a new one.
    EXPECT_EQ(parent->childCount(), 4);
}

TEST_F(ListItemPoolTest, ItemIdsCountAcrossPools) {
    ItemPool a, b;
    a.Init(Template("A"), 0, 0, 1, parent);
    b.Init(Template("B"), 0, 0, 0, parent);
    const int idA = a.GetItem()->ItemId;
    const int idB = b.GetItem()->ItemId;
    // Only the difference is compared, because the counter is shared by all pools and earlier
    // tests may have moved it on.
    EXPECT_EQ(idB, idA + 1);
    EXPECT_EQ(ItemPool::CurItemIdCount(), idB);
}

TEST_F(ListItemPoolTest, DestroyingThePoolSparesTheShownItems) {
    ItemPool pool;
    pool.Init(Template("Row"), 0, 0, 3, parent);
    QorLoopListViewItem* shown = pool.GetItem();
    QorLoopListViewItem* released = pool.GetItem();
    pool.RecycleItem(released);
    // Of the three clones, child 2 is shown, child 1 is released and child 0 was never taken. The
    // Ref handles are there so that IsAlive can be asked once the objects are destroyed.
    Ref<QorLoopListViewItem> waiting(released), pooled(Clone(0));
    pool.DestroyAllItem();
    EXPECT_TRUE(IsAlive(shown));
    EXPECT_FALSE(IsAlive(waiting));
    EXPECT_FALSE(IsAlive(pooled));
    EXPECT_EQ(pool.PooledCount(), 0);
    EXPECT_EQ(parent->childCount(), 1);
}

}  // namespace
