#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Common/Common.h"
#include "core/Runtime/Common/CommonProperty.h"
#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/ui/Text.h"
#include "host/ui/tests/UiFixture.h"

namespace {

using namespace Host;
using Qor::Common;
using Lines = std::vector<std::string>;

class CommonSceneTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Qor::D::SetEnable(true);
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        UiFixture::TearDown();
    }
    GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* g = Create(name);
        g->transform()->SetParent(parent->transform(), false);
        return g;
    }
};

TEST_F(CommonSceneTest, FindChildByPathPrefersTheFullPathAndWarnsAboutPartialOnes) {
    GameObject* canvasObj = Create("Root");
    GameObject* panel = Child("Panel", canvasObj);
    GameObject* button = Child("Button", panel);
    struct Case {
        const char* path;
        bool fuzzy;
        GameObject* found;
        bool warned;
    };
    const Case cases[] = {
        {"Panel/Button", true, button, false},
        {"Button", true, button, true},
        {"Button", false, nullptr, false},
        {"Panel/Missing", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        logs().Clear();
        Transform* hit = Common::FindChildByPath(canvasObj->transform(), c.path, c.fuzzy);
        EXPECT_EQ(hit ? hit->gameObject() : nullptr, c.found);
        EXPECT_EQ(logs().Contains("Please Use FullPath to GetChildByPath: root = Root, path = Button, "
                                  "fullPath = Panel/Button",
                                  LogType::Warning),
                  c.warned);
    }
    logs().Clear();
    EXPECT_EQ(Common::FindChildByPath(nullptr, "Panel"), nullptr);
    EXPECT_TRUE(logs().Contains("Null root node", LogType::Error));
}

TEST_F(CommonSceneTest, ChildSearchTakesADirectChildFirstThenDepthFirstInOrder) {
    GameObject* root = Create("Root");
    GameObject* a = Child("A", root);
    GameObject* deepX = Child("X", Child("B", a));
    GameObject* c = Child("C", root);
    GameObject* laterX = Child("X", c);
    EXPECT_EQ(Common::FindObjInChild(root, "X"), deepX);
    GameObject* directX = Child("X", root);
    EXPECT_EQ(Common::FindObjInChild(root, "X"), directX);
    EXPECT_EQ(Common::FindObjInChild(c, "X"), laterX);
    EXPECT_EQ(Common::FindObjInChild(root, "Nothing"), nullptr);
}

TEST_F(CommonSceneTest, HierarchyPathsAreFullOrRelativeToAnAncestor) {
    GameObject* top = Create("Canvas");
    GameObject* button = Child("Button", Child("Panel", top));
    GameObject* other = Create("Other");
    EXPECT_EQ(Common::GetHierarchyPath(button->transform()), "Canvas/Panel/Button");
    EXPECT_EQ(Common::GetHierarchyPath(button->transform(), top->transform()), "/Panel/Button");
    EXPECT_EQ(Common::GetHierarchyPath(button->transform(), other->transform()), "Canvas/Panel/Button");
    EXPECT_EQ(Common::GetHierarchyPath(top->transform()), "Canvas");
    EXPECT_EQ(Common::GetHierarchyPath(nullptr), "");
}

TEST_F(CommonSceneTest, SetLayerSkipsInactiveBranchesWhileTraverseSetLayerDoesNot) {
    const int ui = Layers::NameToLayer("UI");
    ASSERT_GT(ui, 0);
    GameObject* root = Create("Root");
    GameObject* active = Child("Active", root);
    GameObject* hidden = Child("Hidden", root);
    GameObject* belowHidden = Child("BelowHidden", hidden);
    hidden->SetActive(false);

    Common::SetLayer(root, "UI");
    EXPECT_EQ(root->layer(), ui);
    EXPECT_EQ(active->layer(), ui);
    EXPECT_EQ(hidden->layer(), 0);
    EXPECT_EQ(belowHidden->layer(), 0);

    Common::SetLayer(root, "Default", false);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(active->layer(), ui);

    Common::TraverseSetLayer(root, 3);
    for (GameObject* g : {root, active, hidden, belowHidden}) EXPECT_EQ(g->layer(), 3) << g->name();

    logs().Clear();
    Common::SetLayer(root, "NoSuchLayer");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_TRUE(logs().Contains("Unknown layer: NoSuchLayer", LogType::Error));
}

TEST_F(CommonSceneTest, PassUIEventSkipsTheReceiverAndTheNamedHit) {
    // Three full-screen images drawn in order, so the last one is on top.
    GameObject* bottom = MakeImage("Bottom", canvas->transform(), {}, {1000, 500})->gameObject();
    GameObject* middle = MakeImage("Skipped", canvas->transform(), {}, {1000, 500})->gameObject();
    GameObject* top = MakeImage("Top", canvas->transform(), {}, {1000, 500})->gameObject();
    for (GameObject* g : {bottom, middle, top}) Record(g);
    Step();
    events.clear();  // the resting pointer's enter

    PointerEventData data;
    data.position = {500, 250};
    data.pointerCurrentRaycast.gameObject = top;
    const std::function<void(IPointerClickHandler&, PointerEventData&)> click =
        [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); };
    Common::PassUIEvent<IPointerClickHandler>(data, click, "Skipped");
    EXPECT_EQ(events, (Lines{"Bottom:Click"}));

    events.clear();
    Common::PassUIEvent<IPointerClickHandler>(data, click);
    EXPECT_EQ(events, (Lines{"Skipped:Click"}));
    EXPECT_EQ(Common::recastAllResult().size(), 3u);

    events.clear();
    data.position = {-50, -50};
    Common::PassUIEvent<IPointerClickHandler>(data, click);
    EXPECT_TRUE(events.empty());
}

TEST_F(CommonSceneTest, SplitBattleLogTextCarriesOneOpenTagAcrossLines) {
    const auto font = Font::GetDefault();
    ASSERT_TRUE(font->loaded());
    GameObject* g = Create("Log");
    auto* text = g->AddComponent<Text>();
    text->SetFontSize(30);
    const int w = font->Advance('W', 30), i = font->Advance('i', 30);
    ASSERT_GT(w, 3 * i);
    // "W" fits but "Wi" does not; "iii" fits.
    static_cast<RectTransform*>(g->transform())->SetSizeDelta({static_cast<float>(w + i - 1), 50});

    struct Case {
        const char* value;
        Lines lines;
    };
    const Case cases[] = {
        {"<color=red>Wi</color>ii", {"<color=red>W</color>", "<color=red>i</color>ii"}},
        {"Wiii", {"W", "iii"}},
        {"<b>ii</b>", {"<b>ii</b>"}},
        {"", {}},
        {"<", {"<"}},  // no closing bracket: a plain character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Common::SplitBattleLogText(text, c.value), c.lines);
    }
}

TEST_F(CommonSceneTest, CommonPropertyMapsThePairsWithTheLaterValueWinning) {
    GameObject* g = Create("Props");
    auto* none = g->AddComponent<Qor::CommonProperty>();
    EXPECT_EQ(none->Properties(), nullptr);

    auto* props = g->AddComponent<Qor::CommonProperty>();
    props->properties = {{"a", "1"}, {"b", "x"}, {"a", "2"}};
    // Built when the component was created, before the pairs were set.
    EXPECT_EQ(props->Properties(), nullptr);

    // An inactive object's component is not created yet, so the first read builds the map.
    GameObject* asleep = Create("Asleep");
    asleep->SetActive(false);
    auto* late = asleep->AddComponent<Qor::CommonProperty>();
    late->properties = {{"a", "1"}, {"a", "2"}};
    ASSERT_NE(late->Properties(), nullptr);
    EXPECT_EQ(*late->Properties(), (std::unordered_map<std::string, std::string>{{"a", "2"}}));
}

}  // namespace
