/*
 * Covers several small helpers: setting a layer through an object tree, filtering a sequence by
 * distinct key, a weak reference, a property list lookup, and passing a UI event on to what lies
 * beneath. The tree and UI tests run on host fixtures that supply a scene and step its frames; the
 * rest need no host. Each group builds its own data and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Runtime/Utils/CommonUtils.h"
#include "common/Runtime/Utils/IOSUtility.h"
#include "common/Runtime/Utils/WeakRef.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/testing/HostFixture.h"
#include "host/testing/UiFixture.h"

namespace {

using Host::GameObject;

class CommonUtilsTest : public Host::Testing::HostFixture {};

TEST_F(CommonUtilsTest, TraverseSetLayerReachesEveryLevelActiveOrNot) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child");
    auto* inactive = GameObject::Create("inactive");
    auto* grandchild = GameObject::Create("grandchild");
    auto* outside = GameObject::Create("outside");
    child->transform()->SetParent(root->transform());
    inactive->transform()->SetParent(root->transform());
    // The grandchild hangs below the inactive object, so the walk must pass through an inactive
    // node to reach it.
    grandchild->transform()->SetParent(inactive->transform());
    inactive->SetActive(false);
    Step();

    Qor::CommonUtils::TraverseSetLayer(root, 5);
    for (auto* obj : {root, child, inactive, grandchild}) EXPECT_EQ(obj->layer(), 5) << obj->name();
    // An object outside the tree keeps layer 0, which shows that the change follows the hierarchy
    // and not the scene.
    EXPECT_EQ(outside->layer(), 0);
}

TEST(DistinctByTest, KeepsFirstOfEachKeyAndRestartsPerEnumeration) {
    const std::vector<int> source{1, 2, 3, 4};
    int keyCalls = 0;
    auto distinct = Qor::CommonUtils::DistinctBy(source, [&](int v) {
        ++keyCalls;
        // The keys for 1, 2, 3, 4 are 1, 0, 1, 0, so 1 and 2 are the first of their kind.
        return v % 2;
    });
    EXPECT_EQ(keyCalls, 0);  // nothing runs until the result is walked
    // The second pass must give the same result, so the set of keys already seen cannot be carried
    // over from the first walk.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> got;
        for (int v : distinct) got.push_back(v);
        EXPECT_EQ(got, (std::vector<int>{1, 2})) << "pass " << pass;
    }

    // Elements are handed out as the source holds them, with keys of another type.
    std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
    std::vector<std::string> firsts;
    // Binding to a non-const reference compiles only if the walk yields the vector's own elements,
    // not temporary copies.
    for (auto& w : Qor::CommonUtils::DistinctBy(words, [](const std::string& s) { return s.front(); }))
        firsts.push_back(w);
    EXPECT_EQ(firsts, (std::vector<std::string>{"apple", "banana", "cherry"}));

    int empty = 0;
    for ([[maybe_unused]] int v : Qor::CommonUtils::DistinctBy(std::vector<int>{}, [](int v) { return v; })) ++empty;
    EXPECT_EQ(empty, 0);
}

TEST(WeakRefTest, FollowsTheTargetWithoutKeepingItAlive) {
    Qor::WeakRef<std::string> none;
    EXPECT_FALSE(none.IsAlive());
    EXPECT_EQ(none.Target(), nullptr);

    auto first = std::make_shared<std::string>("first");
    Qor::WeakRef<std::string> ref(first);
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(ref.Target(), first);

    auto second = std::make_shared<std::string>("second");
    ref.SetTarget(second);
    // Dropping the old target must not matter any more, because the reference now follows the
    // second one.
    first.reset();
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(*ref.Target(), "second");

    second.reset();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(ref.Target(), nullptr);
}

TEST(IOSUtilityTest, InfoPlistAnswersEmpty) {
    EXPECT_EQ(Qor::iOS::IOSUtility::GetValueFromInfoPlist("CFBundleVersion"), "");
}

class PassUIEventTest : public Host::Testing::UiFixture {};

TEST_F(PassUIEventTest, ServesOnlyTheFirstHitBelowTheCurrentTargetAndTheSkippedName) {
    // Drawn bottom to top: Bottom (under Panel, which handles the event for it), Middle, Top.
    auto* panel = MakeRect("Panel", canvas->transform(), {}, {200, 200});
    // Panel is given a recorder while Bottom gets none, so a click that lands on Bottom has to
    // climb to its parent to be recorded.
    Record(panel->gameObject());
    MakeImage("Bottom", panel, {}, {100, 100});
    Record(MakeImage("Middle", canvas->transform(), {}, {100, 100})->gameObject());
    auto* top = MakeImage("Top", canvas->transform(), {}, {100, 100});
    Record(top->gameObject());
    Step();

    // Top is the current target and is passed over. An empty name, or one that matches nothing,
    // leaves Middle as the next hit. Skipping Middle moves on to Bottom, whose click arrives as
    // "Panel:Click".
    struct Case {
        const char* skipped;
        const char* served;
    } cases[] = {{"", "Middle:Click"}, {"Middle", "Panel:Click"}, {"Nothing", "Middle:Click"}};
    for (const auto& c : cases) {
        events.clear();
        Host::PointerEventData args;
        args.position = {500, 250};
        args.pointerCurrentRaycast.gameObject = Host::Ref<Host::GameObject>(top->gameObject());
        Qor::CommonUtils::PassUIEvent<Host::IPointerClickHandler>(
            args, [](Host::IPointerClickHandler& h, Host::PointerEventData& d) { h.OnPointerClick(d); }, c.skipped);
        // Comparing the whole list also proves that a single handler was served and the event did
        // not travel further down.
        EXPECT_EQ(events, (std::vector<std::string>{c.served})) << "skipped '" << c.skipped << "'";
    }
    // The raycast results stay in this shared list after the call: Bottom, Middle and Top were all
    // under the pointer.
    EXPECT_EQ(Qor::CommonUtils::recastAllResult.size(), 3u);
}

}  // namespace
