// Behaviour: the base of the unit behaviours (hero, enemies, villagers, statue, resources). Holds
// the action slot (what the unit does; its state runs every frame) and the base slot (standing or
// moving; never run per frame), each a UnitState value with the state object made for it. Also
// the nearest-enemy search and sounds at the unit's position. Main thread.
//
// ChangeState and ChangeBaseState are deliberately not virtual: the hero and the enemies declare
// their own of the same names, which apply only when called on those classes; a call through a
// plain Behaviour reaches these (the damage path's Dead relies on it).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/IHitable.h"
#include "game/Script/Qor/MiniGames/Public/Script/FSM/StateBase.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class EnemyBehaviour;
class Unit;

class Behaviour : public Host::Behaviour, public IHitable {
public:
    using UnitState = Brask::GameEnum::UnitState;

    ~Behaviour() override;

    // A change to the value the slot holds does nothing; otherwise the old state exits and the
    // new one (made by the state factory; a stateless one is kept by the slot and serves its later
    // entries) enters with no previous state and no arguments.
    void ChangeState(UnitState state);
    void ChangeBaseState(UnitState state);
    UnitState CurrentState() const { return currentState; }
    MiniGame::Common::StateBase* FSMCurrentState() const { return fsmCurrentState.get(); }
    UnitState CurrentBaseState() const { return currentBaseState; }
    MiniGame::Common::StateBase* FSMCurrentBaseState() const { return fsmCurrentBaseState.get(); }

    ::Unit* Unit() const;
    void SetUnit(::Unit* unit);
    Behaviour* CurrentTarget() const { return currentTarget.Get(); }
    void SetCurrentTarget(Behaviour* target) { currentTarget = target; }

    // True while the unit's health is above 0.
    bool IsLife() const;
    bool IsDie() const { return isDie; }
    void SetIsDie(bool v) { isDie = v; }
    bool IsActive() const final { return isActive; }
    void SetIsActive(bool v) { isActive = v; }
    bool IsMutlipleObjectsHitRestricted() const final { return isMutlipleObjectsHitRestricted; }
    void SetIsMutlipleObjectsHitRestricted(bool v) { isMutlipleObjectsHitRestricted = v; }

    // The nearest hittable, active, living candidate strictly nearer than `attackDistance`; the
    // map's enemies in range when `candidates` is null (none without a map). Null when there is none.
    EnemyBehaviour* GetNearestEnemy(float attackDistance,
                                    const std::vector<Host::Ref<EnemyBehaviour>>* candidates = nullptr);

    void PlaySoundEffect(std::string_view clip);
    // Silent for an empty name or without a sound manager; the distances default to the fields.
    void PlaySoundEffectWithDistance(std::string_view clip, std::optional<float> maxDistance = std::nullopt,
                                     std::optional<float> fullVolumeDistance = std::nullopt);

    // Run by the unit when it is created, after SetUnit.
    virtual void Init();
    virtual bool IsHittable(::Unit* caster) override;

    // Set per scene object.
    std::string dialogTextKey = "Farmer_Rescue_Talk01";
    float soundMaxDistance = 15;        // metres
    float soundFullVolumeDistance = 6;  // metres

protected:
    void Awake() override;
    // The action slot's state, with the frame time.
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    // One slot's stateless state objects by value, kept once made so that a unit going back and
    // forth between its states makes no new ones.
    using KeptStates =
        std::array<std::shared_ptr<MiniGame::Common::StateBase>, static_cast<std::size_t>(UnitState::AthenaDefend) + 1>;

    // A state stays alive while its own OnEnter or OnExit runs, even when it changes its slot.
    void Change(UnitState& value, std::shared_ptr<MiniGame::Common::StateBase>& object, KeptStates& kept,
                UnitState next);
    // The object for `state` in a slot: its kept one when nothing else holds that, else a new one
    // from the state factory (always new for a state with per-entry data or while a patch is loaded).
    std::shared_ptr<MiniGame::Common::StateBase> StateFor(KeptStates& kept, UnitState state);

    UnitState currentState = UnitState::None;
    std::shared_ptr<MiniGame::Common::StateBase> fsmCurrentState;
    UnitState currentBaseState = UnitState::None;
    std::shared_ptr<MiniGame::Common::StateBase> fsmCurrentBaseState;
    KeptStates keptStates, keptBaseStates;
    Host::Ref<::Unit> unit;
    Host::Ref<Behaviour> currentTarget;
    bool isActive = false;
    bool isDie = false;
    bool isMutlipleObjectsHitRestricted = false;
};
