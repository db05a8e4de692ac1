/*
 * Drives small scene components in a test world: trigger volumes, a lightning line, event
 * forwarding, renderer visibility and a camera's ground footprint. A test attaches components,
 * sets their public fields, advances frames with Step() and then reads colliders, points or
 * recorded callbacks. Callbacks append to vectors captured by reference, so the order of events
 * can be compared as well as their number. Settings go in before the Step() that should use them,
 * because much of the work, such as drawing and dropping colliders, shows only after a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Runtime/Utils/ActiveStateChangeNotifier.h"
#include "core/Runtime/Utils/CacehedParamsMonoBehaviour.h"
#include "core/Runtime/Utils/CameraView.h"
#include "core/Runtime/Utils/EngrelCallbackComponents.h"
#include "core/Runtime/Utils/LightningChain.h"
#include "core/Runtime/Utils/TriggerHandler.h"
#include "host/anim/AnimationEvent.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/render/Camera.h"
#include "host/render/LineRenderer.h"
#include "host/render/Renderer.h"
#include "host/testing/HostFixture.h"

namespace {

using Host::BoxCollider;
using Host::CapsuleCollider;
using Host::GameObject;

class SceneComponentsTest : public Host::Testing::HostFixture {};

// The handler does its work while it is being added, so no Step() is needed here. The second
// object gets its box first, which lets the test tell a reused collider from a new one.
TEST_F(SceneComponentsTest, TriggerHandlerAddsOnlyTheMissingVolumesAsDisabledTriggers) {
    GameObject* bare = world().CreateGameObject("Bare");
    bare->AddComponent<TriggerHandler>();
    GameObject* boxed = world().CreateGameObject("Boxed");
    BoxCollider* own = boxed->AddComponent<BoxCollider>();
    boxed->AddComponent<TriggerHandler>();

    EXPECT_EQ(bare->GetComponents<BoxCollider>().size(), 1u);
    ASSERT_EQ(bare->GetComponents<CapsuleCollider>().size(), 1u);
    EXPECT_FALSE(bare->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(bare->GetComponent<CapsuleCollider>()->isTrigger());
    EXPECT_FALSE(bare->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(bare->GetComponent<BoxCollider>()->isTrigger());

    ASSERT_EQ(boxed->GetComponents<BoxCollider>().size(), 1u);
    EXPECT_EQ(boxed->GetComponent<BoxCollider>(), own);
    // A collider that was there before keeps its enabled state; only the ones the handler adds
    // start disabled.
    EXPECT_TRUE(own->enabled());
    EXPECT_EQ(boxed->GetComponents<CapsuleCollider>().size(), 1u);
}

TEST_F(SceneComponentsTest, UseTriggerTypeKeepsTheChosenVolumeAndDropsTheOther) {
    struct Case {
        int type;
        bool boxLeft, capsuleLeft;
    };
    for (const Case c : {Case{TriggerHandler::BoxTrigger, true, false}, Case{TriggerHandler::CapsuleTrigger, false, true}}) {
        GameObject* go = world().CreateGameObject("Trigger");
        auto* handler = go->AddComponent<TriggerHandler>();
        handler->SetUseTriggerType(c.type);
        handler->SetColliderEnable(true);
        // The volume that was not chosen goes away with the frame, so whether each one is alive is
        // checked only after this step.
        Step();
        auto* box = go->GetComponent<BoxCollider>();
        auto* capsule = go->GetComponent<CapsuleCollider>();
        EXPECT_EQ(Host::IsAlive(box), c.boxLeft) << c.type;
        EXPECT_EQ(Host::IsAlive(capsule), c.capsuleLeft) << c.type;
        // The conditional touches only the surviving collider; the other pointer must not be
        // dereferenced here.
        EXPECT_TRUE(c.boxLeft ? box->enabled() : capsule->enabled());
        // Choosing the same use again keeps the bit set as it is.
        handler->SetUseTriggerType(c.type);
        EXPECT_EQ(handler->useTriggerType, c.type);
        handler->SetColliderEnable(false);
        EXPECT_FALSE(c.boxLeft ? box->enabled() : capsule->enabled());
    }
}

TEST_F(SceneComponentsTest, TriggerHandlerForwardsEnterStayAndExitWithTheOtherObject) {
    GameObject* zone = world().CreateGameObject("Zone");
    auto* handler = zone->AddComponent<TriggerHandler>();
    handler->SetUseTriggerType(TriggerHandler::BoxTrigger);
    handler->SetBoxColliderSize(2, 2, 2);
    handler->SetCapsuleColliderRadius(5);  // already gone at the frame's end: no effect, no fault
    std::vector<std::string> calls;
    handler->onTriggerEnter = [&](GameObject* g) { calls.push_back("enter " + g->name()); };
    handler->onTriggerStay = [&](GameObject* g) { calls.push_back("stay " + g->name()); };
    handler->onTriggerExit = [&](GameObject* g) { calls.push_back("exit " + g->name()); };

    GameObject* visitor = world().CreateGameObject("Visitor");
    visitor->AddComponent<BoxCollider>();
    // Both boxes sit at the origin and overlap. Only the first and last entries are compared, so
    // the test does not depend on how many stay calls the three steps deliver.
    Step(3, 0.02f);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "enter Visitor");
    EXPECT_EQ(calls.back(), "stay Visitor");
    EXPECT_EQ(zone->GetComponent<BoxCollider>()->size().x, 2.0f);

    visitor->transform()->SetPosition({100, 0, 0});
    // Drops the earlier enter and stay entries, so what is checked next comes from the steps after
    // the move. Exit has to be the last entry, which means no stay may follow it.
    calls.clear();
    Step(3, 0.02f);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "exit Visitor");
}

TEST_F(SceneComponentsTest, LightningChainSubdividesDownToTheDetail) {
    struct Case {
        float displacement, detail;
        size_t points;
    };
    // A fixed seed makes the random shape of the bolt the same on every run; the expected point
    // counts do not depend on it.
    Host::Random::InitState(3);
    // The displacement is halved per level until it is below the detail, and each level doubles
    // the segments. 15 goes to 7.5, 3.75, 1.875 and 0.9375, so four levels give 16 segments and 17
    // points. 0.5 is below 1 from the start, leaving the 2 end points. 1 is not below 1, so it
    // splits once and gives 3 points.
    for (const Case c : {Case{15, 1, 17}, Case{0.5f, 1, 2}, Case{1, 1, 3}}) {
        GameObject* go = world().CreateGameObject("Bolt");
        auto* line = go->AddComponent<Host::LineRenderer>();
        auto* chain = go->AddComponent<Qor::Utils::LightningChain>();
        chain->displacement = c.displacement;
        chain->detail = c.detail;
        chain->startPosition = {0, 0, 0};
        chain->targetPosition = {10, 0, 0};
        chain->yOffset = 2;
        chain->targetOffset = {0, 0, 5};
        Step();
        const auto& points = line->GetPositions();
        ASSERT_EQ(points.size(), c.points) << c.displacement;
        EXPECT_EQ(points.front().y, 2.0f);
        // The line closes on the raised target, not on the offset end the bolt aims at.
        EXPECT_EQ(points.back().x, 10.0f);
        EXPECT_EQ(points.back().y, 2.0f);
        EXPECT_EQ(points.back().z, 0.0f);
    }
}

TEST_F(SceneComponentsTest, LightningChainHoldsStillWhileTimeIsStopped) {
    GameObject* go = world().CreateGameObject("Bolt");
    auto* line = go->AddComponent<Host::LineRenderer>();
    go->AddComponent<Qor::Utils::LightningChain>()->targetPosition = {10, 0, 0};
    Step();
    // Must be a copy: a reference would follow the live line, and the loop below would compare the
    // points with themselves.
    const std::vector<Host::Vector3> drawn = line->GetPositions();
    Host::Time::SetTimeScale(0.0f);
    Step(2);
    // Put back before the assertions, since a failing ASSERT returns from the test at once and
    // would skip any reset placed after it.
    Host::Time::SetTimeScale(1.0f);
    ASSERT_EQ(line->GetPositions().size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(line->GetPositions()[i].x, drawn[i].x);
}

TEST_F(SceneComponentsTest, ForwardingComponentsCallTheirDelegates) {
    std::vector<std::string> calls;
    GameObject* go = world().CreateGameObject("Forward");
    // Inactive while the components are attached, so that awake and enable wait until the
    // delegates below are set. On an active object they would run too early to be recorded.
    go->SetActive(false);
    auto* events = go->AddComponent<Qor::EngrelEventFuncToAction>();
    // Each setter is called through a member pointer. The lambda copies the name, because the loop
    // variable is gone by the time the event fires.
    for (auto [name, setter] : std::vector<std::pair<std::string, void (Qor::EngrelEventFuncToAction::*)(
                                                                       Qor::EngrelEventFuncToAction::Action)>>{
             {"awake", &Qor::EngrelEventFuncToAction::SetOnEngrelAwake},
             {"start", &Qor::EngrelEventFuncToAction::SetOnEngrelStart},
             {"update", &Qor::EngrelEventFuncToAction::SetOnEngrelUpdate},
             {"enable", &Qor::EngrelEventFuncToAction::SetOnEngrelEnable},
             {"disable", &Qor::EngrelEventFuncToAction::SetOnEngrelDisable},
             {"destroy", &Qor::EngrelEventFuncToAction::SetOnEngrelDestroy}})
        (events->*setter)([&calls, name = name] { calls.push_back(name); });
    auto* notifier = go->AddComponent<ActiveStateChangeNotifier>();
    notifier->OnActiveStateChange = [&](bool active) { calls.push_back(active ? "active" : "inactive"); };
    auto* anim = go->AddComponent<Qor::EngrelAnimationEventToCallback>();
    anim->OnEngrelAnimationEvent = [&](const std::string& s) { calls.push_back("event " + s); };

    go->SetActive(true);
    Step();
    Host::AnimationEvent e;
    e.functionName = "NewEvent";
    e.stringParameter = "hit";
    // The result counts the components that took the event, here just the one with the animation
    // callback.
    EXPECT_EQ(Host::CallOnComponents(*go, e), 1);
    // Disabling only the notifier leaves its object active; deactivating the object does not.
    notifier->SetEnabled(false);
    notifier->SetEnabled(true);
    go->SetActive(false);
    // Destroys at once rather than at the end of a frame, so "destroy" is already in the list when
    // it is compared.
    world().DestroyImmediate(go);
    // After "event hit", the two "active" entries come from switching the notifier off and on
    // while its object stays active. Deactivating the object then adds "disable" and "inactive",
    // in the order the components were attached.
    EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable", "active", "start", "update", "event hit", "active",
                                               "active", "disable", "inactive", "destroy"}));
}

TEST_F(SceneComponentsTest, CachingBaseInitializesOnce) {
    GameObject* go = world().CreateGameObject("Cached");
    auto* c = go->AddComponent<QorCore::Script::Utils::Extension::CacehedParamsMonoBehaviour>();
    // Adding the component has already initialized it, so the explicit Initialize() below finds
    // nothing to do and returns false.
    EXPECT_TRUE(c->IsInitialized());
    EXPECT_EQ(c->gameObject(), go);
    EXPECT_EQ(c->transform(), go->transform());
    EXPECT_FALSE(c->Initialize());
}

TEST_F(SceneComponentsTest, LightningChainEndsWhateverTheDetail) {
    // Without a bound these settings would halve forever (or for some hundred levels).
    struct Case {
        float displacement, detail;
    };
    // Splitting to the full depth n gives 2^n segments, and a line has one more point than
    // segments.
    constexpr size_t kMostPoints = (size_t{1} << Qor::Utils::LightningChain::MaxSubdivisionDepth) + 1;
    // A positive displacement that is halved never falls below a detail of 0 or -1, and 1e30 would
    // need about 100 halvings to get below 1. All three therefore stop at the depth limit.
    for (const Case c : {Case{15, 0}, Case{15, -1}, Case{1e30f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.displacement << " / " << c.detail);
        GameObject* go = world().CreateGameObject("Bolt");
        auto* chain = go->AddComponent<Qor::Utils::LightningChain>();
        chain->displacement = c.displacement;
        chain->detail = c.detail;
        chain->targetPosition = {10, 0, 0};
        Step();
        // Read from the component itself, as this object is given no LineRenderer.
        EXPECT_EQ(chain->KeyPoints().size(), kMostPoints);
        EXPECT_EQ(chain->KeyPoints().back().x, 10.0f);
        // Removed right away so that this bolt, with its full number of points, is not worked out
        // again in the next case's step.
        world().DestroyImmediate(go);
    }
}

TEST_F(SceneComponentsTest, VisibilityFollowsTheCamerasThatSeeTheRenderer) {
    // Two cameras at the origin, one looking along +Z and one along -Z.
    world().CreateGameObject("Front")->AddComponent<Host::Camera>();
    auto* back = world().CreateGameObject("Back")->AddComponent<Host::Camera>();
    back->transform()->SetEulerAngles({0, 180, 0});
    GameObject* thing = world().CreateGameObject("Thing");
    thing->AddComponent<Host::MeshRenderer>();
    thing->transform()->SetPosition({1000, 0, 0});  // seen by neither
    auto* visible = thing->AddComponent<Qor::EngrelVisibleFuncToAction>();
    std::vector<bool> calls;
    visible->OnEngrelVisible = [&](bool v) { calls.push_back(v); };
    // The object is out of view from its first frame, and that starting state is not reported: the
    // callback is for changes only.
    Step();
    EXPECT_FALSE(visible->IsVisible);
    EXPECT_TRUE(calls.empty());

    struct Case {
        Host::Vector3 position;
        bool isVisible;
        std::vector<bool> calls;
    };
    // The cases run in order on the same object and the call list is never cleared, so each
    // expected list holds all calls so far. In the second case it stays {true}: moving from one
    // camera's view to the other's within a step must not report a false in between.
    const Case cases[] = {
        {{0, 0, 10}, true, {true}},            // in front of one camera
        {{0, 0, -10}, true, {true}},           // handed over to the other: still seen
        {{1000, 0, 0}, false, {true, false}},  // out of every view
        {{0, 0, 10}, true, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.z);
        thing->transform()->SetPosition(c.position);
        Step();
        EXPECT_EQ(visible->IsVisible, c.isVisible);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(SceneComponentsTest, CameraViewRecomputesOnlyOnceThePoseLeftTheFirstOne) {
    GameObject* go = world().CreateGameObject("View");
    auto* camera = go->AddComponent<Host::Camera>();
    go->transform()->SetPosition({0, 10, 0});
    go->transform()->SetEulerAngles({90, 0, 0});  // straight down on the ground
    auto* view = go->AddComponent<CameraView>();
    // Nothing is worked out when the component is added; the corners appear with the first step.
    EXPECT_TRUE(view->Corners().empty());
    Step();
    ASSERT_EQ(view->Corners().size(), 5u);
    // The camera looks down from above the origin, so the distance of a corner from x = 0 is half
    // the footprint's width. It serves as the measure for the other lenses below.
    const float halfWidth = std::abs(view->Corners()[0].x);
    EXPECT_GT(halfWidth, 0.0f);
    // The fifth entry is the point where the middle of the view meets the ground, straight below
    // the camera.
    EXPECT_NEAR(view->Corners()[4].x, 0.0f, 1e-3f);
    EXPECT_NEAR(view->Corners()[4].y, 0.0f, 1e-3f);

    // A wider lens alone is no change of pose: the footprint stays as it was.
    camera->SetFieldOfView(90);
    Step();
    EXPECT_FLOAT_EQ(std::abs(view->Corners()[0].x), halfWidth);

    // Moving the camera makes the pose differ, so the lens angle of 90 set earlier takes effect
    // only now.
    go->transform()->SetPosition({5, 10, 0});
    Step();
    EXPECT_NEAR(view->Corners()[4].x, 5.0f, 1e-3f);
    // The footprint is now centred on x = 5, which has to be taken off before widths can be
    // compared.
    const float wideHalfWidth = std::abs(view->Corners()[0].x - 5.0f);
    EXPECT_GT(wideHalfWidth, halfWidth);

    // Still away from the first pose, so every frame works it out again, moved or not.
    camera->SetFieldOfView(30);
    Step();
    EXPECT_LT(std::abs(view->Corners()[0].x - 5.0f), halfWidth);
    // Called only to see that it runs with corners present; no result is checked.
    view->DrawInEditor();
}

}  // namespace
