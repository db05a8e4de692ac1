/*
 * Checks casts, overlap queries and closest points against a small fixed yard, and colliders
 * loaded from a scene file. SetUp builds the yard anew for each test, so a test may disable or
 * change its objects freely. Expected values follow from the yard's measures, so moving or
 * resizing an object there means reworking the tables. No test advances the host: queries have to
 * see objects as they were just placed, without a physics step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/physics/tests/PhysicsFixture.h"
#include "host/scene/SceneManager.h"
#include "host/testing/ContentFixture.h"

namespace {

using namespace Host;
using Names = std::vector<std::string>;
using PhysicsTest::ExpectNear;

// A small yard: a 20 m ground slab with its top at y = 0, a ball ahead (+z), a post (capsule) to
// the right (+x) and a wall behind (-z) on the "Water" layer, turned so that it runs along z.
class QueryTest : public Testing::ContentFixture {
public:
    // GoogleTest calls just this override, so the base set-up has to be called by hand. The
    // creation order matters too: OverlapSphere is expected to list Ground, Ball, Post, Wall in
    // that order.
    void SetUp() override {
        ContentFixture::SetUp();
        GameObject* ground = Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* ball = Create("Ball");
        ball->transform()->SetPosition({0, 1, 5});
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        GameObject* post = Create("Post");
        post->transform()->SetPosition({3, 1, 0});
        auto* capsule = post->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);  // from y = 0 to y = 2
        GameObject* wall = Create("Wall");
        wall->SetLayer(Layers::NameToLayer("Water"));
        wall->transform()->SetPosition({0, 1, -5});
        // Turning the wall tells apart code that honours rotation from code that ignores it:
        // unturned, it would cover x from -2 to 2 and z from -5.5 to -4.5.
        wall->transform()->SetEulerAngles({0, 90, 0});
        wall->AddComponent<BoxCollider>()->SetSize({4, 1, 1});  // 4 m along world z: -7 to -3
    }
};

// Keeps the order of the query's result, so comparing the names also compares the order.
Names NamesOf(const std::vector<Collider*>& cs) {
    Names out;
    for (Collider* c : cs) out.push_back(c->name());
    return out;
}

// The point lies on the surface that was hit, while the distance is how far the cast's centre
// travelled. The two agree for a ray but not for a swept sphere.
struct Expected {
    std::string name;
    Vector3 point, normal;
    float distance;
};

// A ray and a swept sphere share one table. The direction need not have unit length: (0, -3, 0)
// from y = 10 still gives a distance of 10 m. The sphere of radius 0.25 sent at the ball stops at
// 4.5 - 0.25 = 4.25, with the contact point at z = 4.5.
TEST_F(QueryTest, RayAndSphereCasts) {
    const int water = Layers::GetMask({"Water"});
    // Spheres of radius 0.2 and 0.5 touch when their centres are 0.7 apart. With 0.6 of that
    // sideways, sqrt(0.49 - 0.36) = 0.361 remains along z, so the swept centre stops at z = 4.639.
    // The cast starts at z = 0, which makes this the distance as well.
    const float grazeZ = 5.0f - std::sqrt(0.7f * 0.7f - 0.6f * 0.6f);
    // The dropped sphere's centre passes 0.2 outside the ground's edge at x = 10. It meets the
    // edge when it is sqrt(0.25 - 0.04) = 0.458 above it, after 5 - 0.458 = 4.542 m. Treating the
    // slab as a box grown by the radius would stop it at 4.5.
    const float edgeY = std::sqrt(0.5f * 0.5f - 0.2f * 0.2f);
    struct Case {
        const char* what;
        Vector3 origin;
        float radius;  // 0: a ray
        Vector3 direction;
        float maxDistance;
        int mask;
        // Without a value the cast must find nothing.
        std::optional<Expected> hit;
    };
    const Case cases[] = {
        {"down onto the ground",
         {1, 10, 1},
         0,
         {0, -3, 0},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Ground", {1, 0, 1}, {0, 1, 0}, 10}},
        {"ahead onto the ball",
         {0, 1, 0},
         0,
         {0, 0, 1},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Ball", {0, 1, 4.5f}, {0, 0, -1}, 4.5f}},
        {"ahead, too short", {0, 1, 0}, 0, {0, 0, 1}, 4.4f, Physics::DefaultRaycastLayers, std::nullopt},
        {"right onto the post's side",
         {0, 1.2f, 0},
         0,
         {1, 0, 0},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Post", {2.5f, 1.2f, 0}, {-1, 0, 0}, 2.5f}},
        {"down onto the post's round top",
         {3, 5, 0},
         0,
         {0, -1, 0},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Post", {3, 2, 0}, {0, 1, 0}, 3}},
        {"back onto the turned wall",
         {0, 1, 0},
         0,
         {0, 0, -1},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Wall", {0, 1, -3}, {0, 0, 1}, 3}},
        {"back, the wall's layer left out", {0, 1, 0}, 0, {0, 0, -1}, 1000, ~water, std::nullopt},
        {"from inside the ball: passes out of it",
         {0, 1, 5},
         0,
         {0, 0, 1},
         1000,
         Physics::DefaultRaycastLayers,
         std::nullopt},
        {"a zero direction finds nothing", {0, 1, 0}, 0, {0, 0, 0}, 1000, Physics::DefaultRaycastLayers, std::nullopt},
        {"a ball swept ahead",
         {0, 1, 0},
         0.25f,
         {0, 0, 1},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Ball", {0, 1, 4.5f}, {0, 0, -1}, 4.25f}},
        {"a ball swept past the ball's side grazes it",
         {0.6f, 1, 0},
         0.2f,
         {0, 0, 1},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Ball", Vector3(0.6f, 1, grazeZ) - Vector3(0.6f, 0, grazeZ - 5) / 0.7f * 0.2f,
                  Vector3(0.6f, 0, grazeZ - 5) / 0.7f, grazeZ}},
        {"a ball dropped beside the ground's edge meets the edge",
         {10.2f, 5, 0},
         0.5f,
         {0, -1, 0},
         1000,
         Physics::DefaultRaycastLayers,
         Expected{"Ground", {10, 0, 0}, Vector3(0.2f, edgeY, 0) / 0.5f, 5 - edgeY}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = c.radius > 0
                               ? Physics::SphereCast(c.origin, c.radius, c.direction, hit, c.maxDistance, c.mask)
                               : Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        // ASSERT rather than EXPECT, because the lines below read both the hit and the expected
        // values, which exist only when the two sides agree on a hit.
        ASSERT_EQ(found, c.hit.has_value()) << c.what << (found ? " hit " + hit.collider->name() : "");
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.hit->name) << c.what;
        ExpectNear(hit.point, c.hit->point, 1e-3f, c.what);
        ExpectNear(hit.normal, c.hit->normal, 1e-3f, c.what);
        EXPECT_NEAR(hit.distance, c.hit->distance, 1e-3f) << c.what;
    }
}

// The ray starts behind the wall at z = -10: the wall's near end at -7 is 3 m away and the ball's
// front at 4.5 is 14.5 m away. The wall was created after the ball, so creation order would fail
// here.
TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = Physics::RaycastAll({0, 1, -10}, {0, 0, 1});
    Names names;
    for (const auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (Names{"Wall", "Ball"}));
    EXPECT_NEAR(hits[0].distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 14.5f, 1e-4f);
}

TEST_F(QueryTest, OverlapSphere) {
    struct Case {
        Vector3 center;
        float radius;
        int mask;
        Names expected;
    };
    const Case cases[] = {
        {{0, 1, 4}, 0.45f, Physics::AllLayers, {}},
        {{0, 1, 4}, 0.55f, Physics::AllLayers, {"Ball"}},
        {{0, 0.3f, 0}, 0.5f, Physics::AllLayers, {"Ground"}},
        {{3, 2.3f, 0}, 0.25f, Physics::AllLayers, {}},
        {{3, 2.3f, 0}, 0.35f, Physics::AllLayers, {"Post"}},
        {{0, 1, 0}, 10.0f, Physics::AllLayers, {"Ground", "Ball", "Post", "Wall"}},
        {{0, 1, 0}, 10.0f, Layers::GetMask({"Water"}), {"Wall"}},
        {{1.2f, 1, -5}, 0.25f, Physics::AllLayers, {}},  // beside the turned wall, not in its length
        {{0, 1, -6.8f}, 0.25f, Physics::AllLayers, {"Wall"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesOf(Physics::OverlapSphere(c.center, c.radius, c.mask)), c.expected)
            << c.center.x << "," << c.center.y << "," << c.center.z << " r " << c.radius;

    // Disabled colliders and inactive objects are not there.
    world().Find("Ball")->GetComponent<SphereCollider>()->SetEnabled(false);
    // One collider is switched off by its own flag and the other through its object; the query has
    // to leave out both at once, with no step in between.
    world().Find("Post")->SetActive(false);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 1, 0}, 10.0f)), (Names{"Ground", "Wall"}));
}

// The wall rows depend on its turn: from x = 5 the nearest face is at x = 0.5, and from z = -20
// the nearest end is at z = -7.
TEST_F(QueryTest, ClosestPoint) {
    auto* ball = world().Find("Ball")->GetComponent<Collider>();
    auto* post = world().Find("Post")->GetComponent<Collider>();
    auto* wall = world().Find("Wall")->GetComponent<Collider>();
    struct Case {
        Collider* collider;
        Vector3 from, expected;
    };
    const Case cases[] = {
        {ball, {0, 1, 0}, {0, 1, 4.5f}},   {ball, {0, 1.1f, 5}, {0, 1.1f, 5}},  // inside: the point itself
        {post, {0, 1, 0}, {2.5f, 1, 0}},   {post, {3, 9, 0}, {3, 2, 0}},
        {wall, {5, 1, -6}, {0.5f, 1, -6}}, {wall, {0, 1, -20}, {0, 1, -7}},
    };
    for (const Case& c : cases) ExpectNear(c.collider->ClosestPoint(c.from), c.expected, 1e-3f, c.collider->name());
}

// Covers loading by component type, with and without the "Host." prefix, a disabled component, and
// several colliders on one object. The values differ from one field to the next, so a mixed-up
// field would show.
TEST_F(QueryTest, SceneFilesHoldColliders) {
    WriteContent("Scenes/Zone.json", R"({"objects": [
      {"name": "Gate", "transform": {"position": [0, 0, 30]},
       "components": [{"type": "Host.BoxCollider", "fields": {"size": [2, 4, 6], "center": [0, 2, 0], "isTrigger": true}},
                      {"type": "SphereCollider", "enabled": false, "fields": {"radius": 3}},
                      {"type": "Host.CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": 2}},
                      {"type": "Host.Rigidbody", "fields": {"mass": 4, "useGravity": false, "isKinematic": true}}]}]})");
    SceneManager::RegisterFile("Zone", "Scenes/Zone.json");
    ASSERT_TRUE(SceneManager::LoadScene("Zone"));
    GameObject* gate = world().Find("Gate");
    ASSERT_NE(gate, nullptr);
    auto* box = gate->GetComponent<BoxCollider>();
    auto* sphere = gate->GetComponent<SphereCollider>();
    auto* capsule = gate->GetComponent<CapsuleCollider>();
    auto* body = gate->GetComponent<Rigidbody>();
    ASSERT_TRUE(box && sphere && capsule && body);
    EXPECT_EQ(box->size(), Vector3(2, 4, 6));
    EXPECT_EQ(box->center(), Vector3(0, 2, 0));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FALSE(sphere->enabled());
    EXPECT_EQ(sphere->radius(), 3.0f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_EQ(capsule->height(), 3.0f);
    EXPECT_EQ(body->mass(), 4.0f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    // The loaded box stands where its centre puts it.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 3.9f, 30}, 0.05f)), Names{"Gate"});
    // A field or type the loader complains about would leave a warning, even if the values above
    // came out right.
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());
}

}  // namespace
