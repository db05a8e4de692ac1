// The hero's weapon and its projectiles: the damage a shot carries, the skill decision, the fan,
// the three flights, the contact rules with the critical roll, and the end of a pooled projectile.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Weapon/Bullet/PenetratingBullet.h"
#include "game/Script/Game/Weapon/Bullet/SkillBullet.h"
#include "game/Script/Game/Weapon/Weapon.h"
#include "game/Script/Game/Weapon/WeaponDamageCalculator.h"
#include "game/tests/MapFixture.h"
#include "host/effects/Random.h"
#include "host/object/Transform.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;

// Reaches the contact handler as the physics step would.
class ProbeBullet : public Bullet {
public:
    using Bullet::OnTriggerEnter;
};

// Builds a world with an event manager, two small data tables, the player and pool managers, and a
// hero holding a weapon with only its plain bullet prefab. Skills are left out, so a test that
// needs them calls StartSkills, and tests that launch a projectile by hand take one from Loose.
class WeaponTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Create("Events")->AddComponent<EventManager>();
        // Skill 1 unlocks at level 1 with value 0, skill 3 at level 2 with value 20, which the
        // damage test sees as a factor of 1.2.
        AddConfigured<Brask::GameData>(world(), "Data", [](Brask::GameData& d) {
            auto effects = std::make_shared<EffectExcelData>();
            // The list starts out empty as an optional, so it has to be created before rows are
            // pushed through it.
            effects->items.emplace();
            for (auto [id, level, value] : {std::tuple{1, 1, 0.0f}, {3, 2, 20.0f}}) {
                EffectExcelItem row;
                row.ID = id;
                row.Unlock_Level = level;
                row.Effect_Value = value;
                effects->items->push_back(row);
            }
            d.SetEffectExcelData(effects);
            auto weapons = std::make_shared<MC_WeaponExcelData>();
            weapons->items.emplace();
            // The row ID is the weapon level. The attacks differ, 10 and 20, so a result shows
            // which level was looked up, and a level such as 9 has no row.
            for (auto [level, attack] : {std::pair{1, 10}, {2, 20}}) {
                MC_WeaponExcelItem row;
                row.ID = level;
                row.Attack = attack;
                weapons->items->push_back(row);
            }
            d.SetMCWeaponExcelData(weapons);
        });
        player = Create("Player")->AddComponent<PlayerManager>();
        pools = Create("Pools")->AddComponent<ObjectPoolManager>();
        hero = Hero();
        // Sides are told apart by these layers: the hero has 1 and the enemies from Target have 2,
        // and a bullet compares its own value with that of the unit it touches.
        hero->Unit()->ownerLayers = 1;
        weapon = hero->gameObject()->AddComponent<Weapon>();
        Host::GameObject* muzzle = CreateChild("Muzzle", hero->gameObject());
        muzzle->transform()->SetLocalPosition({0, 1, 0});
        weapon->firePoint = muzzle->transform();
        weapon->ownerUnit = hero->Unit();
        weapon->bulletPrefab = Projectile("Spear", "Bullet");
    }
    // A template of a projectile with a weightless body and a trigger ball.
    static std::shared_ptr<Host::Template> Projectile(const std::string& name, const std::string& kind) {
        auto t = std::make_shared<Host::Template>(nlohmann::json{
            {"name", name},
            {"components",
             {{{"type", "Host.Rigidbody"}, {"fields", {{"useGravity", false}}}},
              {{"type", "Host.SphereCollider"}, {"fields", {{"isTrigger", true}}}},
              {{"type", kind}}}}});
        t->SetName(name);
        return t;
    }
    // The level is set before the skill manager is created, so the manager finds it when it
    // starts. Level 2 makes skill 3 active, while level 0 leaves skill 1 locked.
    void StartSkills(int statueLevel) {
        player->SetAthenaLevel(statueLevel);
        Create("Skills")->AddComponent<Brask::SkillManager>();
    }
    EnemyBehaviour* Target(Host::Vector3 at, float health = 100) {
        EnemyBehaviour* e = Enemy(at, health);
        e->Unit()->ownerLayers = 2;
        return e;
    }
    // Makes a projectile directly in the world and not through a pool, so its end destroys it. It
    // has no body; tests that launch it add one first.
    ProbeBullet* Loose(int layers, float damage) {
        auto* b = Create("Loose")->AddComponent<ProbeBullet>();
        b->ownerLayers = layers;
        b->damage = damage;
        return b;
    }

    // These are plain pointers to components that belong to the world's objects; SetUp fills them
    // anew for each test.
    PlayerManager* player = nullptr;
    ObjectPoolManager* pools = nullptr;
    PlayerBehaviour* hero = nullptr;
    Weapon* weapon = nullptr;
};

TEST_F(WeaponTest, TheDamageOfEachShotFollowsItsLevelAndTheAttackPowerSkill) {
    StartSkills(2);  // skill 3 active: ×1.2
    player->SetWeaponLv(2);
    Unit* owner = hero->Unit();
    struct Case {
        const char* what;
        float got;
        float want;
    };
    // The type of the second argument picks the overload: an int such as 9 is a weapon level, a
    // float such as 0.8f is a multiplier. A first argument of 0 asks for the table value, while 7
    // comes back unchanged even with the skill active. The skill shot takes the weapon's own
    // level, hence 10 × 1.2 × 1.2 = 14.4, although the player's level is 2.
    const Case cases[] = {
        {"explicit damage unchanged", WeaponDamageCalculator::CalculateDamageWithSkillBonus(7, 1, owner), 7},
        {"normal shot, player level 2", WeaponDamageCalculator::CalculateDamageWithSkillBonus(0, owner), 1.2f * 20},
        {"skill shot, weapon level 1", WeaponDamageCalculator::CalculateDamageWithSkillBonus(0, weapon->level, 1.2f, owner),
         10 * 1.2f * 1.2f},
        {"fan, player level 2", WeaponDamageCalculator::CalculateDamageWithSkillBonus(0, 0.8f, owner), 20 * 1.2f * 0.8f},
        {"no owner: multiplier 1", WeaponDamageCalculator::CalculateDamageWithSkillBonus(0, nullptr), 20},
        {"missing row: 0", WeaponDamageCalculator::CalculateDamageWithSkillBonus(0, 9, owner), 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;

    EnemyBehaviour* target = Target({0, 0, 10});
    weapon->Shoot(target->Unit(), 7);
    ASSERT_NE(weapon->CachedBullet(), nullptr);
    EXPECT_FLOAT_EQ(weapon->CachedBullet()->damage, 7);
    weapon->Shoot(target->Unit(), 0);
    // 24 is the attack of 20 at player level 2 times the 1.2 of skill 3.
    EXPECT_FLOAT_EQ(weapon->CachedBullet()->damage, 24);
    EXPECT_EQ(weapon->CachedBullet()->ownerLayers, 1);
}

TEST_F(WeaponTest, ASkillShotNeedsSkillOneAndComesOnAboutThirtyPercent) {
    weapon->skillBulletPrefab = Projectile("Skill", "SkillBullet");
    weapon->penetratingBulletPrefab = Projectile("Pierce", "PenetratingBullet");
    StartSkills(0);
    // A fixed seed makes the rolls, and so the counts below, the same on each run.
    Host::Random::InitState(11);
    int skill = 0;
    for (int i = 0; i < 200; ++i) skill += weapon->ShouldTriggerSkillAttack();
    EXPECT_EQ(skill, 0);
    Brask::SkillManager::I()->UnlockSkill(1);
    for (int i = 0; i < 1000; ++i) skill += weapon->ShouldTriggerSkillAttack();
    // The count is still 0 from the locked rounds. For 1000 rolls at 30 percent the standard
    // deviation is about 14.5, so a margin of 50 is a little over three of them.
    EXPECT_NEAR(skill, 300, 50);

    EnemyBehaviour* target = Target({0, 0, 10});
    // Fires the skill shot directly, without the roll, so this part doesn't depend on chance.
    weapon->ShootSkill(target->Unit(), 0);
    ASSERT_NE(weapon->CachedSkillBullet(), nullptr);
    EXPECT_EQ(weapon->CachedSkillBullet()->targetUnit.Get(), target->Unit());
    EXPECT_EQ(weapon->CachedSkillBullet()->weapon.Get(), weapon);
}

TEST_F(WeaponTest, TheFanTurnsFromTheBaseDirectionAndFliesAtTheHurtHeightOrOneAndAHalf) {
    weapon->penetratingBulletPrefab = Projectile("Pierce", "PenetratingBullet");
    // A fan of one holds just its first projectile, which shows where the fan begins: 22.5 degrees
    // to the negative side of the base direction.
    weapon->penetratingBulletCount = 1;
    weapon->FirePenetratingBullets({0, 0, 0}, {0, 0, 10}, nullptr);
    auto fan = world().FindObjectsOfType<PenetratingBullet>();
    ASSERT_EQ(fan.size(), 1u);
    // Yaw is measured from +Z, so x comes first in atan2 and the base direction here has yaw 0.
    const float yaw = std::atan2(fan[0]->Direction().x, fan[0]->Direction().z) * 180 / 3.14159265f;
    EXPECT_NEAR(yaw, -22.5f, 1e-3f);
    // With no enemy given there is no hurt height to take, so the flight uses 1.5 even though the
    // start lies at height 0.
    EXPECT_FLOAT_EQ(fan[0]->flightHeight, 1.5f);
    EXPECT_FLOAT_EQ(fan[0]->transform()->position().y, 1.5f);

    // Left in flight, this projectile would be counted with the next five and the search would
    // find six.
    pools->ReleaseObject(fan[0]->gameObject());
    weapon->penetratingBulletCount = 5;
    // Start and target coincide, so there is no base direction. The result must be exactly zero
    // for each projectile, not a NaN from normalising a zero vector.
    weapon->FirePenetratingBullets({0, 0, 10}, {0, 0, 10}, nullptr);  // hit at the enemy itself
    fan = world().FindObjectsOfType<PenetratingBullet>();
    ASSERT_EQ(fan.size(), 5u);
    for (PenetratingBullet* b : fan) EXPECT_EQ(b->Direction(), Host::Vector3::zero());
}

TEST_F(WeaponTest, ContactPassesOwnSideAndDeadEnemiesAndHitsThePlayerWithoutALifeTest) {
    EnemyBehaviour* friendSide = Target({0, 0, 3});  // the bullet's own side
    friendSide->gameObject()->SetTag("Enemy");
    EnemyBehaviour* dead = Target({0, 0, 4}, 0);
    dead->gameObject()->SetTag("Enemy");
    // The hero starts at health 0, so the hit below takes him to -5: a contact with the player
    // doesn't ask whether he is alive, and health isn't held at zero.
    hero->Unit()->attribute->SetHealth(0);
    hero->gameObject()->SetTag("Player");
    Step(1);
    struct Case {
        Host::GameObject* other;
        bool hits;
    };
    const Case cases[] = {{friendSide->gameObject(), false}, {dead->gameObject(), false}, {hero->gameObject(), true}};
    for (const Case& c : cases) {
        // Each case gets a fresh bullet because a hit ends it. Its layer 2 matches the enemies'
        // and differs from the hero's 1.
        ProbeBullet* b = Loose(2, 5);
        const float before = c.other->GetComponent<Unit>()->attribute->Health();
        // The handler is called by hand with a new collider on the other object, so no real
        // overlap is needed.
        b->OnTriggerEnter(c.other->AddComponent<Host::SphereCollider>());
        EXPECT_EQ(b->Ended(), c.hits) << c.other->name();
        EXPECT_FLOAT_EQ(c.other->GetComponent<Unit>()->attribute->Health(), c.hits ? before - 5 : before);
    }
}

TEST_F(WeaponTest, TheCriticalRollUsesTheHerosChance) {
    // The health is far above the 50 × 10 + 50 × 15 = 1250 dealt in total, so the target survives
    // the whole loop.
    EnemyBehaviour* target = Target({0, 0, 3}, 100000);
    Step(1);
    Attribute* stats = target->Unit()->attribute.Get();
    // The chance is in percent. Its two ends make the roll certain, so no seed is needed, and a
    // critical hit deals 1.5 times the damage.
    for (auto [crit, perHit] : {std::pair{0.0f, 10.0f}, {100.0f, 15.0f}}) {
        hero->Unit()->attribute->SetCrit(crit);
        for (int i = 0; i < 50; ++i) {
            const float before = stats->Health();
            Loose(1, 10)->Trigger(target->Unit(), 10);
            EXPECT_FLOAT_EQ(before - stats->Health(), perHit) << "crit " << crit;
        }
    }
    EXPECT_EQ(target->CurrentState(), State::Hit);
}

TEST_F(WeaponTest, TheBallisticLaunchAimsAtTheEndOrFallsBackToTheInitialSpeed) {
    struct Case {
        Host::Vector3 end;
        float speed;
    };
    // At 45 degrees, v² = g·x² / (x − y). The first end gives 9.81 × 100 / 10 = 98.1 and the
    // second 981 / 8 = 122.625. In the third, x − y is −10, so no speed reaches it and the launch
    // uses 1.5 × 20 = 30.
    const Case cases[] = {{{10, 0, 0}, std::sqrt(98.1f)}, {{10, 2, 0}, std::sqrt(122.625f)}, {{10, 20, 0}, 1.5f * 20}};
    for (const Case& c : cases) {
        ProbeBullet* b = Loose(1, 0);
        auto* body = b->gameObject()->AddComponent<Host::Rigidbody>();
        // The factor is 1.5 just for the unreachable end.
        b->LaunchWithPhysics(body, LaunchPhysics{{0, 0, 0}, c.end, 45, c.end.Magnitude(), c.end.y > 2 ? 1.5f : 1, 20});
        EXPECT_NEAR(body->velocity().Magnitude(), c.speed, 1e-3f) << c.end.y;
        EXPECT_NEAR(body->velocity().x, body->velocity().y, 1e-3f);  // 45°
    }
}

TEST_F(WeaponTest, ACurvedShotRisesOverItsMidpointLandsOnTimeAndGoesBackToThePoolWithItsMarker) {
    auto marker = std::make_shared<Host::Template>(nlohmann::json{
        {"name", "Warn"}, {"components", nlohmann::json::array()}, {"children", {{{"name", "CircleWarning2"}, {"components", nlohmann::json::array()}}}}});
    marker->SetName("Warn");
    // Puts the muzzle at the world origin, so the shot covers exactly 10 units and at speed 20
    // takes 0.5 seconds.
    weapon->firePoint->SetPosition({0, 0, 0});
    EnemyBehaviour* target = Target({10, 0, 0});
    weapon->initialVelocity = 20;
    weapon->Shoot(target->Unit(), 5);
    Bullet* shot = weapon->CachedBullet();
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->Flight(), nullptr);
    EXPECT_FLOAT_EQ(shot->Flight()->controlPoint.y, 5);
    // The curve passes halfway to its control point: with both ends at height 0, a quarter of each
    // plus half of 5 gives 2.5.
    EXPECT_FLOAT_EQ(shot->Flight()->PointAt(0.5f).y, 2.5f);
    EXPECT_FLOAT_EQ(shot->Flight()->duration, 0.5f);
    StepSeconds(0.6f);  // lands without contact: no damage, and back in its pool
    EXPECT_FLOAT_EQ(target->Unit()->attribute->Health(), 100);
    // No used items means the instance was given back; it stays in the pool, inactive, for the
    // next shot.
    EXPECT_EQ(pools->PoolOf(weapon->bulletPrefab.get())->CountUsedItems(), 0);
    EXPECT_FALSE(shot->gameObject()->activeSelf());

    // The next shot reuses the same instance, with a landing marker this time.
    shot->skillWaringEffectPerfab = marker;
    weapon->Shoot(target->Unit(), 5);
    EXPECT_EQ(weapon->CachedBullet(), shot);
    EXPECT_EQ(pools->PoolOf(weapon->bulletPrefab.get())->Count(), 1);
    ASSERT_NE(shot->CircleWarning(), nullptr);
    Host::Transform* inner = shot->CircleWarning()->transform()->Find("CircleWarning2");
    ASSERT_NE(inner, nullptr);
    // 0.3 of the 0.5 seconds is 60 percent of the flight, so the inner circle should have grown
    // past half size.
    StepSeconds(0.3f);
    EXPECT_GT(inner->localScale().x, 0.5f);
    StepSeconds(0.3f);
    // The flight is over at 0.6 seconds. The marker has a pool of its own, found by its template,
    // and the shot must let go of it so that a reused bullet doesn't hold an old marker.
    EXPECT_EQ(pools->PoolOf(marker.get())->CountUsedItems(), 0);
    EXPECT_EQ(shot->CircleWarning(), nullptr);
}

TEST_F(WeaponTest, AProjectileMadeByItsFirerIsDestroyedAndEndsAfterItsLifetime) {
    ProbeBullet* b = Loose(1, 0);
    b->gameObject()->AddComponent<Host::Rigidbody>()->SetUseGravity(false);
    b->LaunchHorizontalAcceleration(nullptr, 1);
    // The reference turns null once the object is destroyed, which a raw pointer couldn't show.
    // The checks at 4.9 and 5.1 seconds enclose the end of its life.
    const Host::Ref<ProbeBullet> held = b;
    StepSeconds(4.9f);
    EXPECT_NE(held.Get(), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(WeaponTest, AHorizontalFlightTracksOnlyInItsFirstSecondAndAHalf) {
    Host::GameObject* target = Create("Target");
    target->transform()->SetPosition({0, 0, 20});
    ProbeBullet* b = Loose(1, 0);
    b->gameObject()->AddComponent<Host::Rigidbody>();
    b->LaunchHorizontalAcceleration(target, 1);
    EXPECT_EQ(b->HorizontalFlightDirection(), Host::Vector3(0, 0, 1));
    // Moves the target sideways within the tracking time, so the direction must gain a positive x.
    target->transform()->SetPosition({20, 0, 20});
    StepSeconds(0.5f);
    const Host::Vector3 turned = b->HorizontalFlightDirection();
    EXPECT_GT(turned.x, 0.1f);
    StepSeconds(1.2f);  // past 1.5 s
    const Host::Vector3 late = b->HorizontalFlightDirection();
    // The target jumps far to the other side after tracking has ended at 1.5 seconds; the
    // direction must stay exactly equal, not just close.
    target->transform()->SetPosition({-40, 0, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(b->HorizontalFlightDirection(), late);
    EXPECT_FLOAT_EQ(b->HorizontalCurrentSpeed(), 20);
    // After 2.2 seconds the height is still the 1 passed at launch.
    EXPECT_FLOAT_EQ(b->transform()->position().y, 1);
}

}  // namespace
}  // namespace GameTest
