// The UI helper's scene functions: filling a container, clones keeping their local placement,
// popup placement with its arrows, the canvas scale and the listener lookups' error lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/UIHelper.h"
#include "host/object/Transform.h"
#include "host/render/Screen.h"
#include "host/testing/LogCapture.h"
#include "host/ui/RectTransform.h"

namespace {

using Qor::UI::UIHelper;

class UIHelperSceneTest : public Qor::Testing::QorLoopFixture {
protected:
    // The transform is asked for after the component is added, because the RectTransform then
    // serves as the object's transform; the popup test casts transform() back to it. Parenting
    // with false keeps the local values instead of the world placement.
    Host::GameObject* Rect(const std::string& name, Host::Vector2 size, Host::GameObject* parent = nullptr) {
        Host::GameObject* go = Create(name);
        auto* rect = go->AddComponent<Host::RectTransform>();
        rect->SetSizeDelta(size);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

// The first case has 2 children for 4 items, so 2 clones are added and all 4 are active. The
// second has 5 children for 2 items: the surplus 3 are switched off but stay in the container,
// ready for a later, larger count.
TEST_F(UIHelperSceneTest, CreateGameObjectClonesWhatIsMissingAndHidesTheRest) {
    const struct {
        int children, count, clones;
        std::vector<bool> active;
    } cases[] = {{2, 4, 2, {true, true, true, true}}, {5, 2, 0, {true, true, false, false, false}}};
    for (const auto& c : cases) {
        Host::GameObject* container = Create("Container");
        Host::GameObject* item = Create("Item");
        item->transform()->SetLocalPosition({1, 2, 3});
        item->transform()->SetLocalScale({2, 2, 2});
        for (int i = 0; i < c.children; ++i) Create("Child")->transform()->SetParent(container->transform());
        std::vector<int> called;
        // The callback must run once per item, in index order, and only when the child already
        // sits at that index. Hidden children get no call, which is why the expected list ends at
        // count - 1 and not at the child count.
        UIHelper::CreateGameObject(container, item, c.count, [&](int index, Host::GameObject* child) {
            called.push_back(index);
            EXPECT_EQ(child, container->transform()->GetChild(index)->gameObject());
        });
        ASSERT_EQ(container->transform()->childCount(), c.children + c.clones);
        std::vector<int> expected;
        for (int i = 0; i < c.count; ++i) expected.push_back(i);
        EXPECT_EQ(called, expected);
        std::vector<bool> active;
        for (int i = 0; i < container->transform()->childCount(); ++i)
            active.push_back(container->transform()->GetChild(i)->gameObject()->activeSelf());
        EXPECT_EQ(active, c.active);
        if (c.clones > 0) {
            // Clones go behind the children already there, so the first one has the index of the
            // old child count. It must carry the item's local position and scale.
            const Host::Transform* clone = container->transform()->GetChild(c.children);
            EXPECT_EQ(clone->localPosition(), Host::Vector3(1, 2, 3));
            EXPECT_EQ(clone->localScale(), Host::Vector3(2, 2, 2));
        }
    }
}

// The parent is moved and scaled so that local and world placement differ: local (1, 1, 0) is
// world (12, 2, 0). A clone parented with its world placement kept would end up with other local
// numbers.
TEST_F(UIHelperSceneTest, ClonesKeepTheLocalPlacement) {
    Host::GameObject* parent = Create("Parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    Host::GameObject* go = Create("Go");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({1, 1, 0});
    go->transform()->SetLocalRotation(Host::Quaternion::Euler({0, 0, 30}));
    Host::GameObject* copy = UIHelper::Clone(go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Host::Vector3(1, 1, 0));
    // The angle has gone through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(copy->transform()->localEulerAngles().z, 30, 1e-3);
    // Without a parent the copy keeps the same local numbers, which now are its world position
    // too: (1, 1, 0) instead of (12, 2, 0).
    Host::GameObject* loose = UIHelper::CloneWithoutSetParent(go);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_EQ(loose->transform()->localPosition(), Host::Vector3(1, 1, 0));
    EXPECT_EQ(UIHelper::Clone(nullptr), nullptr);
}

// Positions are window centres on a 1000 x 1000 area. The visible arrow is on the window's side
// that faces the anchor, so a window above its anchor shows the bottom arrow.
TEST_F(UIHelperSceneTest, PopupPlacement) {
    struct Case {
        Host::Vector2 anchor;
        bool topBottomFirst, showLeft;
        Host::Vector2 expected;
        const char* arrow;
        float arrowX;  // the arrow's anchored x
    };
    // Row one: y = 100 + 10 + 100 / 2 = 160, and x = 60 is pushed to 100, half the window's width,
    // so the arrow moves by 60 - 100 = -40 to keep pointing at the anchor. Row two has no room
    // above, since 960 + 10 + 100 exceeds 1000, so the window goes below at 960 - 60 = 900. The
    // last two go sideways: 300 + 10 + 100 = 410 and 300 - 110 = 190.
    const Case cases[] = {
        {{60, 100}, true, false, {100, 160}, "Bottom", -40},
        {{950, 960}, true, false, {900, 900}, "Top", 50},
        {{300, 500}, false, false, {410, 500}, "Left", 0},
        {{300, 500}, false, true, {190, 500}, "Right", 0},
    };
    for (const Case& c : cases) {
        Host::GameObject* wnd = Rect("Window", {200, 100});
        Host::GameObject* left = Rect("Left", {20, 20}, wnd);
        Host::GameObject* right = Rect("Right", {20, 20}, wnd);
        Host::GameObject* top = Rect("Top", {20, 20}, wnd);
        Host::GameObject* bottom = Rect("Bottom", {20, 20}, wnd);
        const Host::Vector2 pos = UIHelper::CalcPopupPos(c.anchor, {200, 100}, wnd, left, right, top, bottom, true,
                                                         1000, 1000, false, 10, 0, 0, c.topBottomFirst, c.showLeft);
        EXPECT_EQ(pos, c.expected) << c.arrow;
        // The position is both returned and written to the window, and the two must agree.
        EXPECT_EQ(dynamic_cast<Host::RectTransform*>(wnd->transform())->anchoredPosition(), c.expected);
        for (Host::GameObject* arrow : {left, right, top, bottom}) {
            EXPECT_EQ(arrow->activeSelf(), arrow->name() == c.arrow) << c.arrow << " " << arrow->name();
            // Only top and bottom arrows slide along x, so the 0 in the sideways rows is not
            // compared.
            if (arrow->name() == c.arrow && (arrow == top || arrow == bottom)) {
                EXPECT_EQ(dynamic_cast<Host::RectTransform*>(arrow->transform())->anchoredPosition().x, c.arrowX);
            }
        }
    }
    // An arrow beyond its limit sits on it: 200 / 2 - 20 - 4 = 76.
    Host::GameObject* wnd = Rect("Window", {200, 100});
    Host::GameObject* arrows[4];
    for (auto*& a : arrows) a = Rect("Arrow", {20, 20}, wnd);
    // The window's x is held at 900, so the arrow would need 999 - 900 = 99, which is past the
    // limit of 76. The last of the four arrows passed is the bottom one.
    UIHelper::CalcPopupPos({999, 100}, {200, 100}, wnd, arrows[0], arrows[1], arrows[2], arrows[3], true, 1000, 1000,
                           false, 10, 0, 0, true, false);
    EXPECT_EQ(dynamic_cast<Host::RectTransform*>(arrows[3]->transform())->anchoredPosition().x, 76);
}

TEST_F(UIHelperSceneTest, ScreenScaleAndListenerLookups) {
    Host::Screen::SetResolution(1000, 500);
    EXPECT_EQ(UIHelper::GetCanvasScreenScale(Create("Plain")), Host::Vector2(1, 1));
    // The scale is the object's size over the screen's: 500 / 1000 and 500 / 500. The plain object
    // above has no RectTransform and gets (1, 1).
    EXPECT_EQ(UIHelper::GetCanvasScreenScale(Rect("Half", {500, 500})), Host::Vector2(0.5f, 1));
    EXPECT_FALSE(UIHelper::Is2X1());

    Host::Testing::LogCapture logs;
    Host::GameObject* bare = Create("Bare");
    EXPECT_EQ(UIHelper::ClearListener(bare, Qor::EventTriggerType::Click, ""), nullptr);
    EXPECT_EQ(logs.Count("Component EventTriggerListener not found"), 1);
    UIHelper::AddListener(bare, Qor::EventTriggerType::Click, [](Host::GameObject*, Host::PointerEventData&) {});
    // The longer text still counts once after two failed lookups: the line from AddListener names
    // the object, the one from ClearListener does not.
    EXPECT_EQ(logs.Count("Component EventTriggerListener not found on Bare"), 1);
    auto* listener = Create("Button")->AddComponent<Qor::EventTriggerListener>();
    EXPECT_EQ(UIHelper::ClearListener(listener->gameObject(), Qor::EventTriggerType::Click, ""), listener);
    // Objects the screens must supply log instead of failing.
    UIHelper::SetItemGrey(bare, true);
    UIHelper::CreateGameObject(nullptr, nullptr, 2, nullptr);
    // Two failed lookups, the grey call and the null container give at least one error each, hence
    // four or more.
    EXPECT_GE(logs.Messages(Host::LogType::Error).size(), 4u);
}

}  // namespace
