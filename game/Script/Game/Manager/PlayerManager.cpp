/*
 * Loads the player's levels and counters through ESDataSave in Awake, then keeps field and save in
 * step by routing changes through setters that store the value first and write its key after. The
 * two tool setters finish by raising an event without data, so listeners read the new level back
 * from here. The static methods find the live manager themselves and cope with its absence, which
 * lets analytics and formatting run in scenes without a player. The debug commands test the switch
 * first and then reach the hero's Attribute through MapManager, where any link may be null.
 */
#include "game/Script/Game/Manager/PlayerManager.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Utils/NetUtils.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Manager/TimeManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Qor/PlatformInfo.h"
#include "host/base/Format.h"
#include "host/device/AppInfo.h"
#include "host/device/PlatformKind.h"
#include "host/device/SystemInfo.h"
#include "host/loop/Time.h"
#include "host/net/SocketError.h"
#include "host/object/World.h"
#include "integration/Script/Analytics/AdjustAnalytics.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Brask::ESDataSave;
using Qor::D;

namespace {

// Indexed by the number of divisions by 1000 in FormatNumber, whose loop bound of 4 is the last
// index here. A new suffix needs that bound raised with it.
constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T"};
constexpr const char* kDebugOff = "[调试] 调试模式未开启，请在PlayerManager中启用globalDebugMode";

// The hero's stats through the map's hero, or null.
Attribute* HeroAttribute() {
    // Each link is tested before the next is followed, because the map, its player, the player's
    // unit and the unit's attribute can each be missing. Callers need a single null test on the
    // result.
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    Unit* unit = hero ? hero->Unit() : nullptr;
    return unit ? unit->attribute.Get() : nullptr;
}

// Null when there is no map manager or when its player reference is empty.
PlayerBehaviour* Hero() {
    MapManager* map = MapManager::I();
    return map ? map->player.Get() : nullptr;
}

// The Level of the row whose id is the table's row count.
template <typename Table>
int MaxLevel(const std::shared_ptr<Table>& table) {
    // A missing table counts as level 0, which the two max tests read as already reached for any
    // level from 0 up.
    if (!table) return 0;
    // With 20 rows this asks for the Level of id 20, so the answer is the top level as long as ids
    // run from 1 without gaps and the highest level has the last id. A table without items asks
    // for id 0.
    return table->GetLevel(table->items ? static_cast<int>(table->items->size()) : 0);
}

}  // namespace

// The debug switch is the one registered field. The levels and counters are left out because Awake
// takes them from the save file.
const Host::TypeRegistration PlayerManager::reflection_ =
    Host::RegisterType<PlayerManager>("PlayerManager")
        .Base<Host::Behaviour>()
        .Field("globalDebugMode", &PlayerManager::globalDebugMode);

// The stock and the task counters load first, so they are filled before the tool setters below
// raise "UpdateToolInfo" to listeners.
void PlayerManager::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_Awake);
    resourceManager.Initial();
    taskDataManager.Initial();
    ESDataSave& save = ESDataSave::Inst();
    // Going through the setter writes the loaded value straight back, so a first start stores the
    // default. The tools default to level 1, the remaining counters to 0 and the flag to false.
    SetHummerLv(save.Load<int>("HummerLv", 1));
    SetWeaponLv(save.Load<int>("WeaponLv", 1));
    SetDestoryResource(save.Load<int>("DestoryResource", 0));
    SetAthenaLevel(save.Load<int>("AthenaLevel", 0));
    SetStartTimeLine(save.Load<bool>("StartTimeLine", false));
    Host::Time::SetTargetFrameRate(60);
    gameObject()->world().DontDestroyOnLoad(gameObject());
}

// Carries no data, so it must come after the field is stored, or listeners would read the old
// level. Without an EventManager the change is kept and nobody is told.
void PlayerManager::RaiseToolInfo() {
    if (EventManager* events = EventManager::I()) events->TriggerEvent("UpdateToolInfo");
}

// Neither clamps nor compares with the old value: setting the same level again still saves and
// raises the event.
void PlayerManager::SetHummerLv(int value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_SetHummerLv, value);
    _hummerLv = value;
    ESDataSave::Inst().Save<int>("HummerLv", value);
    RaiseToolInfo();
}

void PlayerManager::SetWeaponLv(int value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_SetWeaponLv, value);
    _weaponLv = value;
    ESDataSave::Inst().Save<int>("WeaponLv", value);
    RaiseToolInfo();
}

// Raises no event, unlike the tool setters. SkillManager works from its own copy of this level,
// taken at its start-up and again when "OnAthenaStatueUpgraded" arrives.
void PlayerManager::SetAthenaLevel(int value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_SetAthenaLevel, value);
    _athenaLevel = value;
    ESDataSave::Inst().Save<int>("AthenaLevel", value);
}

void PlayerManager::SetStartTimeLine(bool value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_SetStartTimeLine, value);
    _startTimeLine = value;
    ESDataSave::Inst().Save<bool>("StartTimeLine", value);
}

// Takes the new total, not an increment.
void PlayerManager::SetDestoryResource(int value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_SetDestoryResource, value);
    _destoryResource = value;
    ESDataSave::Inst().Save<int>("DestoryResource", value);
}

// Uses >=, so a saved level above the table's top still counts as max. Without GameData the limit
// is 0.
bool PlayerManager::IsHummerLvMax() const {
    BRASK_PATCH_HOOK(PatchNo::PlayerManager_IsHummerLvMax, bool);
    Brask::GameData* data = Brask::GameData::I();
    return _hummerLv >= (data ? MaxLevel(data->MCToolExcelData()) : 0);
}

bool PlayerManager::IsWeaponLvMax() const {
    BRASK_PATCH_HOOK(PatchNo::PlayerManager_IsWeaponLvMax, bool);
    Brask::GameData* data = Brask::GameData::I();
    return _weaponLv >= (data ? MaxLevel(data->MCWeaponExcelData()) : 0);
}

// Has no upper limit of its own, so a caller that wants one must test before calling.
void PlayerManager::AthenaLevelUp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_AthenaLevelUp);
    SetAthenaLevel(_athenaLevel + 1);
}

// Adds 999 to the stock instead of setting it, so 5 becomes 1004. Each entry is saved and
// announced separately, and the false argument lets "UpdateResource" go out at once.
void PlayerManager::AddResourceMax() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_AddResourceMax);
    // By index: a listener may not grow the list, but a reference would not survive it.
    for (std::size_t i = 0; i < resourceManager.resources.size(); ++i)
        resourceManager.ChangeResource(resourceManager.resources[i].resourceId, 999, false);
}

bool PlayerManager::IsDebugMode() {
    BRASK_PATCH_HOOK(PatchNo::PlayerManager_IsDebugMode, bool);
    PlayerManager* manager = I();
    return manager && manager->globalDebugMode;
}

std::vector<std::string> PlayerManager::GetBaseInfo() {
    BRASK_PATCH_HOOK(PatchNo::PlayerManager_GetBaseInfo, std::vector<std::string>);
    // All nine slots exist from the start as empty strings, so each text keeps its position
    // whichever lookups below are skipped.
    std::vector<std::string> info(9);
    info[0] = Vyn::Foundation::GetUDID();
    info[1] = Qor::PlatformInfo::I().GetAndroidID();
    info[2] = Qor::AdjustAnalytics::GetADID();
    if (const PlayerManager* player = I()) {
        info[3] = std::to_string(player->HummerLv());
        info[4] = std::to_string(player->WeaponLv());
        info[5] = std::to_string(player->AthenaLevel());
        const TaskManger* tasks = TaskManger::I();
        info[6] = tasks ? std::to_string(tasks->CurrentTaskIndex()) : "0";
        info[7] = std::to_string(player->DestoryResource());
    }
    // A failed lookup of the host's own name leaves the address out: the event still goes.
    std::string address;
    try {
        // SocketException is the one type caught here; an exception of another type would leave
        // the method and cost the caller the whole list.
        address = Qor::NetUtils::GetIPAddress();
    } catch (const Host::SocketException&) {
    }
    const std::string parts[] = {Host::PlatformKindName(Host::Platform::Kind()),
                                 Host::SystemInfo::OperatingSystem(),
                                 Host::AppInfo::Identifier(),
                                 Host::AppInfo::Version(),
                                 Vyn::Foundation::LocaleCountryCode(),
                                 Vyn::Foundation::LocaleLanguageCode(),
                                 address};
    // The separator goes before every part except the first. Empty parts are joined too, so a
    // failed address leaves the text ending in "&" and the other parts keep their places.
    for (std::size_t i = 0; i < std::size(parts); ++i) info[8] += (i ? "&" : "") + parts[i];
    return info;
}

// Divides by 1000 until the magnitude is below 1000 or the suffixes run out: 1234567 becomes
// 1.234567 after two steps and prints as "1.23M". The magnitude is tested through fabs, so -2500
// gives "-2.5K".
std::string PlayerManager::FormatNumber(double number) {
    BRASK_PATCH_HOOK(PatchNo::PlayerManager_FormatNumber, std::string, number);
    int index = 0;
    while (std::fabs(number) >= 1000 && index < 4) {
        number /= 1000;
        ++index;
    }
    return Host::Format("{0:0.##}{1}", number, kSuffixes[index]);
}

// These forwards keep no copy, so each call asks TimeManager afresh, and being static they need no
// player manager.
int PlayerManager::LoginTimes() { return Brask::TimeManager::Instance().LoginTimes(); }
std::int64_t PlayerManager::BornTime() { return Brask::TimeManager::Instance().BornTime(); }
std::int64_t PlayerManager::LoginTime() { return Brask::TimeManager::Instance().LoginTime(); }
std::int64_t PlayerManager::ExitTime() { return Brask::TimeManager::Instance().ExitTime(); }
std::int64_t PlayerManager::OutLineTime() { return Brask::TimeManager::Instance().OutLineTime(); }
std::string PlayerManager::TimesConverter(std::int64_t time) {
    return Brask::TimeManager::Instance().TimesConverter(time);
}
std::int64_t PlayerManager::GetLocalTime() { return Brask::TimeManager::Instance().GetLocalTime(); }
std::int64_t PlayerManager::GetOnLineTime() { return Brask::TimeManager::Instance().GetOnLineTime(); }

void PlayerManager::DebugUnlockCritSkill() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugUnlockCritSkill);
    if (!IsDebugMode()) return D::Warning(kDebugOff);
    // Goes through the setter, so level 5 is saved as well and replaces even a higher level.
    SetAthenaLevel(5);
    if (Brask::SkillManager* skills = Brask::SkillManager::I()) skills->CheckAndUnlockSkills();
    D::Log("[调试] 雅典娜等级设为{0}，暴击技能已解锁", _athenaLevel);
}

// Shared body of the three rate commands. The rate is in percent, and `line` needs a {0} for the
// value.
void PlayerManager::DebugSetCritRate(float rate, const char* line) {
    if (!IsDebugMode()) return D::Warning(kDebugOff);
    Attribute* attribute = HeroAttribute();
    if (!attribute) return D::Warning("[调试] 玩家单位未找到，无法设置暴击率");
    attribute->SetCrit(rate);
    // Logs the rate read back from the attribute, not the argument, so the line shows what the
    // hero really has after the call.
    D::Log(line, attribute->Crit());
}

void PlayerManager::DebugSetCritRate100() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugSetCritRate100);
    DebugSetCritRate(100, "[调试] 暴击率设为100%，当前暴击率: {0}%");
}

void PlayerManager::DebugSetCritRate50() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugSetCritRate50);
    DebugSetCritRate(50, "[调试] 暴击率设为50%，当前暴击率: {0}%");
}

void PlayerManager::DebugSetCritRate0() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugSetCritRate0);
    DebugSetCritRate(0, "[调试] 暴击率设为0%，当前暴击率: {0}%");
}

// Reads without changing anything, so it can be used between the set commands to see the current
// rate.
void PlayerManager::DebugCheckCritRate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugCheckCritRate);
    if (!IsDebugMode()) return D::Warning(kDebugOff);
    Attribute* attribute = HeroAttribute();
    if (!attribute) return D::Warning("[调试] 玩家单位未找到，无法查看暴击率");
    D::Log("[调试] 当前暴击率: {0}%", attribute->Crit());
}

void PlayerManager::DebugTestCritSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugTestCritSound);
    if (!IsDebugMode()) return D::Warning(kDebugOff);
    if (!Hero()) D::Warning("[调试] 玩家行为组件未找到，无法播放暴击音效");
}

void PlayerManager::DebugCheckCritSoundCooldown() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerManager_DebugCheckCritSoundCooldown);
    if (!IsDebugMode()) return D::Warning(kDebugOff);
    if (!Hero()) D::Warning("[调试] 玩家行为组件未找到，无法查看冷却状态");
}
