/*
 * Turns the statue level into active skill effects on the hero. Each skill has a saved state in
 * skillStates and, separately, effect objects in unlockedSkills and activeSkills that exist for
 * the current session only. CheckAndUnlockSkills connects the two: at start-up and after each
 * statue upgrade it takes the table rows within the level and passes them through UnlockSkill and
 * then ActivateSkill. ActivateSkill depends on the object UnlockSkill made, so a saved state alone
 * is not enough to activate a skill.
 */
#include "game/Script/Game/Manager/SkillManager.h"

#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Effect/Skill/SkillEffectBase.h"
#include "game/Script/Game/Effect/Skill/SkillEffectFactory.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Format.h"

namespace Brask {

namespace PatchNo = HotFix::PatchNo;
using Qor::D;

namespace {

// Null without GameData or without the table. The pointer is borrowed, and callers fetch it again
// each time.
const ::EffectExcelData* EffectTable() {
    GameData* data = GameData::I();
    return data ? data->EffectExcelData().get() : nullptr;
}

}  // namespace

const Host::TypeRegistration SkillManager::reflection_ =
    Host::RegisterType<SkillManager>("Brask.SkillManager")
        .Base<Host::Behaviour>()
        .Field("enableSkillSystem", &SkillManager::enableSkillSystem)
        .Field("debugMode", &SkillManager::debugMode)
        .Field("unlockAllSkills", &SkillManager::unlockAllSkills);

void SkillManager::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillManager_Awake);
    // When the system is switched off nothing is initialised, so isInitialized stays false and
    // CheckAndUnlockSkills returns at once.
    if (!enableSkillSystem) return SetEnabled(false);
    InitializeSkillSystem();
}

// Copies the statue level from PlayerManager, whose own Awake must have run by then; before that
// its level field is still 0. A failure leaves isInitialized false, so a later call tries again.
void SkillManager::InitializeSkillSystem() {
    if (isInitialized) return;
    try {
        LoadSkillStates();
        PlayerManager* player = PlayerManager::I();
        // Caught just below, so a missing manager ends in a logged error before the listener is
        // registered.
        if (!player) throw std::runtime_error("PlayerManager未初始化");
        currentAthenaLevel = player->AthenaLevel();
        if (EventManager* events = EventManager::I())
            events->StartListening("OnAthenaStatueUpgraded", {this, &SkillManager::OnAthenaStatueUpgraded});
        isInitialized = true;
    } catch (const std::exception& e) {
        D::Error(std::string("[技能管理器] 初始化失败: ") + e.what());
        return;
    }
    // After the start-up steps, so that the saved statue level applies its skills at every start.
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    // With no hero on the map this stays empty and the call below does nothing.
    playerUnit = hero ? hero->Unit() : nullptr;
    CheckAndUnlockSkills();
}

// Restores states but no effects. After a restart a skill can therefore read as Active here while
// GetActiveSkill still returns null, until CheckAndUnlockSkills builds its effect.
void SkillManager::LoadSkillStates() {
    const ::EffectExcelData* table = EffectTable();
    if (!table || !table->items) return;
    for (const EffectExcelItem& row : *table->items)
        skillStates[row.ID] = static_cast<SkillState>(ESDataSave::Inst().Load<int>(Host::Format("SkillState_{0}", row.ID), 0));
}

// Skill 7 is stored under "SkillState_7", the same key LoadSkillStates builds. The enumerator's
// number is what gets saved, so renumbering SkillState changes the meaning of existing saves.
void SkillManager::SaveState(int skillId, SkillState state) {
    ESDataSave::Inst().Save<int>(Host::Format("SkillState_{0}", skillId), static_cast<int>(state));
}

SkillManager::SkillState SkillManager::GetSkillState(int skillId) const {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_GetSkillState, SkillState, skillId);
    const auto found = skillStates.find(skillId);
    // An id without a state reads as Locked, so the two queries below answer false for unknown
    // skills.
    return found == skillStates.end() ? SkillState::Locked : found->second;
}

bool SkillManager::IsSkillUnlocked(int skillId) const {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_IsSkillUnlocked, bool, skillId);
    // Compares with Locked instead of Unlocked, because an active skill counts as unlocked too.
    return GetSkillState(skillId) != SkillState::Locked;
}

bool SkillManager::IsSkillActive(int skillId) const {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_IsSkillActive, bool, skillId);
    return GetSkillState(skillId) == SkillState::Active;
}

ISkillEffect* SkillManager::GetActiveSkill(int skillId) const {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_GetActiveSkill, ISkillEffect*, skillId);
    const auto found = activeSkills.find(skillId);
    return found == activeSkills.end() ? nullptr : found->second.Get();
}

// Makes a snapshot, so callers may activate or deactivate skills while walking it. An effect
// object that is gone leaves its id with a null pointer, which callers must test.
SkillManager::Effects SkillManager::Copy(const std::map<int, Host::Ref<SkillEffectBase>>& from) {
    Effects out;
    for (const auto& [id, effect] : from) out[id] = effect.Get();
    return out;
}

SkillManager::Effects SkillManager::GetUnlockedSkills() const {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_GetUnlockedSkills, Effects);
    return Copy(unlockedSkills);
}

SkillManager::Effects SkillManager::GetActiveSkills() const {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_GetActiveSkills, Effects);
    return Copy(activeSkills);
}

// Nothing is stored until both the row and the effect exist, so a failed unlock leaves the earlier
// state as it was.
bool SkillManager::UnlockSkill(int skillId) {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_UnlockSkill, bool, skillId);
    const ::EffectExcelData* table = EffectTable();
    const EffectExcelItem* row = table ? table->GetEffectExcelItem(skillId) : nullptr;
    if (!row) {
        D::Warning("[技能管理器] 找不到技能配置: {0}", skillId);
        return false;
    }
    // dynamic_cast passes null through, so a factory that made nothing and an effect of another
    // type end in the same error.
    auto* effect = dynamic_cast<SkillEffectBase*>(SkillEffectFactory::CreateSkillEffectFromExcel(row));
    if (!effect) {
        D::Error("[技能管理器] 创建技能效果失败: {0}", skillId);
        return false;
    }
    unlockedSkills[skillId] = effect;
    skillStates[skillId] = SkillState::Unlocked;
    SaveState(skillId, SkillState::Unlocked);
    return true;
}

// Looks for the effect object, not the saved state: a skill saved as unlocked in an earlier
// session needs UnlockSkill first.
bool SkillManager::ActivateSkill(int skillId) {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_ActivateSkill, bool, skillId);
    const auto unlocked = unlockedSkills.find(skillId);
    SkillEffectBase* effect = unlocked == unlockedSkills.end() ? nullptr : unlocked->second.Get();
    if (!effect) {
        D::Warning("[技能管理器] 技能未解锁: {0}", skillId);
        return false;
    }
    // Already applied counts as success, without a second Activate, save or event.
    if (activeSkills.contains(skillId)) return true;
    // A refusal leaves the skill unlocked, so activation can be tried again.
    if (!effect->Activate(playerUnit.Get())) {
        D::Error("[技能管理器] 激活技能失败: {0}", skillId);
        return false;
    }
    activeSkills[skillId] = effect;
    skillStates[skillId] = SkillState::Active;
    SaveState(skillId, SkillState::Active);
    if (EventManager* events = EventManager::I()) {
        EventData data;
        data.AddParameter("skillID", skillId);
        // Passed as the interface pointer, the type GetActiveSkill returns as well.
        data.AddParameter("skillEffect", static_cast<ISkillEffect*>(effect));
        events->TriggerEvent("SkillActivated", &data);
    }
    return true;
}

// Keeps the object in unlockedSkills, so ActivateSkill can apply it again. The next
// CheckAndUnlockSkills does so by itself when the level is reached. An inactive skill returns
// false with no save or event.
bool SkillManager::DeactivateSkill(int skillId) {
    BRASK_PATCH_HOOK(PatchNo::SkillManager_DeactivateSkill, bool, skillId);
    const auto active = activeSkills.find(skillId);
    if (active == activeSkills.end()) return false;
    if (SkillEffectBase* effect = active->second.Get()) effect->Deactivate(playerUnit.Get());
    activeSkills.erase(active);
    skillStates[skillId] = SkillState::Unlocked;
    SaveState(skillId, SkillState::Unlocked);
    if (EventManager* events = EventManager::I()) {
        EventData data;
        data.AddParameter("skillID", skillId);
        events->TriggerEvent("SkillDeactivated", &data);
    }
    return true;
}

void SkillManager::CheckAndUnlockSkills() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillManager_CheckAndUnlockSkills);
    // Needs the finished start-up and the hero's unit, since the effects are applied to that unit.
    if (!isInitialized || !playerUnit) return;
    const ::EffectExcelData* table = EffectTable();
    if (!table || !table->items) return;
    // A copy of the ids: the effects made on the way run scene code.
    std::vector<int> reached;
    for (const EffectExcelItem& row : *table->items)
        if (row.Unlock_Level <= currentAthenaLevel) reached.push_back(row.ID);
    for (int id : reached) {
        // A skill an earlier level applied stays as it is: unlocking it again would make a second
        // effect object for it and save it back as merely unlocked while its effect stays on.
        if (activeSkills.contains(id)) continue;
        // The result is not tested: after a failed unlock ActivateSkill finds no object, warns and
        // returns false, and the remaining ids still get their turn.
        UnlockSkill(id);
        ActivateSkill(id);
    }
}

// Ignores the event's data and reads the level from PlayerManager, so the new level must be set
// before the event is raised.
void SkillManager::OnAthenaStatueUpgraded(EventData* /*data*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillManager_OnAthenaStatueUpgraded);
    if (PlayerManager* player = PlayerManager::I()) currentAthenaLevel = player->AthenaLevel();
    CheckAndUnlockSkills();
}

// Calls Deactivate on the effects directly instead of DeactivateSkill. That method would save each
// skill as merely unlocked, raise events and erase from the map this loop is walking.
void SkillManager::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillManager_OnDestroy);
    if (::Unit* target = playerUnit.Get(); Host::IsAlive(target))
        for (auto& [id, effect] : activeSkills)
            if (SkillEffectBase* e = effect.Get()) e->Deactivate(target);
    activeSkills.clear();
    unlockedSkills.clear();
    skillStates.clear();
}

}  // namespace Brask
