#include <gtest/gtest.h>

#include "core/Runtime/UI/QorTab.h"
#include "host/testing/LogCapture.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;
using Qor::UI::QorTab;
using Qor::UI::QorTabGroup;

class TabGroupTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group = Create("Group")->AddComponent<QorTabGroup>();
        for (const char* name : {"A", "B", "C"}) tabs.push_back(Tab(name, group));
    }
    QorTab* Tab(const std::string& name, QorTabGroup* g) {
        const float x = 200.0f * static_cast<float>(tabs.size()) - 300.0f;
        QorTab* t = MakeImage(name, canvas->transform(), {x, 0}, {100, 100})->gameObject()->AddComponent<QorTab>();
        t->SetGroup(g);
        return t;
    }
    QorTabGroup* group = nullptr;
    std::vector<QorTab*> tabs;
};

TEST_F(TabGroupTest, TabsTakeTheirNamesAndWrapWhenWalked) {
    EXPECT_EQ(tabs[1]->TabTag, "B");
    ASSERT_EQ(group->TabList.size(), 3u);
    EXPECT_EQ(group->FindNextTab(), nullptr) << "no current tab";
    struct Case {
        int current, next, previous;
    };
    for (const Case c : {Case{1, 2, 0}, Case{2, 0, 1}, Case{0, 1, 2}}) {
        group->SetCurTab(tabs[c.current]);
        EXPECT_EQ(group->FindNextTab(), tabs[c.next]);
        EXPECT_EQ(group->FindPreviousTab(), tabs[c.previous]);
    }
    tabs[0]->SetEnabled(false);
    EXPECT_EQ(group->TabList.size(), 2u);
    EXPECT_EQ(group->FindNextTab(), nullptr) << "the current tab left the list";
}

TEST_F(TabGroupTest, AClickMakesTheTabCurrentBeforeItsEvent) {
    QorTab* seenCurrent = nullptr;
    int owner = 0;
    group->AddTabsClickEvent(&owner, [&](QorTab*, PointerEventData&) { seenCurrent = group->CurTab(); });
    Click({400, 250});  // B
    EXPECT_EQ(seenCurrent, tabs[1]);
    EXPECT_TRUE(tabs[1]->isOn());
    group->RemoveTabsClickEvent(&owner);
    seenCurrent = nullptr;
    Click({600, 250});
    EXPECT_EQ(group->CurTab(), tabs[2]);
    EXPECT_EQ(seenCurrent, nullptr);
}

TEST_F(TabGroupTest, TurningOnChecksTheTabAndCallsBackAFrameLater) {
    Testing::LogCapture log;
    group->TurnTabOn("Missing");
    EXPECT_TRUE(log.Contains("Tab can not be null", LogType::Error));

    QorTabGroup* other = Create("Other")->AddComponent<QorTabGroup>();
    QorTab* stranger = Tab("Stranger", other);
    group->TurnTabOn(stranger);
    EXPECT_TRUE(log.Contains("Tab Stranger is not part of this tag group, path: Canvas/Stranger", LogType::Error));
    EXPECT_EQ(group->CurTab(), nullptr);

    int called = 0;
    group->TurnTabOn("C", [&] { ++called; });
    EXPECT_EQ(group->CurTab(), tabs[2]);
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_EQ(called, 0);
    Step();
    EXPECT_EQ(called, 1);
    group->TurnTabOn("A");
    EXPECT_FALSE(tabs[2]->isOn());
}

TEST_F(TabGroupTest, TheDefaultTabIsSwitchedOffAndOnAtStart) {
    group->SetDefaultTabOn("B");
    group->SetDefaultTabOn("Nope");
    EXPECT_EQ(group->defaultTab(), tabs[1]);
    tabs[1]->SetIsOn(true);
    std::vector<bool> heard;
    tabs[1]->onValueChanged().Add([&](bool on) { heard.push_back(on); });
    GameObject* page = Create("Page");
    GameObject* hidden = Create("Hidden");
    tabs[1]->TabPage.emplace_back(page);
    tabs[1]->DeActivate.emplace_back(hidden);
    auto* look = tabs[1]->GetComponent<Graphic>();
    tabs[1]->SetTargetGraphic(look);
    Step();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(group->CurTab(), tabs[1]);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(look->cull()) << "the tab's own graphic is culled while it is on";
    group->SetAllowSwitchOff(true);
    tabs[1]->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_FALSE(look->cull());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TabGroupTest, ExpandShowsOneSetAndHidesTheOther) {
    auto* expand = Create("Expand")->AddComponent<Qor::UI::QorToggleExpand>();
    RectTransform* on = MakeRect("On", canvas->transform(), {}, {1, 1});
    RectTransform* off = MakeRect("Off", canvas->transform(), {}, {1, 1});
    on->gameObject()->SetActive(false);
    expand->ControlChildsOn.emplace_back(on);
    expand->ControlChildsOff.emplace_back(off);
    expand->RefreshChildrenActiveState(true);
    EXPECT_TRUE(on->gameObject()->activeSelf());
    EXPECT_FALSE(off->gameObject()->activeSelf());
    expand->RefreshChildrenActiveState(false);
    EXPECT_FALSE(on->gameObject()->activeSelf());
    EXPECT_TRUE(off->gameObject()->activeSelf());
}

}  // namespace
