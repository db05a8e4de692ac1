/*
 * Checks a scrolling list that creates items only near its viewport, by driving it with the
 * fixture's builder and reading back positions, indices and log lines. MakeList prepares a list,
 * InitListView fills it through the builder, and Step lets frames pass so that the list can follow
 * a scroll. The builder records indices in asked and returns nothing where refuse says so, which
 * is how the tests end a list early. Settings such as scrollbar support, centring or a layout
 * group are put in place between MakeList and InitListView. Positions are mostly read relative to
 * a viewport 400 units long, whose view coordinates run from 0 at the top to -400 at the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Runtime/UI/QorLoopListView.h"
#include "core/tests/LoopListViewFixture.h"
#include "host/ui/Scrollbar.h"
#include "host/ui/VerticalLayoutGroup.h"

namespace {

using namespace Qor::UI;
using Host::Vector2;

class LoopListViewTest : public Testing::LoopListViewFixture {};

// The four single-line arrangements. Dir(type) supplies the sign of the scroll axis, so one
// expectation serves them all.
constexpr ListItemArrangeType kArrangements[] = {ListItemArrangeType::TopToBottom, ListItemArrangeType::BottomToTop,
                                                 ListItemArrangeType::LeftToRight, ListItemArrangeType::RightToLeft};

// An item takes its size plus its padding, 100 + 10, so item 3 starts 330 units along the axis.
// The padding after the last item is not part of the container: five items give 540, not 550.
TEST_F(LoopListViewTest, ItemsRunEdgeToEdgeWithTheirPaddingInEveryArrangement) {
    for (ListItemArrangeType type : kArrangements) {
        SCOPED_TRACE(static_cast<int>(type));
        MakeList(type, 100, 10)->InitListView(5, Builder());
        ASSERT_EQ(list->ShownItemCount(), 5);
        for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(ItemAxis(k), Dir(type) * 110.0f * static_cast<float>(k)) << k;
        EXPECT_FLOAT_EQ(ContentExtent(), 110 * 5 - 10);
        EXPECT_FLOAT_EQ(ContainerAxis(), 0);
        // Without the size index the container is as long as the shown items (and the builder
        // ends the list before index 0 itself).
        MakeList(type, 100, 10);
        // Scrollbar support is switched off before InitListView, so that the first fill already
        // runs without the size index.
        list->SetSupportScrollBar(false);
        refuse = [](int index) { return index < 0; };
        list->InitListView(3, Builder());
        refuse = nullptr;
        EXPECT_FLOAT_EQ(ContentExtent(), 110 * 3 - 10);
    }
}

TEST_F(LoopListViewTest, OnlyItemsNearTheViewportExistAndTheyFollowTheScroll) {
    // The first fill covers 800 units, the 400 of the viewport and 400 more, which is eight items
    // of 100.
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(1000, Builder());
    // A jump fills a whole viewport beyond the viewport's end.
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Eight measured items give 800 and the other 992 count 20 each, so the container starts at
    // 20640 units and its length changes as more items are measured.
    EXPECT_FLOAT_EQ(ContentExtent(), 8 * 100 + 992 * 20) << "unmeasured items count at the default size";
    const int clones = content->childCount();
    // Two moves forward and one back, each longer than the 400-unit viewport, so that items must
    // be released at one end and supplied at the other.
    for (float y : {2000.0f, 2600.0f, 900.0f}) {
        content->SetAnchoredPosition({0, y});
        Step();
        SCOPED_TRACE(y);
        const std::vector<int> shown = ShownIndices();
        ASSERT_FALSE(shown.empty());
        // A top at or above 0 and a bottom at or below -400 mean that no gap shows at either edge,
        // even when the first and last items are cut by it.
        EXPECT_GE(TopInView(shown.front()), 0) << "the viewport is covered";
        EXPECT_LE(BottomInView(shown.back()), -400);
        EXPECT_LE(shown.size(), 11u);
        // The shown items must be a run without holes: consecutive indices, each top touching the
        // bottom of the item before.
        for (std::size_t k = 1; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k], shown[k - 1] + 1);
            EXPECT_FLOAT_EQ(TopInView(shown[k]), BottomInView(shown[k - 1]));
        }
    }
    // Three long moves show many different indices, yet at most four clones may be added to those
    // of the first fill. More would mean that released items are not taken up again.
    EXPECT_LE(content->childCount(), clones + 4) << "released items are reused";
}

TEST_F(LoopListViewTest, MeasuredSizesMakeTheContainerLength) {
    MakeList(ListItemArrangeType::TopToBottom, 20, 0);
    // Only item 0 gets built, at 20 units; the other 249 stay at the default of 20, hence 250 * 20
    // = 5000.
    refuse = [](int index) { return index > 0; };
    list->InitListView(250, Builder());
    EXPECT_FLOAT_EQ(ContentExtent(), 5000);
    QorLoopListViewItem* first = list->GetShownItemByItemIndex(0);
    ASSERT_NE(first, nullptr);
    first->CachedRectTransform()->SetSizeDelta({300, 50});
    first->Padding = 10;
    // Size and padding were changed directly on the item, so the list has to be told to measure it
    // again. Item 0 goes from 20 to 50 + 10, which lifts the total from 5000 to 5040; the
    // container leaves out the 10 of padding behind this last shown item and gets 5030.
    list->OnItemSizeChanged(0);
    EXPECT_FLOAT_EQ(list->PosMgr()->totalSize, 5040);
    EXPECT_FLOAT_EQ(ContentExtent(), 5030);
}

TEST_F(LoopListViewTest, ChangingTheCount) {
    // A count of zero is a valid start: the list is set up but the builder is not called until
    // there is something to show.
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(0, Builder());
    EXPECT_EQ(list->ShownItemCount(), 0);
    EXPECT_TRUE(asked.empty());
    // The second argument asks for a reset of the scroll position, so the first item ends up flush
    // with the viewport's top.
    list->SetListItemCount(5, true);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(TopInView(0), 0);

    // The same count does nothing at all.
    asked.clear();
    list->SetListItemCount(5, true);
    EXPECT_TRUE(asked.empty());

    // Growing without a reset keeps the scroll position.
    list->SetListItemCount(100, false);
    // The offset moves the item away from the start edge: 30 puts the top of item 50 at -30. That
    // uneven place makes any shift caused by the next count change visible.
    list->MovePanelToItemIndex(50, 30);
    EXPECT_FLOAT_EQ(TopInView(50), -30);
    const float at = ContainerAxis();
    list->SetListItemCount(200, false);
    EXPECT_FLOAT_EQ(ContainerAxis(), at);
    EXPECT_FLOAT_EQ(TopInView(50), -30);

    // Shrinking below the last shown item jumps to the new last one, at the viewport's end.
    list->SetListItemCount(20, false);
    EXPECT_EQ(list->ShowItemMaxIndex(), 19);
    EXPECT_FLOAT_EQ(BottomInView(19), -400);

    // Down to none: nothing shown, the container empty.
    list->SetListItemCount(0, false);
    EXPECT_EQ(list->ShownItemCount(), 0);
    EXPECT_FLOAT_EQ(ContentExtent(), 0);
}

TEST_F(LoopListViewTest, JumpsClampTheirIndexAndOffset) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(100, Builder());
    // Index 500 is cut to 99. Placing item 99 at the top would leave 300 empty units below it.
    list->MovePanelToItemIndex(500, 0);
    EXPECT_EQ(list->ShowItemMaxIndex(), 99);
    EXPECT_FLOAT_EQ(BottomInView(99), -400) << "the end closes up to the viewport's end";
    list->MovePanelToItemIndex(40, 1000);  // offset clamped to the viewport
    EXPECT_FLOAT_EQ(TopInView(40), -400);
    // A velocity is set so that the next call can be seen to stop the scroll. A negative index
    // moves nothing and keeps the same items, but the motion still ends.
    scroll->SetVelocity({0, 300});
    const std::vector<int> shown = ShownIndices();
    list->MovePanelToItemIndex(-1, 0);
    EXPECT_EQ(scroll->velocity(), Vector2{});
    EXPECT_EQ(ShownIndices(), shown);
}

// A null from the builder marks the end of the list, and the list remembers it. Otherwise index 7
// would be asked for again on every frame, since seven items of 40 leave the 400-unit viewport
// partly empty.
TEST_F(LoopListViewTest, TheBuilderEndsTheListAndIsNotAskedAgain) {
    MakeList(ListItemArrangeType::TopToBottom, 40, 0);
    refuse = [](int index) { return index >= 7; };
    list->InitListView(10, Builder());
    EXPECT_EQ(list->ShowItemMaxIndex(), 6);
    // Reads asked by reference, so it counts all requests since the last clear, not those at the
    // time it was defined.
    const auto times = [&](int index) { return std::count(asked.begin(), asked.end(), index); };
    EXPECT_EQ(times(7), 1);
    Step(3);
    EXPECT_EQ(times(7), 1);
    // A new count drops the remembered end, so index 7 gets one more chance and is refused a
    // second time.
    list->SetListItemCount(11, false);
    Step();
    EXPECT_EQ(times(7), 2);

    // An endless list asks for negative indices too; the builder ends it both ways.
    MakeList(ListItemArrangeType::TopToBottom, 100, 0);
    asked.clear();
    refuse = [](int index) { return index < -3 || index > 20; };
    // A count of -1 makes the list endless and turns scrollbar support off, as there is no total
    // length to show. Index -4 is the first refusal on the way up, which leaves -3 as the lowest
    // item.
    list->InitListView(-1, Builder());
    EXPECT_FALSE(list->SupportScrollBar());
    EXPECT_EQ(list->ShownItemMinIndex(), -3);
    EXPECT_EQ(times(-4), 1);
    EXPECT_FLOAT_EQ(TopInView(0), 0);
    EXPECT_FLOAT_EQ(TopInView(-3), 300) << "the items before lie above the viewport";
    // With no total to count, the container is just as long as the items that are shown.
    EXPECT_FLOAT_EQ(ContentExtent(), 100.0f * static_cast<float>(list->ShownItemCount()));
}

TEST_F(LoopListViewTest, ShortContentSitsAtTheStartEdge) {
    // Two items need 100 + 10 + 100 = 210 units, less than the viewport's 400, so there is nothing
    // to scroll.
    MakeList(ListItemArrangeType::LeftToRight, 100, 10)->InitListView(2, Builder());
    EXPECT_FLOAT_EQ(ContainerAxis(), 0);
    EXPECT_FLOAT_EQ(ItemAxis(0), 0);
    MakeList(ListItemArrangeType::LeftToRight, 100, 10);
    list->m_ItemCenterIfNotEnough = true;
    list->InitListView(2, Builder());
    // Centring moves the viewport, not the items: half of the spare 190 units is 95, and item 0
    // stays at 0 inside the container.
    EXPECT_FLOAT_EQ(list->ViewPortRectTransform()->anchoredPosition().x, (400 - 210) / 2.0f);
    EXPECT_FLOAT_EQ(ItemAxis(0), 0);
}

TEST_F(LoopListViewTest, ALayoutGroupOnTheContainerPlacesTheItems) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 10);
    // The group's spacing equals the items' padding, so both ways of placing them agree on a pitch
    // of 110.
    content->gameObject()->AddComponent<Host::VerticalLayoutGroup>()->SetSpacing(10);
    list->InitListView(5, Builder());
    content->SetAnchoredPosition({0, 55});
    // With a layout group present, refreshing the positions also puts the container back from 55
    // to 0.
    list->RefreshItemPos();
    EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 0}));
    std::vector<int> order;
    // A layout group places children in sibling order, so the active children must stand in index
    // order or the rows would appear shuffled.
    for (Host::Transform* child : content->children())
        if (child->gameObject()->activeSelf())
            order.push_back(child->gameObject()->GetComponent<QorLoopListViewItem>()->ItemIndex);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // The place is read after a step, by when the group has laid out the rows: item 3 starts at 3
    // * 110 = 330 below the top.
    Step();
    EXPECT_FLOAT_EQ(TopInView(3), -330);
}

TEST_F(LoopListViewTest, APassSeriesThatNeverSettlesIsCutAndGoesOnNextFrame) {
    for (ListItemArrangeType type : {ListItemArrangeType::TopToBottom, ListItemArrangeType::LeftToRight}) {
        MakeList(type, 0, 0);
        // Items of no extent never fill the viewport. They are plain objects (the builder owes the
        // list no pooled clones), and unmeasured ones count as none too, so that the content always
        // matches what is shown and a pass costs the same however many items there are.
        LoopListViewInitParam param;
        // The default size must be zero as well; otherwise the unbuilt items would give the
        // container a length.
        param.itemDefaultWithPaddingSize = 0;
        // Builds a fresh object for each index and ties it to the list by hand with SetParent,
        // which makes it usable without NewListViewItem.
        const auto zero = [this](QorLoopListView* l, int index) -> QorLoopListViewItem* {
            if (index < 0) return nullptr;
            Host::GameObject* go = Create("Zero");
            auto* rt = go->AddComponent<Host::RectTransform>();
            rt->SetParent(content, false);
            rt->SetSizeDelta({0, 0});
            auto* item = go->AddComponent<QorLoopListViewItem>();
            item->SetParent(l);
            return item;
        };
        // 20000 items outlast both cut-off series, which together show 1 + 2 * 9998 = 19997, so
        // the loop is ended by its pass limit and not by the count.
        list->InitListView(20000, zero, &param);
        // The two axes log different texts, so the counts below start from zero for either
        // arrangement.
        const char* line = type == ListItemArrangeType::TopToBottom
                               ? "UpdateListView Vertical while loop 9999 times! something is wrong!"
                               : "UpdateListView  Horizontal while loop 9999 times! something is wrong!";
        EXPECT_EQ(logs().Count(line), 1);
        EXPECT_EQ(list->ShownItemCount(), 1 + 9998) << "the jump's item and one per pass";
        // The next frame starts a new series where the last one stopped, adding 9998 items and a
        // second log line.
        Step();
        EXPECT_EQ(list->ShownItemCount(), 1 + 2 * 9998);
        EXPECT_EQ(logs().Count(line), 2);
    }
}

TEST_F(LoopListViewTest, RefreshingKeepsEveryItemInOnePlace) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 0)->InitListView(10, Builder());
    const std::vector<int> shown = ShownIndices();
    asked.clear();
    list->RefreshAllShownItem();
    // A full refresh asks for each shown index once, in ascending order, and for nothing else.
    EXPECT_EQ(asked, shown);
    EXPECT_EQ(ShownIndices(), shown);

    refuse = [](int index) { return index == 2; };
    list->RefreshItemByItemIndex(2);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1})) << "rebuilt from the first index up to the refusal";
    refuse = nullptr;
    // Every clone is in exactly one place: taking them all out of the pool gives distinct items.
    const int clones = content->childCount();
    std::set<QorLoopListViewItem*> taken;
    for (const auto& item : list->GetShownItem()) taken.insert(item.Get());
    // Starts from the shown items and draws from the pool until all clones are held. A clone
    // pooled twice would fail the insert, and a lost one would make the list create another,
    // raising the child count checked below.
    while (static_cast<int>(taken.size()) < clones) {
        QorLoopListViewItem* item = list->NewListViewItem("Row");
        ASSERT_TRUE(taken.insert(item).second) << "an item came out of the pool twice";
    }
    EXPECT_EQ(content->childCount(), clones);
}

TEST_F(LoopListViewTest, SetUpReportsWhatIsWrongAndGoesOn) {
    // No scroll rect: nothing is set up.
    auto* bare = MakeRect("Bare", canvas->transform(), {}, {100, 100})->gameObject()->AddComponent<QorLoopListView>();
    bare->InitListView(3, Builder());
    EXPECT_TRUE(logs().Contains("ListView Init Failed! ScrollRect component not found!"));
    EXPECT_FALSE(bare->ListViewInitialized());

    MakeList(ListItemArrangeType::TopToBottom, 100, 0);
    // Neither a null prefab nor one without a RectTransform stops the set-up; each is reported and
    // the usable prefab still serves the list.
    list->mItemPrefabDataList.push_back({});
    list->mItemPrefabDataList.push_back({Create("Plain"), 0, 0, 0});
    LoopListViewInitParam param;
    // Equal distances are enough for the report: the recycle distance has to be strictly greater
    // than the creation distance. The second pair keeps its defaults and stays quiet.
    param.distanceForRecycle0 = param.distanceForNew0;
    list->InitListView(4, Builder(), &param);
    for (const char* line : {"mDistanceForRecycle0 should be bigger than mDistanceForNew0", "A item prefab is null ",
                             "RectTransform component is not found in the prefab Plain"})
        EXPECT_TRUE(logs().Contains(line)) << line;
    EXPECT_FALSE(logs().Contains("mDistanceForRecycle1"));
    EXPECT_EQ(list->ShownItemCount(), 4);
    // The rejected prefab was not registered, so asking for it by name gives null.
    EXPECT_EQ(list->NewListViewItem("Plain"), nullptr);

    // A second call is reported, also for the prefab name it registers again, but it still takes
    // effect and shows the new count.
    list->InitListView(6, Builder());
    EXPECT_TRUE(logs().Contains("LoopListView2.InitListView method can be called only once."));
    EXPECT_TRUE(logs().Contains("A item prefab with name Row has existed!"));
    EXPECT_EQ(list->ShownItemCount(), 6);
}

// A scrollbar that would hide and give its room to the viewport cannot serve a list whose
// viewport it measures: each axis's is named, and only when that axis has a scrollbar.
TEST_F(LoopListViewTest, AScrollbarThatExpandsTheViewportIsReportedForItsAxis) {
    using V = Host::ScrollRect::ScrollbarVisibility;
    // One set-up: which bars exist, the visibility of each axis, and whether an error line is
    // expected for it.
    struct Case {
        const char* name;
        bool horizontalBar, verticalBar;
        V horizontal, vertical;
        bool horizontalLine, verticalLine;
    };
    const Case cases[] = {
        {"both expand", true, true, V::AutoHideAndExpandViewport, V::AutoHideAndExpandViewport, true, true},
        {"only the vertical", true, true, V::Permanent, V::AutoHideAndExpandViewport, false, true},
        {"only the horizontal", true, true, V::AutoHideAndExpandViewport, V::AutoHide, true, false},
        {"no bars, though set so", false, false, V::AutoHideAndExpandViewport, V::AutoHideAndExpandViewport, false,
         false},
    };
    const char* horizontalLine = "ScrollRect.horizontalScrollbarVisibility cannot be set to AutoHideAndExpandViewport";
    const char* verticalLine = "ScrollRect.verticalScrollbarVisibility cannot be set to AutoHideAndExpandViewport";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines from the case before would spoil the exact counts, above all the expected zeros.
        logs().Clear();
        MakeList(ListItemArrangeType::TopToBottom, 100, 0);
        if (c.horizontalBar)
            scroll->SetHorizontalScrollbar(
                MakeRect("HBar", scroll->transform(), {}, {300, 10})->gameObject()->AddComponent<Host::Scrollbar>());
        if (c.verticalBar)
            scroll->SetVerticalScrollbar(
                MakeRect("VBar", scroll->transform(), {}, {10, 400})->gameObject()->AddComponent<Host::Scrollbar>());
        scroll->SetHorizontalScrollbarVisibility(c.horizontal);
        scroll->SetVerticalScrollbarVisibility(c.vertical);
        list->InitListView(3, Builder());
        EXPECT_EQ(logs().Count(horizontalLine, Host::LogType::Error), c.horizontalLine ? 1 : 0);
        EXPECT_EQ(logs().Count(verticalLine, Host::LogType::Error), c.verticalLine ? 1 : 0);
        EXPECT_TRUE(list->ListViewInitialized()) << "set-up goes on";
        EXPECT_EQ(list->ShownItemCount(), 3);
        world().DestroyImmediate(scroll->gameObject());
        world().DestroyImmediate(row->gameObject());
    }
}

TEST_F(LoopListViewTest, ABuilderThatRebuildsTheListIsRefused) {
    MakeList(ListItemArrangeType::TopToBottom, 100, 0);
    // The builder calls back into the list that is calling it. A rebuild there would nest inside
    // the fill in progress, so the calls are refused and the result is an ordinary first fill of
    // eight items with the count still 10.
    list->InitListView(10, [this](QorLoopListView* l, int index) -> QorLoopListViewItem* {
        l->MovePanelToItemIndex(index + 1, 0);
        l->SetListItemCount(20, true);
        l->RefreshAllShownItem();
        return l->NewListViewItem("Row");
    });
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list->ItemTotalCount(), 10);
    EXPECT_TRUE(logs().Contains("[QorLoopListView] MovePanelToItemIndex cannot be called from the item builder."));
    EXPECT_TRUE(logs().Contains("[QorLoopListView] SetListItemCount cannot be called from the item builder."));
}

TEST_F(LoopListViewTest, ItemEdgesAndOffsetsFollowTheArrangement) {
    // Upwards the coordinates grow from the bottom edge, so item 1 of size 100 spans 100 to 200.
    MakeList(ListItemArrangeType::BottomToTop, 100, 0)->InitListView(3, Builder());
    QorLoopListViewItem* item = list->GetShownItemByItemIndex(1);
    EXPECT_FLOAT_EQ(item->BottomY(), 100);
    EXPECT_FLOAT_EQ(item->TopY(), 200);
    EXPECT_FLOAT_EQ(item->LeftX(), 0);
    // Offset gives 0 in this arrangement, with a log line in place of a measured distance.
    EXPECT_EQ(item->Offset(), 0);
    EXPECT_TRUE(logs().Contains("Not implement"));

    MakeList(ListItemArrangeType::LeftToRight, 100, 0)->InitListView(10, Builder());
    content->SetAnchoredPosition({-150, 0});
    item = list->GetShownItemByItemIndex(2);
    // Offset is taken from the viewport's start edge: item 2 lies at 200 in the container, which
    // is scrolled by 150, leaving 50. RightX ignores the scroll and stays 300.
    EXPECT_FLOAT_EQ(item->Offset(), 50);
    EXPECT_FLOAT_EQ(item->RightX(), 300);
    EXPECT_TRUE(item->IsInViewPort(1));
}

}  // namespace
