// Unit: the component of every map actor (hero, enemies, resources, map objects, navigation
// points, villagers, the statue): its actor id, kind, stats, health bar, navigation agent,
// animator, aim point and the behaviour bound when the unit is created. Everything it refers to is
// held as a handle, so a destroyed part reads as none. Main thread.
#pragma once

#include <memory>

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/anim/Animator.h"
#include "host/assets/Template.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class Attribute;
class Behaviour;
class HealthBar;

class Unit : public Host::Behaviour {
public:
    using UnitType = Brask::GameEnum::UnitType;
    using DamageType = Brask::GameEnum::DamageType;

    // The actor id by which tables, tasks, triggers and the map name the unit.
    int ID() const;
    void SetID(int id);
    // The bound behaviour, or null.
    ::Behaviour* Behaviour() const;
    void SetBehaviour(::Behaviour* behaviour);

    // A floating number over the unit: critical for type Crit or `isCrit`, else normal.
    void ShowDamage(float damage, DamageType type, bool isCrit);

    // Set per scene object.
    Host::Ref<Attribute> attribute;
    Host::Ref<HealthBar> healthBar;
    UnitType unitType = UnitType::Player;
    Host::Ref<Host::GameObject> hurtPoint;
    // Found or loaded when the unit is created.
    Host::Ref<Host::NavMeshAgent> agent;
    Host::Ref<Host::Animator> animator;
    int ownerLayers = 0;                               // the object's layer number itself
    std::shared_ptr<Host::Template> damagePerfab;      // "DamageObj"
    std::shared_ptr<Host::Template> critDamagePerfab;  // "CritDamageObj"

protected:
    // Binds the behaviour its kind needs and runs the behaviour's Init.
    void Awake() override;

private:
    static const Host::TypeRegistration reflection_;
    void LoadDamageTemplates();
    void Bind(::Behaviour* behaviour);
    void ShowNormalDamage(float damage);
    Host::GameObject* CopyAtUnit(const Host::Template& prefab);

    int id_ = 0;
    Host::Ref<::Behaviour> behaviour_;
};
