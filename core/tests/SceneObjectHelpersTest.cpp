/*
 * Tests the static helpers that scripts of a scene call on game objects: child lookup and
 * transfer, parenting, camera and plane geometry, renderer overrides and trigger setup. The
 * trigger helpers work through a TriggerHandler on the object. Setting a callback adds that
 * handler when it is absent, while the size and enable helpers leave an object without one
 * unchanged, so a callback or the handler itself has to come first. Destroyed children and dropped
 * colliders are checked only after a Step(). Many tests also pass null, which the helpers must
 * accept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/Utils/CameraTools.h"
#include "core/Runtime/Utils/EngrelGameObjectWrap.h"
#include "core/Runtime/Utils/GameObjectExtensions.h"
#include "core/Runtime/Utils/RendererUtility.h"
#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
namespace Ext = Qor::GameObjectExtensions;
using Wrap = Qor::Utils::EngrelGameObjectWrap;

// Compares with a tolerance because rotations and scales leave small rounding errors in the
// coordinates.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class SceneObjectHelpersTest : public Testing::HostFixture {};

TEST_F(SceneObjectHelpersTest, FindSearchesEachPartAtAnyDepthWhileFindByFullPathDoesNot) {
    GameObject* root = Create("Root");
    GameObject* a = CreateChild("a", root);
    GameObject* b = CreateChild("b", CreateChild("mid", a));
    GameObject* direct = CreateChild("c", a);
    struct Case {
        const char* path;
        GameObject* find;
        GameObject* fullPath;
    };
    // The tree is Root/a/mid/b and Root/a/c. For "a/b", Find locates a and then b anywhere below
    // it, passing through mid, while FindByFullPath wants b directly under a and returns null. For
    // "a/c" each part is a direct child, so both agree.
    const Case cases[] = {
        {"a/b", b, nullptr},       {"a/c", direct, direct},   {"b", b, nullptr},
        {"a/x", nullptr, nullptr}, {"x/b", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Ext::Find(root, c.path), c.find);
        EXPECT_EQ(Ext::FindByFullPath(root, c.path), c.fullPath);
    }
    // The cast chooses the Transform overload; a plain nullptr would fit the GameObject one as
    // well.
    EXPECT_EQ(Ext::Find(static_cast<Transform*>(nullptr), "a"), nullptr);
    EXPECT_TRUE(logs().Contains("Null root node", LogType::Error));
}

TEST_F(SceneObjectHelpersTest, ChildTransferDestructionAndActivation) {
    GameObject* from = Create("From");
    GameObject* to = Create("To");
    to->transform()->SetPosition({10, 0, 0});
    GameObject* first = CreateChild("First", from);
    first->transform()->SetLocalPosition({1, 2, 3});
    CreateChild("Second", from);
    Ext::TransferChildren(from, to);
    EXPECT_EQ(from->transform()->childCount(), 0);
    ASSERT_EQ(Ext::FirstChild(to), first);
    // The local position is kept, not the world one: under a parent at x = 10 the child now stands
    // at (11, 2, 3).
    ExpectNear(first->transform()->localPosition(), {1, 2, 3});
    EXPECT_EQ(Ext::FirstChild(from), nullptr);

    Ext::DestroyAllChildren(from);  // no children: nothing happens
    Ext::DestroyAllChildren(to);
    // The children are counted after a frame, when their destruction has been carried out.
    Step();
    EXPECT_EQ(to->transform()->childCount(), 0);

    // The helper hands back the object it was given, so null comes back as null.
    EXPECT_EQ(Ext::TrySetActive(nullptr, true), nullptr);
    CreateChild("Flag", to);
    Ext::SetActive(to, "Flag", false);
    EXPECT_FALSE(Ext::FindByFullPath(to, "Flag")->activeSelf());
    // A null target is reported in the log and does not throw.
    Ext::TransferChildren(to, nullptr);
    EXPECT_TRUE(logs().Contains("Null target game object", LogType::Error));
}

TEST_F(SceneObjectHelpersTest, SetParentToNoneKeepsTheWorldPlacement) {
    GameObject* parent = Create("Parent");
    parent->transform()->SetPosition({5, 1, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = CreateChild("Child", parent);
    child->transform()->SetLocalPosition({1, 0, 0});
    // The parent's scale doubles the local offset: 5 + 2 * 1 = 7.
    ExpectNear(Wrap::GetPosition(child), {7, 1, 0});

    // The last argument asks to keep local values, which would put the child at (1, 0, 0). With no
    // new parent the world position is kept all the same.
    Wrap::SetParent(child->transform(), nullptr, false);
    EXPECT_EQ(Wrap::GetParent(child), nullptr);
    ExpectNear(Wrap::GetPosition(child), {7, 1, 0});

    Wrap::SetParent(child, parent, false);
    EXPECT_EQ(Wrap::GetParent(child->transform()), parent);
    // 5 + 2 * 7 = 19 and 1 + 2 * 1 = 3: with a real parent the same argument does keep the local
    // position, so the child moves in the world.
    ExpectNear(Wrap::GetPosition(child), {19, 3, 0});  // local (7, 1, 0) kept, scaled by 2

    // A missing target: setters do nothing, getters answer their defaults.
    Wrap::SetPosition(nullptr, 1, 2, 3);
    ExpectNear(Wrap::GetForward(nullptr), {0, 0, 1});
    ExpectNear(Wrap::GetLocalScale(nullptr), {0, 0, 0});
}

TEST_F(SceneObjectHelpersTest, ScrollFilterIsHandedToThePointerListener) {
    GameObject* item = Create("Item");
    auto* listener = item->AddComponent<Qor::EventTriggerListener>();
    GameObject* scroll = Create("Scroll");
    auto* filter = scroll->AddComponent<Qor::ScrollRectFilter>();
    Wrap::SetEventTriggerInScrollRectFilter(item, scroll);
    EXPECT_EQ(listener->SRFilter.Get(), filter);
    // A source without a filter clears the listener's reference instead of leaving the previous
    // filter in place.
    Wrap::SetEventTriggerInScrollRectFilter(item, Create("Plain"));
    EXPECT_EQ(listener->SRFilter.Get(), nullptr);
}

TEST_F(SceneObjectHelpersTest, PlaneCornersOfTheViewOrAMissWhenLookingAway) {
    auto* camera = Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 10, 0});
    camera->transform()->SetEulerAngles({90, 0, 0});  // straight down
    std::vector<Vector3> corners;
    ASSERT_TRUE(Qor::CameraTools::GetPlaneCorners(Vector3::up(), Vector3::zero(), camera, corners));
    ASSERT_EQ(corners.size(), 5u);
    for (const Vector3& c : corners) EXPECT_NEAR(c.y, 0.0f, 1e-3f);
    ExpectNear(corners[4], {0, 0, 0});
    // Corner 0 lies on the left and corner 2 on the right, an order that code using the list by
    // index relies on.
    EXPECT_LT(corners[0].x, 0.0f);
    EXPECT_GT(corners[2].x, 0.0f);

    camera->transform()->SetEulerAngles({-90, 0, 0});  // straight up, away from the ground
    // Filled with a marker value to show what a miss writes. The first ray fails, entry 0 becomes
    // zero and the rest stay untouched, so after a false result the list must not be used.
    corners.assign(5, Vector3{9, 9, 9});
    EXPECT_FALSE(Qor::CameraTools::GetPlaneCorners(Plane(Vector3::up(), Vector3::zero()), camera, corners));
    ExpectNear(corners[0], {0, 0, 0});
    ExpectNear(corners[1], {9, 9, 9});

    // The camera is at height 10 and still looks up. A point at 20 is in front, one at 0 is
    // behind, and the camera's own position has no depth and does not count as in view.
    EXPECT_TRUE(Qor::CameraTools::IsInCameraView({0, 20, 0}, camera));
    EXPECT_FALSE(Qor::CameraTools::IsInCameraView({0, 0, 0}, camera));
    EXPECT_FALSE(Qor::CameraTools::IsInCameraView({0, 10, 0}, camera));
}

TEST_F(SceneObjectHelpersTest, RendererValuesAreOverridesThatKeepEachOtherAndTheSharedMaterial) {
    auto shared = std::make_shared<Material>("Standard");
    auto* first = Create("First")->AddComponent<MeshRenderer>();
    auto* second = Create("Second")->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);
    Qor::RendererUtility::SetFloat(first, "_Glow", 2.0f);
    // Setting a second property must keep the first one, so the existing overrides have to be read
    // before they are written back.
    Qor::RendererUtility::SetColor(first, "_Tint", Color::red());
    Qor::RendererUtility::SetFloat(second, "_Glow", 5.0f);
    Qor::RendererUtility::SetFloat(nullptr, "_Glow", 1.0f);

    MaterialPropertyBlock block;
    first->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(block.GetColor("_Tint"), Color::red());
    // The block is reused on purpose: reading the second renderer replaces its content, so "_Tint"
    // from the first must be gone.
    second->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetFloat("_Glow"), 5.0f);
    EXPECT_FALSE(block.HasProperty("_Tint"));
    // Still the same material object, so neither renderer was given a copy of its own by the
    // overrides.
    EXPECT_EQ(first->sharedMaterial(), shared);
    EXPECT_EQ(second->sharedMaterial(), shared);
}

TEST_F(SceneObjectHelpersTest, TriggerCallbacksAddTheHandlerAndReplaceTheirPredecessor) {
    GameObject* go = Create("Zone");
    std::vector<std::string> calls;
    // Builds a callback that owns its label but shares the list; the label is copied because the
    // parameter ends with this call.
    auto note = [&calls](std::string what) {
        return [&calls, what](GameObject* other) { calls.push_back(what + " " + other->name()); };
    };
    Wrap::SetOnTriggerEnter(go, note("first"));
    auto* handler = go->GetComponent<TriggerHandler>();
    ASSERT_NE(handler, nullptr);
    Wrap::SetOnTriggerEnter(go, note("enter"));
    Wrap::SetOnTriggerStay(go, note("stay"));
    Wrap::SetOnTriggerExit(go, note("exit"));
    EXPECT_EQ(go->GetComponents<TriggerHandler>().size(), 1u);
    GameObject* visitor = Create("Visitor");
    // The delegates are called directly, without physics, so only their wiring is tested. "first
    // Visitor" must not show up, as the second enter callback replaces the first instead of
    // joining it.
    handler->onTriggerEnter(visitor);
    handler->onTriggerStay(visitor);
    handler->onTriggerExit(visitor);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Visitor", "stay Visitor", "exit Visitor"}));

    Wrap::SetOnTriggerEnter(nullptr, note("none"));  // nothing to attach to, no fault
}

TEST_F(SceneObjectHelpersTest, TriggerShapeSettersSizeAndSelectTheirVolume) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> set;
        bool boxLeft;
    };
    const Case cases[] = {
        {"box", [](GameObject* g) { Wrap::SetTriggerBoxColliderSize(g, 1, 2, 3); }, true},
        {"capsule", [](GameObject* g) { Wrap::SetTriggerCapsuleColliderRadiusHeight(g, 0.5f, 4); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a handler the setters leave the object alone.
        GameObject* plain = Create("Plain");
        // Sizing alone must not create anything: no handler and no collider of either shape.
        c.set(plain);
        EXPECT_EQ(plain->GetComponent<TriggerHandler>(), nullptr);
        EXPECT_EQ(plain->GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(plain->GetComponent<CapsuleCollider>(), nullptr);

        GameObject* go = Create("Zone");
        auto* handler = go->AddComponent<TriggerHandler>();
        c.set(go);
        // Lets the volume that was not selected disappear before the two are looked up.
        Step();
        auto* box = go->GetComponent<BoxCollider>();
        auto* capsule = go->GetComponent<CapsuleCollider>();
        EXPECT_EQ(IsAlive(box), c.boxLeft);
        EXPECT_EQ(IsAlive(capsule), !c.boxLeft);
        EXPECT_EQ(handler->useTriggerType, c.boxLeft ? TriggerHandler::BoxTrigger : TriggerHandler::CapsuleTrigger);
        if (c.boxLeft) {
            ASSERT_NE(box, nullptr);
            // Setting the size also switches the volume on, although the handler creates it
            // disabled and nothing here enables it separately.
            EXPECT_TRUE(box->enabled());
            ExpectNear(box->size(), {1, 2, 3});
        } else {
            ASSERT_NE(capsule, nullptr);
            EXPECT_TRUE(capsule->enabled());
            EXPECT_FLOAT_EQ(capsule->radius(), 0.5f);
            EXPECT_FLOAT_EQ(capsule->height(), 4.0f);
        }
    }
    Wrap::SetTriggerBoxColliderSize(nullptr, 1, 1, 1);
    Wrap::SetTriggerCapsuleColliderRadiusHeight(nullptr, 1, 1);
}

TEST_F(SceneObjectHelpersTest, TriggerEnableSwitchesTheVolumeAndDisablingDropsTheCallbacks) {
    GameObject* go = Create("Zone");
    // The first of these calls adds the handler. Without it the size call below would do nothing
    // and there would be no box to test.
    Wrap::SetOnTriggerEnter(go, [](GameObject*) {});
    Wrap::SetOnTriggerStay(go, [](GameObject*) {});
    Wrap::SetOnTriggerExit(go, [](GameObject*) {});
    Wrap::SetTriggerBoxColliderSize(go, 2, 2, 2);
    Step();
    auto* handler = go->GetComponent<TriggerHandler>();
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);

    // Disabling clears all three callbacks besides switching off the box, so a caller that enables
    // the trigger again has to set them anew.
    Wrap::SetTriggerEnable(go, false);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(handler->onTriggerEnter);
    EXPECT_FALSE(handler->onTriggerStay);
    EXPECT_FALSE(handler->onTriggerExit);

    Wrap::SetOnTriggerEnter(go, [](GameObject*) {});
    // Enabling keeps a callback that was set while the trigger was off.
    Wrap::SetTriggerEnable(go, true);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(handler->onTriggerEnter);

    GameObject* plain = Create("Plain");
    Wrap::SetTriggerEnable(plain, true);
    EXPECT_EQ(plain->GetComponent<TriggerHandler>(), nullptr);
    Wrap::SetTriggerEnable(nullptr, false);
}

}  // namespace
