// The projectile kinds: the piercing shot that damages each unit once and flies on, the skill shot
// that flies through sensor volumes and fans out the weapon's piercing shots from a unit it hits,
// and the arrow whose hit only lowers health. Each goes back to its pool at its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Weapon/Bullet/Arrow.h"
#include "game/Script/Game/Weapon/Bullet/PenetratingBullet.h"
#include "game/Script/Game/Weapon/Bullet/SkillBullet.h"
#include "game/Script/Game/Weapon/Weapon.h"
#include "game/tests/MapFixture.h"
#include "host/object/Transform.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;

// Reaches a kind's contact handler as the physics step would.
template <typename B>
struct Contact : B {
    static void Enter(B* b, Host::Collider* c) { (b->*&Contact::OnTriggerEnter)(c); }
};

class ProjectileKindsTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        pools = Create("Pools")->AddComponent<ObjectPoolManager>();
        effect = Template("Spark", nlohmann::json::array());
    }
    static std::shared_ptr<Host::Template> Template(const std::string& name, nlohmann::json components) {
        auto t = std::make_shared<Host::Template>(nlohmann::json{{"name", name}, {"components", components}});
        t->SetName(name);
        return t;
    }
    static std::shared_ptr<Host::Template> Projectile(const std::string& name, const std::string& kind) {
        return Template(name, {{{"type", "Host.Rigidbody"}, {"fields", {{"useGravity", false}}}},
                               {{"type", "Host.SphereCollider"}, {"fields", {{"isTrigger", true}}}},
                               {{"type", kind}}});
    }
    template <typename B>
    B* Spawn(const std::shared_ptr<Host::Template>& prefab, int layers, float damage) {
        B* b = pools->SpawnObject(prefab.get(), {}, Host::Quaternion::identity())->GetComponent<B>();
        b->ownerLayers = layers;
        b->damage = damage;
        b->hitEffectPrefab = effect;
        return b;
    }
    // An enemy of side 2 with a body the contact handler is given.
    Host::Collider* Body(EnemyBehaviour* e) {
        e->Unit()->ownerLayers = 2;
        e->gameObject()->SetTag("Enemy");
        return e->gameObject()->AddComponent<Host::SphereCollider>();
    }
    Host::Collider* Named(const std::string& name, const std::string& tag) {
        Host::GameObject* g = Create(name);
        g->SetTag(tag);
        return g->AddComponent<Host::SphereCollider>();
    }
    int Used(const std::shared_ptr<Host::Template>& t) { return pools->PoolOf(t.get())->CountUsedItems(); }

    ObjectPoolManager* pools = nullptr;
    std::shared_ptr<Host::Template> effect;
};

TEST_F(ProjectileKindsTest, APiercingShotDamagesEachUnitOnceFliesThroughTheGroundAndReturnsAfterItsLifetime) {
    auto prefab = Projectile("Pierce", "PenetratingBullet");
    auto* shot = Spawn<PenetratingBullet>(prefab, 1, 10);
    shot->lifetime = 3;
    shot->StartStraightFlight({0, 0, 2}, 10);
    EXPECT_EQ(shot->Direction(), Host::Vector3(0, 0, 1));
    EnemyBehaviour* enemies[] = {Enemy({0, 0, 2}, 100), Enemy({0, 0, 4}, 100), Enemy({0, 0, 6}, 100)};
    for (EnemyBehaviour* e : enemies) Contact<PenetratingBullet>::Enter(shot, Body(e));
    Contact<PenetratingBullet>::Enter(shot, enemies[0]->GetComponent<Host::SphereCollider>());  // again
    Contact<PenetratingBullet>::Enter(shot, Named("Floor", "Ground"));
    for (EnemyBehaviour* e : enemies) {
        EXPECT_FLOAT_EQ(e->Unit()->attribute->Health(), 90);
        EXPECT_EQ(e->CurrentState(), State::Hit);
    }
    EXPECT_TRUE(shot->IsFlying());
    EXPECT_EQ(Used(effect), 4);  // three units and the ground

    StepSeconds(2.8f);
    EXPECT_EQ(Used(prefab), 1);
    EXPECT_FLOAT_EQ(shot->transform()->position().y, 1.5f);
    StepSeconds(0.4f);
    EXPECT_EQ(Used(prefab), 0);
    EXPECT_FALSE(shot->IsFlying());
}

TEST_F(ProjectileKindsTest, ASkillShotFliesThroughSensorsAndFansOutOnlyFromAUnitItHits) {
    PlayerBehaviour* hero = Hero();
    hero->Unit()->ownerLayers = 1;
    auto* weapon = hero->gameObject()->AddComponent<Weapon>();
    weapon->ownerUnit = hero->Unit();
    weapon->penetratingBulletPrefab = Projectile("Pierce", "PenetratingBullet");
    auto prefab = Projectile("Skill", "SkillBullet");
    EnemyBehaviour* target = Enemy({0, 0, 5}, 100);
    Host::Collider* body = Body(target);

    auto* shot = Spawn<SkillBullet>(prefab, 1, 20);
    shot->SetShooter(target->Unit(), weapon);
    // Sensor volumes of units of the other side.
    for (const char* sensor : {"AttackRange", "PlayerTrigger", "EnemyDetector"}) {
        EnemyBehaviour* holder = Enemy({0, 0, 3}, 100, sensor);
        Contact<SkillBullet>::Enter(shot, Body(holder));
        EXPECT_FLOAT_EQ(holder->Unit()->attribute->Health(), 100) << sensor;
    }
    EXPECT_FALSE(shot->Ended());
    Contact<SkillBullet>::Enter(shot, body);
    EXPECT_FLOAT_EQ(target->Unit()->attribute->Health(), 80);
    EXPECT_EQ(target->CurrentState(), State::Hit);
    EXPECT_EQ(Used(weapon->penetratingBulletPrefab), 5);
    EXPECT_TRUE(shot->Ended());
    EXPECT_EQ(Used(prefab), 0);  // back in its pool
    EXPECT_EQ(shot->weapon.Get(), nullptr);

    auto* again = Spawn<SkillBullet>(prefab, 1, 20);
    EXPECT_EQ(again, shot);
    again->SetShooter(target->Unit(), weapon);
    Contact<SkillBullet>::Enter(again, Named("Floor", "Ground"));
    EXPECT_TRUE(again->Ended());
    EXPECT_EQ(Used(weapon->penetratingBulletPrefab), 5);  // no new fan
    EXPECT_FLOAT_EQ(target->Unit()->attribute->Health(), 80);
}

TEST_F(ProjectileKindsTest, AnArrowOnlyLowersHealthUnlessItKillsAndReturnsToItsPoolAfterItsDelay) {
    auto prefab = Projectile("Arrow", "Arrow");
    EnemyBehaviour* target = Enemy({0, 0, 5}, 15);
    Host::Collider* body = Body(target);
    // Mid-swing, where the enemy's own hit reaction leaves the state alone too.
    target->ChangeState(State::Attack);
    auto* arrow = Spawn<Arrow>(prefab, 1, 10);
    arrow->transform()->SetPosition({0, 1, 4});
    Contact<Arrow>::Enter(arrow, body);
    EXPECT_FLOAT_EQ(target->Unit()->attribute->Health(), 5);
    EXPECT_EQ(target->CurrentState(), State::Attack);
    EXPECT_EQ(Used(prefab), 0);
    EXPECT_EQ(arrow->transform()->position(), Host::Vector3::zero());

    StepSeconds(0.3f);
    auto* second = Spawn<Arrow>(prefab, 1, 10);
    Contact<Arrow>::Enter(second, body);
    EXPECT_EQ(target->CurrentState(), State::Dead);

    auto* idle = Spawn<Arrow>(prefab, 1, 10);
    StepSeconds(4.9f);
    EXPECT_EQ(Used(prefab), 1);
    StepSeconds(0.3f);
    EXPECT_EQ(Used(prefab), 0);
    EXPECT_FALSE(idle->gameObject()->activeSelf());
}

// A pooled projectile taken again starts its lifetime anew, also when it is not launched (an arrow
// reused without a launch would otherwise end at once on the time of its earlier flight).
TEST_F(ProjectileKindsTest, AReusedProjectileStartsItsLifetimeAnew) {
    auto prefab = Projectile("Arrow", "Arrow");
    auto* first = Spawn<Arrow>(prefab, 1, 10);
    StepSeconds(3);
    pools->ReleaseObject(first->gameObject());
    auto* again = Spawn<Arrow>(prefab, 1, 10);
    ASSERT_EQ(again, first);  // the same instance, from the pool
    StepSeconds(4.8f);
    EXPECT_EQ(Used(prefab), 1);
    StepSeconds(0.4f);
    EXPECT_EQ(Used(prefab), 0);
}

}  // namespace
}  // namespace GameTest
