// Brask::SkillManager: the statue's skills for the hero. One state per skill id of the Effect table
// (locked, unlocked, active), saved under "SkillState_<id>"; whenever the statue level is known
// anew, every skill the level reaches is unlocked (its effect made) and applied to the hero's unit
// at once. Reached through Brask::SkillManager::I(). Main thread.
#pragma once

#include <map>
#include <unordered_map>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/ISkillEffect.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class EventData;
class SkillEffectBase;
class Unit;

namespace Brask {

class SkillManager : public Qor::SingletonMonoBehaviour<SkillManager> {
public:
    using SkillState = GameEnum::SkillState;
    using Effects = std::map<int, ISkillEffect*>;

    // The live states by skill id (the skill bar lists them).
    const std::map<int, SkillState>& SkillStates() const { return skillStates; }
    // Locked for an id without a state.
    SkillState GetSkillState(int skillId) const;
    bool IsSkillUnlocked(int skillId) const;
    bool IsSkillActive(int skillId) const;
    // The applied effect, or null.
    ISkillEffect* GetActiveSkill(int skillId) const;
    Effects GetUnlockedSkills() const;
    Effects GetActiveSkills() const;

    // Makes the skill's effect anew and marks it unlocked (saved as 1).
    bool UnlockSkill(int skillId);
    // Applies an unlocked effect to the hero (saved as 2) and raises "SkillActivated".
    bool ActivateSkill(int skillId);
    // Takes an applied effect off the hero (saved as 1) and raises "SkillDeactivated".
    bool DeactivateSkill(int skillId);
    // Unlocks and applies every skill whose unlock level the statue has reached.
    void CheckAndUnlockSkills();
    // The listener of "OnAthenaStatueUpgraded".
    void OnAthenaStatueUpgraded(EventData* data);

    // Set per scene object.
    bool enableSkillSystem = true;
    bool debugMode = false;
    bool unlockAllSkills = false;

protected:
    // Off: the component disables itself. On: reads the states and the statue level, listens for
    // statue upgrades, then applies what the level allows.
    void Awake() override;
    // Takes the applied effects off the hero; the saved states stay.
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void InitializeSkillSystem();
    void LoadSkillStates();
    static void SaveState(int skillId, SkillState state);
    static Effects Copy(const std::map<int, Host::Ref<SkillEffectBase>>& from);

    std::map<int, Host::Ref<SkillEffectBase>> unlockedSkills;
    std::map<int, Host::Ref<SkillEffectBase>> activeSkills;
    std::map<int, SkillState> skillStates;
    int currentAthenaLevel = 1;
    Host::Ref<::Unit> playerUnit;
    bool isInitialized = false;
};

}  // namespace Brask
