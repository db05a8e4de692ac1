// The units' test fixture: builds a unit of a kind on an inactive object, lets the test add and
// fill parts, then activates it so the unit binds as a scene file's would. An animator with the
// parameters and the two layers the unit states drive.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorController.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"

namespace GameTest {

class UnitFixture : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.1f> {
protected:
    // A unit of `type` whose object gets what `parts` adds before it is activated.
    Unit* MakeUnit(Unit::UnitType type, const std::function<void(Host::GameObject&)>& parts = {},
                   const std::string& name = "Unit") {
        Host::GameObject* g = Create(name);
        g->SetActive(false);
        if (parts) parts(*g);
        Unit* unit = g->AddComponent<Unit>();
        unit->unitType = type;
        unit->attribute = g->GetComponent<Attribute>();
        g->SetActive(true);
        return unit;
    }
    // A villager unit with an attribute of `health`; `more` adds further parts first.
    NpcBehaviour* MakeVillager(float health, const std::function<void(Host::GameObject&)>& more = {}) {
        NpcBehaviour* villager = nullptr;
        MakeUnit(Unit::UnitType::Npc, [&](Host::GameObject& g) {
            AddAttribute(g, health);
            villager = g.AddComponent<NpcBehaviour>();
            if (more) more(g);
        });
        return villager;
    }
    // Parts: an attribute with this health (also the maximum).
    static Attribute* AddAttribute(Host::GameObject& g, float health) {
        auto* a = g.AddComponent<Attribute>();
        a->SetHealth(health);
        a->SetHealthMax(health);
        return a;
    }
    static Host::Animator* AddAnimator(Host::GameObject& g) {
        auto controller = std::make_shared<Host::AnimatorController>();
        using T = Host::AnimatorControllerParameterType;
        controller->parameters = {{.name = "MoveSpeed", .type = T::Float},
                                  {.name = "Attack", .type = T::Bool},
                                  {.name = "Collect", .type = T::Int},
                                  {.name = "BeAttack", .type = T::Bool},
                                  {.name = "Pray", .type = T::Bool},
                                  {.name = "IsDefending", .type = T::Bool}};
        for (const char* layer : {"Base", "Upper"}) {
            Host::AnimatorControllerLayer l;
            l.name = layer;
            l.defaultWeight = controller->layers.empty() ? 1.0f : 0.0f;
            Host::AnimatorState still;
            still.name = "Still";
            l.states.push_back(still);
            controller->layers.push_back(l);
        }
        auto* animator = g.AddComponent<Host::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        return animator;
    }
};

}  // namespace GameTest
