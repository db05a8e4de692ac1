/*
 * Finds the hate tables of the scene at intervals and applies settings to them as a group. Awake
 * empties the list, Start fills it and Update renews it; between refreshes the list may hold
 * tables that are already destroyed. Group operations therefore go through GetAllHateSystems,
 * which filters those out. The settings live in one shared configuration record, which the setters
 * edit before handing it out again.
 */
#include "game/Script/Game/Manager/HateSystemManager.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HateSystemManager::reflection_ =
    Host::RegisterType<HateSystemManager>("HateSystemManager")
        .Base<Host::Behaviour>()
        .Field("enableGlobalDebug", &HateSystemManager::enableGlobalDebug)
        .Field("showHateBars", &HateSystemManager::showHateBars);

void HateSystemManager::Awake() {
    InitializeManager();
}

void HateSystemManager::Start() {
    RefreshHateSystemsList();
}

void HateSystemManager::Update() {
    // Enemies spawned later are listed within 60 frames.
    if (Host::Time::FrameCount() % 60 == 0) RefreshHateSystemsList();
}

// Leaves the list empty until Start makes the first refresh; the configuration record is not
// reset.
void HateSystemManager::InitializeManager() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_InitializeManager);
    allHateSystems.clear();
    isInitialized = true;
    Qor::D::Log("[HateSystemManager] 仇恨系统管理器初始化完成");
}

void HateSystemManager::RefreshHateSystemsList() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_RefreshHateSystemsList);
    allHateSystems.clear();
    // `_found` is a member so that its storage can be reused by the next search. Its raw pointers
    // are read just below and must not be relied on later.
    gameObject()->world().FindObjectsOfType(_found);
    // Kept as handles, because a table can be destroyed before the next refresh.
    for (HateSystem* hate : _found) allHateSystems.emplace_back(hate);
}

// The result is a separate vector, so a refresh during a caller's loop does not disturb that loop.
// Its raw pointers are for immediate use, not for keeping across frames.
std::vector<HateSystem*> HateSystemManager::GetAllHateSystems() const {
    std::vector<HateSystem*> live;
    live.reserve(allHateSystems.size());
    for (const Host::Ref<HateSystem>& ref : allHateSystems)
        if (HateSystem* hate = ref.Get()) live.push_back(hate);
    return live;
}

void HateSystemManager::ApplyGlobalConfigToAll() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_ApplyGlobalConfigToAll);
    // Passes the shared pointer, not a copy of the values: a later edit to the record reaches the
    // tables that share it.
    for (HateSystem* hate : GetAllHateSystems()) hate->SetConfig(globalConfig);
    Qor::D::Log("[HateSystemManager] 已应用全局配置到 {0} 个仇恨系统", static_cast<int>(allHateSystems.size()));
}

void HateSystemManager::SetGlobalHateThreshold(int threshold) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_SetGlobalHateThreshold, threshold);
    // Edits the record in place, which is enough for tables already sharing it; the apply step
    // below brings in listed tables that do not share it yet.
    globalConfig->targetSwitchThreshold = threshold;
    ApplyGlobalConfigToAll();
    Qor::D::Log("[HateSystemManager] 全局仇恨阈值已设置为: {0}", threshold);
}

void HateSystemManager::SetGlobalDecayInterval(float seconds) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_SetGlobalDecayInterval, seconds);
    globalConfig->decayInterval = seconds;
    ApplyGlobalConfigToAll();
    Qor::D::Log("[HateSystemManager] 全局仇恨衰减间隔已设置为: {0}秒", seconds);
}

// Sets the flag in the record and also switches the listed tables directly. The record itself is
// not handed out here, so a table with another configuration keeps it.
void HateSystemManager::SetAllHateSystemsEnabled(bool enabled) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_SetAllHateSystemsEnabled, enabled);
    globalConfig->enableHateSystem = enabled;
    for (HateSystem* hate : GetAllHateSystems()) hate->SetEnabled(enabled);
    Qor::D::Log(std::string("[HateSystemManager] 所有仇恨系统已") + (enabled ? "启用" : "禁用"));
}

std::string HateSystemManager::GetHateSystemStatistics() const {
    BRASK_PATCH_HOOK(PatchNo::HateSystemManager_GetHateSystemStatistics, std::string);
    if (allHateSystems.empty()) return "没有找到仇恨系统";
    int active = 0;
    int withRecords = 0;
    for (HateSystem* hate : GetAllHateSystems()) {
        // Adds a bool as 0 or 1.
        active += hate->IsEnabled();
        withRecords += hate->HateRecordCount() > 0;
    }
    // Counts list entries, while the two counters above saw live tables: with 5 listed, 1
    // destroyed since the refresh and 1 disabled, the line reads 3/5.
    const int total = static_cast<int>(allHateSystems.size());
    return Host::Format("仇恨系统总数: {0}\n", total) +
           Host::Format("全局配置: 阈值={0}, 衰减间隔={1}秒\n", globalConfig->targetSwitchThreshold,
                        globalConfig->decayInterval) +
           Host::Format("活跃系统: {0}/{1}\n", active, total) + Host::Format("有仇恨记录: {0}\n", withRecords);
}

std::vector<std::string> HateSystemManager::GetAllHateSystemDetails() const {
    std::vector<std::string> lines;
    for (HateSystem* hate : GetAllHateSystems())
        lines.push_back(hate->gameObject()->name() + ": " + hate->GetHateStatistics());
    return lines;
}

void HateSystemManager::PrintAllHateSystemInfo() const {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_PrintAllHateSystemInfo);
    Qor::D::Log("[HateSystemManager] === 仇恨系统统计信息 ===\n" + GetHateSystemStatistics());
    const std::vector<std::string> details = GetAllHateSystemDetails();
    // With no live table, the statistics are printed without the detail heading.
    if (details.empty()) return;
    Qor::D::Log("[HateSystemManager] === 详细仇恨信息 ===");
    for (const std::string& line : details) Qor::D::Log(line);
}

void HateSystemManager::ClearAllHateRecords() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_ClearAllHateRecords);
    for (HateSystem* hate : GetAllHateSystems()) hate->ClearAllHate();
    Qor::D::Log("[HateSystemManager] 已清除所有仇恨记录");
}

void HateSystemManager::TestHateSystem() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_TestHateSystem);
    MapManager* map = MapManager::I();
    // Either the map manager or its player may be absent; both cases end in the warning below.
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    if (!hero) {
        Qor::D::Warning("[HateSystemManager] 未找到玩家，无法测试仇恨系统");
        return;
    }
    int count = 0;
    for (EnemyBehaviour* enemy : gameObject()->world().FindObjectsOfType<EnemyBehaviour>()) {
        // Enemies without a hate table are passed over and not counted.
        if (!enemy->GetHateSystem()) continue;
        enemy->ProcessHateFromAttack(hero, 10);
        ++count;
    }
    Qor::D::Log("[HateSystemManager] 已为 {0} 个怪物添加测试仇恨", count);
}

void HateSystemManager::SetGlobalConfig(std::shared_ptr<HateSystemConfig> config) {
    BRASK_PATCH_HOOK_VOID(PatchNo::HateSystemManager_SetGlobalConfig);
    // Null is ignored, which keeps `globalConfig` non-null for good: it starts with a record, and
    // the setters dereference it unchecked.
    if (!config) return;
    globalConfig = std::move(config);
    // Tables still hold the previous record until this hands them the new one.
    ApplyGlobalConfigToAll();
}
