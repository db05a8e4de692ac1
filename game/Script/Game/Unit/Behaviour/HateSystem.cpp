/*
 * Keeps one record per attacker, keyed by instance id, and derives the current target from those
 * records. AddHate raises a record and may switch the target, while reductions, removals and the
 * decay routine lower hate and then let UpdateCurrentHateTarget choose again. The config decides
 * whether the table works at all: most entry points return early while it is disabled.
 * InitializeHateSystem and Shutdown bracket the active time, and isInitialized keeps a repeated
 * enable from wiping a running table.
 */
#include "game/Script/Game/Unit/Behaviour/HateSystem.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HateSystem::reflection_ =
    Host::RegisterType<HateSystem>("HateSystem").Base<Host::Behaviour>();

namespace {
// Tests that the object is alive before reading its name, since records and targets can outlast
// the attacker they refer to.
std::string NameOf(const ::Behaviour* b, const char* none) {
    return Host::IsAlive(b) ? b->gameObject()->name() : std::string(none);
}
}  // namespace

// Leaves attackCount at 0, because AddHate counts the hit itself; a new attacker therefore stands
// at 1 after its first hit.
HateRecord::HateRecord(int id, ::Behaviour* who, float hate)
    : attackerId(id), attacker(who), hateValue(hate), lastAttackTime(Host::Time::time()) {}

// The attacker is dereferenced, so callers must rule out null first, as AddHate does. The id stays
// usable as a key after the attacker is gone.
int HateSystem::AttackerId(const ::Behaviour* attacker) {
    return attacker->GetInstanceID();
}

std::string HateSystem::ObjectName() const {
    return gameObject()->name();
}

HateRecord* HateSystem::Find(int attackerId) {
    for (HateRecord& r : hateRecords)
        if (r.attackerId == attackerId) return &r;
    return nullptr;
}

const HateRecord* HateSystem::Find(int attackerId) const {
    for (const HateRecord& r : hateRecords)
        if (r.attackerId == attackerId) return &r;
    return nullptr;
}

void HateSystem::Remove(int attackerId) {
    std::erase_if(hateRecords, [attackerId](const HateRecord& r) { return r.attackerId == attackerId; });
}

// --- Hate and target --------------------------------------------------------------------------------

bool HateSystem::AddHate(::Behaviour* attacker, float amount, bool forceTargetSwitch) {
    BRASK_PATCH_HOOK(PatchNo::HateSystem_AddHate, bool, amount, forceTargetSwitch);
    if (!IsEnabled() || !Host::IsAlive(attacker)) return false;
    const int key = AttackerId(attacker);
    HateRecord* record = Find(key);
    if (!record) {
        // Starts at 0 so that new and known attackers share the addition and cap below. The
        // pointer is taken after the insertion, because growing the vector can move the records.
        hateRecords.emplace_back(key, attacker, 0.0f);
        record = &hateRecords.back();
    }
    // Only the upper end is capped: at 95 hate a hit of 10 gives 100 with the default maximum, not
    // 105.
    record->hateValue = std::min(record->hateValue + amount, config->maxHateValue);
    record->lastAttackTime = Host::Time::time();
    record->attackCount += 1;
    const HateRecord updated = *record;  // the switch below may change the table
    if (!OnHateValueChanged.Empty()) OnHateValueChanged.Raise(key, updated.hateValue);
    bool switched = false;
    if (forceTargetSwitch || ShouldSwitchTarget(updated)) {
        // The result reports this direct switch only. The update after it picks the highest hate,
        // so the target can move on to another attacker.
        switched = SwitchToTarget(attacker);
        UpdateCurrentHateTarget();
    }
    if (config->showDebugInfo)
        Qor::D::Log("[HateSystem] {0} 增加仇恨: {1}, 仇恨值: {2}, 攻击次数: {3}, 目标切换: {4}", ObjectName(),
                    NameOf(attacker, ""), updated.hateValue, updated.attackCount, switched);
    return switched;
}

bool HateSystem::ShouldSwitchTarget(const HateRecord& record) const {
    BRASK_PATCH_HOOK(PatchNo::HateSystem_ShouldSwitchTarget, bool);
    // Either condition is enough. With the defaults a second hit qualifies whatever its amount,
    // and a single hit of 85 qualifies because it exceeds 80. The count is never reset while the
    // record lives, so later hits keep qualifying.
    return record.attackCount >= config->targetSwitchThreshold || record.hateValue >= config->maxHateValue * 0.8f;
}

bool HateSystem::SwitchToTarget(::Behaviour* newTarget) {
    BRASK_PATCH_HOOK(PatchNo::HateSystem_SwitchToTarget, bool);
    ::Behaviour* old = currentHateTarget.Get();
    // Refusing the present target keeps OnTargetChanged from firing without a change. Refusing
    // null means this method cannot clear a target; ClearAllHate and Shutdown do that.
    if (!Host::IsAlive(newTarget) || newTarget == old) return false;
    // Stored before the event is raised, so a handler that asks for CurrentHateTarget already gets
    // the new one.
    currentHateTarget = newTarget;
    if (!OnTargetChanged.Empty()) OnTargetChanged.Raise(old, newTarget);
    if (config->showDebugInfo)
        Qor::D::Log("[HateSystem] " + ObjectName() + " 切换目标: " + NameOf(old, "无") + " -> " +
                    NameOf(newTarget, ""));
    return true;
}

::Behaviour* HateSystem::GetHighestHateAttacker() const {
    BRASK_PATCH_HOOK(PatchNo::HateSystem_GetHighestHateAttacker, ::Behaviour*);
    if (!IsEnabled() || hateRecords.empty()) return nullptr;
    const HateRecord* best = nullptr;
    // One pass over the table. With 30 hate hit at 5 s and 30 hate hit at 8 s the second wins; if
    // the times are equal too, the later record wins because of the >= comparison.
    for (const HateRecord& r : hateRecords)
        if (!best || r.hateValue > best->hateValue ||
            (r.hateValue == best->hateValue && r.lastAttackTime >= best->lastAttackTime))
            best = &r;
    return best->attacker.Get();
}

void HateSystem::UpdateCurrentHateTarget() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_UpdateCurrentHateTarget);
    ::Behaviour* best = GetHighestHateAttacker();
    if (best != currentHateTarget.Get()) SwitchToTarget(best);
}

// --- Removal --------------------------------------------------------------------------------------

void HateSystem::ReduceHate(int attackerId, float amount) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_ReduceHate, attackerId, amount);
    if (!IsEnabled()) return;
    HateRecord* record = Find(attackerId);
    if (!record) return;
    // Clamping at 0 makes the exact comparison below reliable: 10 less 15 gives 0 and drops the
    // record, 10 less 4 keeps it at 6.
    const float left = std::max(record->hateValue - amount, 0.0f);
    if (left == 0) {
        Remove(attackerId);
        if (config->showDebugInfo) Qor::D::Log("[HateSystem] {0} 移除仇恨记录: {1}", ObjectName(), attackerId);
    } else {
        record->hateValue = left;
    }
    UpdateCurrentHateTarget();
}

void HateSystem::ClearHate(int attackerId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_ClearHate, attackerId);
    // An unknown id returns before the update, so a call that removes nothing cannot move the
    // target.
    if (!IsEnabled() || !Find(attackerId)) return;
    Remove(attackerId);
    if (config->showDebugInfo) Qor::D::Log("[HateSystem] {0} 清除仇恨: {1}", ObjectName(), attackerId);
    UpdateCurrentHateTarget();
}

void HateSystem::ClearAllHate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_ClearAllHate);
    if (!IsEnabled()) return;
    hateRecords.clear();
    // Set directly, not through SwitchToTarget, which refuses null. The decay routine keeps
    // running and finds an empty table.
    currentHateTarget = nullptr;
    if (config->showDebugInfo) Qor::D::Log("[HateSystem] " + ObjectName() + " 清除所有仇恨");
}

float HateSystem::GetHateValue(int attackerId) const {
    const HateRecord* r = IsEnabled() ? Find(attackerId) : nullptr;
    return r ? r->hateValue : 0.0f;
}

int HateSystem::GetAttackCount(int attackerId) const {
    const HateRecord* r = IsEnabled() ? Find(attackerId) : nullptr;
    return r ? r->attackCount : 0;
}

// --- Decay ----------------------------------------------------------------------------------------

Host::Routine HateSystem::HateDecayCoroutine() {
    for (;;) {
        // The interval is read from the config on each round, so a changed value counts from the
        // next wait on.
        co_yield Host::WaitForSeconds(config->decayInterval);
        // A config shared with another table can be disabled there without this routine being
        // stopped. It then idles and carries on once the config is enabled again.
        if (!IsEnabled()) continue;
        const float now = Host::Time::time();
        bool changed = false;
        // Remove erases from hateRecords, which would invalidate a loop over it. The loop runs
        // over a copy and changes the live record through its id.
        const std::vector<HateRecord> snapshot = hateRecords;
        for (const HateRecord& r : snapshot) {
            if (now - r.lastAttackTime < config->decayStartTime) continue;
            changed = true;
            HateRecord* live = Find(r.attackerId);
            if (!live) continue;
            // With the defaults a record of 3 hate, last hit at 0 s, drops to 2 in a pass at 10 s
            // and to 1 at 15 s, and is removed at 20 s.
            live->hateValue -= config->decayAmount;
            if (live->hateValue <= 0) Remove(r.attackerId);
        }
        // Chooses once after the whole pass, so the target does not move while the records are
        // only partly decayed.
        if (changed) UpdateCurrentHateTarget();
    }
}

void HateSystem::StartDecayCoroutine() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_StartDecayCoroutine);
    // Stops a running routine first, since two of them would decay the table twice per interval.
    StopDecayCoroutine();
    decayCoroutine = StartCoroutine(HateDecayCoroutine());
}

void HateSystem::StopDecayCoroutine() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_StopDecayCoroutine);
    if (decayCoroutine) StopCoroutine(decayCoroutine);
    decayCoroutine = {};
}

// --- Set-up and switching ---------------------------------------------------------------------------

void HateSystem::Awake() {
    InitializeHateSystem();
}

void HateSystem::OnDestroy() {
    StopDecayCoroutine();
}

// Drops existing records and the target, then starts decay. A disabled config leaves isInitialized
// false, so a later SetConfig or SetEnabled can still do this work.
void HateSystem::InitializeHateSystem() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_InitializeHateSystem);
    if (!IsEnabled()) return;
    hateRecords.clear();
    currentHateTarget = nullptr;
    isInitialized = true;
    StartDecayCoroutine();
    if (config->showDebugInfo) Qor::D::Log("[HateSystem] 仇恨系统初始化完成: " + ObjectName());
}

void HateSystem::Shutdown() {
    hateRecords.clear();
    currentHateTarget = nullptr;
    StopDecayCoroutine();
    // Switched on again, the table initialises anew and its decay runs again (hate added after a
    // switch off and on would otherwise never decay).
    isInitialized = false;
}

void HateSystem::SetConfig(std::shared_ptr<HateSystemConfig> shared) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_SetConfig);
    if (!shared) return;
    // Stored before IsEnabled is asked, because that reads the new config. A running table that
    // stays enabled keeps its records, target and routine; a lower cap reaches a record only at
    // its next AddHate.
    config = std::move(shared);
    if (!IsEnabled()) {
        Shutdown();
    } else if (!isInitialized) {
        InitializeHateSystem();
    }
}

void HateSystem::SetEnabled(bool enabled) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_SetEnabled, enabled);
    config->enableHateSystem = enabled;
    if (!enabled) {
        Shutdown();
    } else if (!isInitialized) {
        InitializeHateSystem();
    }
}

// --- Debug text -------------------------------------------------------------------------------------

std::string HateSystem::GetHateStatistics() const {
    BRASK_PATCH_HOOK(PatchNo::HateSystem_GetHateStatistics, std::string);
    if (!IsEnabled()) return "仇恨系统已禁用";
    std::string text =
        Host::Format("仇恨记录数: {0}, 当前目标: {1}", HateRecordCount(), NameOf(CurrentHateTarget(), "无"));
    const HateRecord* top = nullptr;
    for (const HateRecord& r : hateRecords)
        if (!top || r.hateValue > top->hateValue) top = &r;
    if (top)
        text += "\n" + Host::Format("最高仇恨: {0} (值: {1:F1}, 攻击: {2})", NameOf(top->attacker.Get(), "未知"),
                                    top->hateValue, top->attackCount);
    return text;
}

void HateSystem::PrintHateInfo() const {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystem_PrintHateInfo);
    if (!IsEnabled()) {
        Qor::D::Log("[HateSystem] " + ObjectName() + ": 仇恨系统已禁用");
        return;
    }
    Qor::D::Log("[HateSystem] " + ObjectName() + ": " + GetHateStatistics());
    if (hateRecords.empty()) return;
    Qor::D::Log("详细仇恨记录:");
    for (const HateRecord& r : hateRecords)
        Qor::D::Log("  ID: {0}, 攻击者: {1}, 仇恨值: {2:F1}, 攻击次数: {3}, 最后攻击: {4:F1}s", r.attackerId,
                    NameOf(r.attacker.Get(), "未知"), r.hateValue, r.attackCount, r.lastAttackTime);
}
