/*
 * Checks what a unit binds while it is being made, and what damage then does to its health, state,
 * health bar and damage numbers. Units are built through a callback that puts parts on the object
 * first, or from a template, and the binding is checked before a frame has run. The damage tests
 * share one villager with ten health, made afresh in SetUp with its agent and bar on the same
 * object. The first Step matters there: before it damage only lowers the health, after it the same
 * call also drives the bar and the state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/CritDamageText.h"
#include "game/Script/Game/UI/DamageText_Scavenge.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/tests/UnitFixture.h"
#include "host/assets/Template.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/Transform.h"
#include "host/scene/Instantiate.h"

namespace {

using State = Brask::GameEnum::UnitState;
using Type = Unit::UnitType;
using Host::LogType;

// Records what Unit() returns inside Init. If the back reference were set after Init, the pointer
// would stay null and the comparison in the test would fail.
struct ProbeHero : PlayerBehaviour {
    void Init() override { unitAtInit = Unit(); }
    ::Unit* unitAtInit = nullptr;
};

class UnitTest : public GameTest::UnitFixture {};

TEST_F(UnitTest, TheKindDecidesWhatIsBound) {
    // One kind of unit: `parts` puts components on the object before the unit binds (an empty
    // function adds nothing), and the two flags tell whether an attribute and a behaviour must be
    // bound afterwards.
    struct Case {
        Type type;
        std::function<void(Host::GameObject&)> parts;
        bool attribute;
        bool behaviour;
    };
    // Having a component is not enough to have it bound. The NavPoint row carries an NpcBehaviour
    // and must still report no behaviour, while the same component on an Npc is bound.
    const std::vector<Case> cases = {
        {Type::Resource, {}, true, true},  // both added
        {Type::NavPoint, [](Host::GameObject& g) { g.AddComponent<NpcBehaviour>(); }, false, false},
        {Type::Object, {}, false, false},
        {Type::Npc, {}, false, false},  // no villager behaviour: runs without one
        {Type::Npc, [](Host::GameObject& g) { g.AddComponent<NpcBehaviour>(); }, false, true},
        // The statue adds an attribute of its own.
        {Type::Athena, [](Host::GameObject& g) { g.AddComponent<AthenaBehaviour>(); }, true, true},
        {Type::Enemy, [](Host::GameObject& g) { g.AddComponent<EnemyBehaviour>(); }, false, true},
    };
    for (const Case& c : cases) {
        Unit* unit = MakeUnit(c.type, c.parts);
        SCOPED_TRACE(static_cast<int>(c.type));
        // The component on the object and the unit's own reference are checked apart, so an
        // attribute that was added but never bound fails as well.
        EXPECT_EQ(unit->GetComponent<Attribute>() != nullptr, c.attribute);
        EXPECT_EQ(unit->attribute.Get() != nullptr, c.attribute);
        EXPECT_EQ(unit->Behaviour() != nullptr, c.behaviour);
        if (c.behaviour) {
            // The link has to hold in both directions: the behaviour must name this very unit.
            EXPECT_EQ(unit->Behaviour()->Unit(), unit);
        }
    }
    // A resource that has both keeps them.
    Attribute* own = nullptr;
    // Keeps the attribute added by hand, so that the checks can tell it from one added by the
    // binding. The count of 1 rules out a second attribute beside it.
    Unit* rock = MakeUnit(Type::Resource, [&](Host::GameObject& g) { own = AddAttribute(g, 9); });
    EXPECT_EQ(rock->attribute.Get(), own);
    EXPECT_EQ(rock->GetComponents<Attribute>().size(), 1u);
}

TEST_F(UnitTest, InitRunsDuringCreationAfterTheUnitIsSetAndTheAimPointIsFound) {
    ProbeHero* hero = nullptr;
    Unit* unit = MakeUnit(Type::Player, [&](Host::GameObject& g) {
        hero = g.AddComponent<ProbeHero>();
        // Layer and child are set in the callback because the binding reads them as the unit is
        // made. The expected owner value is 8, the layer number itself and not a mask such as 1 <<
        // 8 = 256.
        g.SetLayer(8);
        CreateChild("HurtPoint", &g);
    });
    EXPECT_EQ(hero->unitAtInit, unit);  // before any frame
    EXPECT_EQ(unit->ownerLayers, 8);
    EXPECT_EQ(unit->hurtPoint->name(), "HurtPoint");
    // With no HurtPoint child the aim point is not left null: it falls back to one named "Unit".
    EXPECT_EQ(MakeUnit(Type::Object)->hurtPoint->name(), "Unit");
}

TEST_F(UnitTest, AUnitMadeFromATemplateBindsAsItIsMade) {
    // The template lists only the unit and its attribute. A ResourceBehavicour on the copy
    // therefore shows that the binding ran inside Instantiate, with the unitType field already
    // set, since no Step comes between.
    Host::Template rock(nlohmann::json{{"name", "Rock"},
                                       {"components",
                                        {{{"type", "Unit"}, {"fields", {{"ID", 7}, {"unitType", "Resource"}}}},
                                         {{"type", "Attribute"}, {"fields", {{"health", 30}, {"healthMax", 30}}}}}}});
    Host::GameObject* copy = Host::Instantiate(rock);
    ASSERT_NE(copy, nullptr);
    Unit* unit = copy->GetComponent<Unit>();
    EXPECT_EQ(unit->ID(), 7);
    EXPECT_EQ(unit->attribute->Health(), 30);
    EXPECT_NE(dynamic_cast<ResourceBehavicour*>(unit->Behaviour()), nullptr);
}

class DamageTest : public GameTest::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // Agent and bar are added in the callback so that they sit on the object before the unit
        // binds. The bar is then handed to the unit explicitly.
        villager = MakeVillager(10, [&](Host::GameObject& g) {
            agent = g.AddComponent<Host::NavMeshAgent>();
            bar = g.AddComponent<HealthBar>();
        });
        unit = villager->Unit();
        unit->healthBar = bar;
        // Its own step off, so that only the damage moves its state (a villager starts cowering).
        villager->SetEnabled(false);
    }
    Attribute& attribute() { return *unit->attribute; }
    Unit* unit = nullptr;
    NpcBehaviour* villager = nullptr;
    Host::NavMeshAgent* agent = nullptr;
    HealthBar* bar = nullptr;
};

TEST_F(DamageTest, BeforeTheFirstFrameDamageOnlyLowersHealth) {
    // 10 - 25 = -15: health is not held at zero. Even this deadly amount leaves the state at None
    // and the bar undrawn.
    attribute().TakeDamage(25, nullptr);
    EXPECT_EQ(attribute().Health(), -15);
    EXPECT_EQ(villager->CurrentState(), State::None);
    EXPECT_FALSE(bar->LastHealth().has_value());
}

TEST_F(DamageTest, ExactlyLethalDamageEntersDeadOnceAndLaterHitsOnlyLowerHealth) {
    // Lets the first frame pass; from here on damage reaches the bar and the state.
    Step();
    attribute().TakeDamage(4, unit);
    EXPECT_EQ(attribute().Health(), 6);
    EXPECT_EQ(bar->LastHealth(), 6);
    EXPECT_EQ(villager->CurrentState(), State::None);
    // 6 - 6 = 0 already counts as dead, so the limit is zero and not the first value below it.
    attribute().TakeDamage(6, nullptr);
    EXPECT_EQ(attribute().Health(), 0);
    EXPECT_EQ(villager->CurrentState(), State::Dead);
    EXPECT_FALSE(agent->enabled());  // the villager's death handler
    // Switched on again as a marker: a second run of the death handler would switch it off.
    agent->SetEnabled(true);
    attribute().TakeDamage(5, nullptr);
    EXPECT_EQ(attribute().Health(), -5);
    EXPECT_EQ(bar->LastHealth(), -5);  // the bar redraws again
    EXPECT_TRUE(agent->enabled());     // the handler does not run again
    // ReLife refills the health only. The state stays Dead and the bar keeps its last drawn value,
    // -5.
    attribute().ReLife();
    EXPECT_EQ(attribute().Health(), 10);
    EXPECT_EQ(villager->CurrentState(), State::Dead);
    EXPECT_EQ(bar->LastHealth(), -5);
}

TEST_F(DamageTest, TheCriticalChanceStaysWithinPercent) {
    // Values outside 0 to 100 are brought to the nearer end, both ends included. The first pair
    // spells out its type because the bare braces after it give the compiler nothing to deduce
    // from.
    for (auto [in, out] : {std::pair{150.0f, 100.0f}, {-5.0f, 0.0f}, {42.5f, 42.5f}, {100.0f, 100.0f}}) {
        attribute().SetCrit(in);
        EXPECT_EQ(attribute().Crit(), out) << in;
    }
}

TEST_F(DamageTest, DeathOnDamageBypassesTheHerosSwingGuard) {
    PlayerBehaviour* hero = nullptr;
    Unit* heroUnit = MakeUnit(Type::Player, [&](Host::GameObject& g) {
        AddAttribute(g, 3);
        hero = g.AddComponent<PlayerBehaviour>();
    });
    Step();
    // The flag goes on before Collect, and Collect is still accepted. The guard refuses leaving
    // the swing, not entering it.
    hero->SetIsInCollectionAnimation(true);
    hero->ChangeState(State::Collect);
    hero->ChangeState(State::Idle);
    EXPECT_EQ(hero->CurrentState(), State::Collect);
    EXPECT_TRUE(logs().Contains("[状态切换] 采集动画期间阻止状态切换: Collect -> Idle"));
    // 3 - 3 = 0 kills the hero, and the state changes although the collection flag is still set.
    heroUnit->attribute->TakeDamage(3, nullptr);
    EXPECT_EQ(hero->CurrentState(), State::Dead);
    // The cast makes the call resolve on Behaviour instead of PlayerBehaviour. Dead does not hold
    // the hero either: the base change takes it back to Idle.
    static_cast<Behaviour&>(*hero).ChangeState(State::Idle);  // the base change has no guard
    EXPECT_EQ(hero->CurrentState(), State::Idle);
}

// A damage number's template: `component` (none: no number component) bound to a child text.
std::shared_ptr<Host::Template> TextTemplate(const std::string& name, const char* component) {
    // Made an array explicitly, so that a template without a component gets an empty list and not
    // a JSON null.
    nlohmann::json components = nlohmann::json::array();
    // The field name has to match the component that declares it. The null check comes first
    // because a std::string cannot be built from a null pointer.
    const char* field = component && std::string(component) == "CritDamageText" ? "critDamageText" : "damageText";
    if (component)
        components.push_back({{"type", component}, {"fields", {{field, {{"ref", "label"}, {"component", 0}}}}}});
    nlohmann::json label = {{"id", "label"}, {"name", "Label"}, {"components", {{{"type", "Host.Text"}}}}};
    auto t = std::make_shared<Host::Template>(
        nlohmann::json{{"name", name}, {"components", components}, {"children", nlohmann::json::array({label})}});
    t->SetName(name);
    return t;
}

TEST_F(DamageTest, DamageNumbersFallBackToNormalAndGoAfterTheirTime) {
    // The height of 2 shows the number's own offset later: its start is expected at 2.8, which is
    // 0.8 above the unit.
    unit->transform()->SetPosition({1, 2, 3});
    unit->damagePerfab = TextTemplate("Dmg", "DamageText_Scavenge");
    unit->critDamagePerfab = TextTemplate("Crit", "CritDamageText");
    // Both lambdas search the world again at each call, so the counts follow numbers that appear
    // and expire.
    auto normals = [&] { return world().FindObjectsOfType<DamageText_Scavenge>(); };
    auto crits = [&] { return world().FindObjectsOfType<CritDamageText>(); };

    // 12.5 shows as 12 and, below, 13.5 as 14. Together they pin rounding to the even neighbour;
    // rounding halves up would give 13 here.
    unit->ShowDamage(12.5f, Unit::DamageType::Crit, false);
    ASSERT_EQ(crits().size(), 1u);
    EXPECT_EQ(crits()[0]->Shown(), "LETHAL\n12");
    // Made at the unit; the number starts its height offset above it (no camera: no offset toward one).
    EXPECT_EQ(crits()[0]->InitialPosition(), Host::Vector3(1, 2.8f, 3));
    EXPECT_TRUE(normals().empty());
    unit->ShowDamage(13.5f, Unit::DamageType::Normal, false);
    ASSERT_EQ(normals().size(), 1u);
    EXPECT_EQ(normals()[0]->Shown(), "-14");  // half to even
    Step(9);                                  // 0.9 s
    EXPECT_EQ(normals().size(), 1u);
    // Eleven steps have passed, 1.1 s: the normal number is gone while the critical one, made at
    // the same moment, lives on. It is gone after 1.6 s.
    Step(2);
    EXPECT_TRUE(normals().empty());
    EXPECT_EQ(crits().size(), 1u);
    Step(5);
    EXPECT_TRUE(crits().empty());

    // A critical template without its text: a normal number and the warning; the copy goes.
    unit->critDamagePerfab = TextTemplate("Crit", nullptr);
    // The type is Normal but the flag is true, and the critical template is still tried, as the
    // warning shows. Either of the two makes a hit critical.
    unit->ShowDamage(7, Unit::DamageType::Normal, true);
    EXPECT_TRUE(logs().Contains("CritDamageText组件未找到，使用普通伤害显示", LogType::Warning));
    EXPECT_EQ(normals().size(), 1u);
    // The rejected copy is gone only after a frame, so the search by name waits for one step.
    Step();
    EXPECT_EQ(world().Find("Crit(Clone)"), nullptr);
    EXPECT_EQ(world().Find("Crit"), nullptr);

    unit->critDamagePerfab = nullptr;
    unit->ShowDamage(7, Unit::DamageType::Crit, false);
    EXPECT_TRUE(logs().Contains("暴击伤害预制体未设置，使用普通伤害显示", LogType::Warning));
    EXPECT_EQ(normals().size(), 2u);
    // Without a normal template there is nothing left to fall back to: no number appears and the
    // count stays at 2.
    unit->damagePerfab = nullptr;
    unit->ShowDamage(7, Unit::DamageType::Normal, false);
    EXPECT_EQ(normals().size(), 2u);
}

}  // namespace
