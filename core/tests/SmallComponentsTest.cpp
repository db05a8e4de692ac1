#include <gtest/gtest.h>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/QorContentSizeFitter.h"
#include "core/Runtime/UI/SmallComponents.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Button.h"
#include "host/ui/HorizontalLayoutGroup.h"

namespace {

using namespace Host;

class SmallComponentsTest : public Testing::UiFixture {
protected:
    GameObject* Button(const std::string& name, float x) {
        GameObject* g = MakeImage(name, canvas->transform(), {x, 0}, {80, 80})->gameObject();
        g->AddComponent<Host::Button>();
        return g;
    }
};

TEST_F(SmallComponentsTest, ADropDownListKeepsAtMostOneListOpen) {
    GameObject* host = Create("Lists");
    host->SetActive(false);
    auto* lists = host->AddComponent<DropDownList>();
    for (int i = 0; i < 2; ++i) {
        lists->btnDropDowns.emplace_back(Button("Down" + std::to_string(i), -400.0f + 200 * i));
        lists->btnHideUps.emplace_back(Button("Up" + std::to_string(i), 0.0f + 200 * i));
        lists->listViews.emplace_back(Create("List" + std::to_string(i)));
    }
    lists->defaultListViewIndex = 1;
    host->SetActive(true);
    Step();
    auto open = [&](int i) { return lists->listViews[i].Get()->activeSelf(); };
    EXPECT_FALSE(open(0));
    EXPECT_TRUE(open(1));
    EXPECT_TRUE(lists->btnHideUps[1].Get()->activeSelf());
    EXPECT_FALSE(lists->btnDropDowns[1].Get()->activeSelf());

    Click({100, 250});  // drop-down 0
    EXPECT_TRUE(open(0));
    EXPECT_FALSE(open(1));
    EXPECT_EQ(lists->currentActiveIndex, 0);
    Click({500, 250});  // hide-up 0
    EXPECT_FALSE(open(0));
    EXPECT_EQ(lists->currentActiveIndex, -1);
}

TEST_F(SmallComponentsTest, ADropDownButtonFlipsItsListOnClicks) {
    GameObject* g = Button("Btn", 0);
    auto* btn = g->AddComponent<BtnDropDown>();
    GameObject* list = Create("List");
    list->SetActive(false);
    btn->ListView = list;
    Step();
    btn->ListShowControl(true);
    Click({500, 250});
    EXPECT_TRUE(list->activeSelf()) << "the first click shows (already shown)";
    Click({500, 250});
    EXPECT_FALSE(list->activeSelf());
}

TEST_F(SmallComponentsTest, AGiftButtonWithoutItsArrowIgnoresClicks) {
    GameObject* g = Button("Gift", 0);
    g->AddComponent<BtnGiftController>();
    Step();
    Click({500, 250});  // nothing to turn, no crash

    GameObject* arrow = Create("IconArrow");
    GameObject* g2 = Button("Gift2", 300);
    g2->AddComponent<BtnGiftController>();
    Step();
    Click({800, 250});
    EXPECT_NEAR(std::fabs(arrow->transform()->localEulerAngles().z), 180.0f, 1e-2f);
}

TEST_F(SmallComponentsTest, AContainerItemStartsFromItsChildrenAndFlipsOnClick) {
    GameObject* g = MakeImage("Item", canvas->transform(), {}, {1000, 500})->gameObject();
    g->SetActive(false);
    g->AddComponent<Qor::EventTriggerListener>();
    auto* item = g->AddComponent<Qor::UI::QorContainerItem>();
    RectTransform* child = MakeRect("Child", canvas->transform(), {}, {1, 1});
    RectTransform* off = MakeRect("Off", canvas->transform(), {}, {1, 1});
    item->ControlChilds.emplace_back(child);
    item->ControlChildsOff.emplace_back(off);
    std::vector<bool> heard;
    item->onSelectedChange = [&](bool v) { heard.push_back(v); };
    g->SetActive(true);
    EXPECT_TRUE(item->Selected());
    EXPECT_FALSE(off->gameObject()->activeSelf());
    Click({500, 250});
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(child->gameObject()->activeSelf());
    EXPECT_TRUE(off->gameObject()->activeSelf());
}

TEST_F(SmallComponentsTest, AQorDropdownReportsOpeningAndClosing) {
    Image* box = MakeImage("Box", canvas->transform(), {}, {200, 50});
    auto* dropdown = box->gameObject()->AddComponent<Qor::UI::QorDropdown>();
    GameObject* list = CreateChild("List", box->gameObject());
    dropdown->SetListTemplate(list);
    std::vector<std::string> heard;
    dropdown->OnShowEvent.Add([&] { heard.push_back("show"); });
    dropdown->OnHideEvent.Add([&] { heard.push_back("hide"); });
    Click({500, 250});
    EXPECT_EQ(heard, (std::vector<std::string>{"show"}));
    dropdown->Hide();
    EXPECT_EQ(heard, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(SmallComponentsTest, AFitterRebuildsItsParentsLayoutOnceAFrame) {
    RectTransform* row = MakeRect("Row", canvas->transform(), {}, {400, 50});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    RectTransform* a = MakeRect("A", row, {}, {50, 50});
    RectTransform* b = MakeRect("B", row, {}, {50, 50});
    a->gameObject()->AddComponent<Qor::UI::QorContentSizeFitter>();
    Step(2);  // the row's first placement is a change of A's too
    const Vector2 placed = b->anchoredPosition();
    b->SetAnchoredPosition({999, 0});
    a->SetSizeDelta({80, 50});
    EXPECT_EQ(b->anchoredPosition(), placed + Vector2(30, 0)) << "placed again at once, after the wider A";
    b->SetAnchoredPosition({999, 0});
    a->SetSizeDelta({90, 50});
    EXPECT_EQ(b->anchoredPosition(), (Vector2{999, 0})) << "not twice in one frame";
    Step();
    b->SetAnchoredPosition({999, 0});
    a->SetSizeDelta({60, 50});
    EXPECT_EQ(b->anchoredPosition(), placed + Vector2(10, 0)) << "again in the next frame";

    // Without a parent rectangle there is nothing to rebuild.
    RectTransform* lone = MakeRect("Lone", nullptr, {}, {10, 10});
    lone->gameObject()->AddComponent<Qor::UI::QorContentSizeFitter>();
    lone->SetSizeDelta({20, 20});
}

}  // namespace
