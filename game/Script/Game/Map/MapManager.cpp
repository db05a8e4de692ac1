/*
 * Keeps the map's registries of units, enemies and fogs and answers lookups from them. Unit
 * queries read three views of one scene scan, by id, by type and as a flat list, which are rebuilt
 * on demand when marked stale and from time to time by a coroutine; with the cache switched off
 * they scan the scene instead. Enemies and fogs sit in a list with dictionaries beside it. Refs
 * can outlast what they point to, so most readers test for life before use. Awake prepares empty
 * containers, and Start launches the coroutines that fill and tidy them.
 */
#include "game/Script/Game/Map/MapManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Interface/IItemDrop.h"
#include "game/Script/Game/Map/FogObject.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/WorkshopUpgrade.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Canvas.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Qor::D;
using UnitType = MapManager::UnitType;

namespace {

// Seeds the by-type map in InitializeUnitCache. A type missing here gets no list, so with the
// cache on GetUnitsByType would return nothing for it, though lookups by id would still find its
// units.
constexpr UnitType kUnitTypes[] = {UnitType::Player,   UnitType::Enemy, UnitType::Resource, UnitType::Object,
                                   UnitType::NavPoint, UnitType::Npc,   UnitType::Athena};
// A cache rebuild that takes longer than this logs a warning with its time and unit count.
constexpr double kSlowRebuildSeconds = 0.016;
constexpr float kMinRefreshInterval = 0.1f;
constexpr float kCleanupSeconds = 5.0f;

// The unit behind a ref, or null when the ref is empty or its unit is no longer alive. Cached
// lists are not told when a unit dies, so reads go through this.
Unit* Live(const Host::Ref<Unit>& ref) {
    Unit* u = ref.Get();
    return Host::IsAlive(u) ? u : nullptr;
}

// No type given matches every unit; callers pass std::nullopt to ask for any type.
bool OfType(const Unit* u, std::optional<UnitType> type) {
    return !type || u->unitType == *type;
}

template <typename T>
bool Contains(const std::vector<Host::Ref<T>>& list, const T* item) {
    // Compares the objects the refs yield, not the refs. Callers rule out a null item first, since
    // a ref that yields null would match it.
    return std::any_of(list.begin(), list.end(), [item](const Host::Ref<T>& r) { return r.Get() == item; });
}

template <typename T>
void Erase(std::vector<Host::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Host::Ref<T>& r) { return r.Get() == item; });
}

}  // namespace

const Host::TypeRegistration MapManager::reflection_ =
    Host::RegisterType<MapManager>("MapManager")
        .Base<Host::Behaviour>()
        .Field("player", &MapManager::player)
        .Field("dropItem", &MapManager::dropItem)
        .Field("_enableUnitCache", &MapManager::_enableUnitCache, Host::Visibility::Private)
        .Field("_cacheRefreshInterval", &MapManager::_cacheRefreshInterval, Host::Visibility::Private);

// --- Lifecycle ------------------------------------------------------------------------------

void MapManager::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_Awake);
    // Only empties the containers and creates the type lists. The first scan is left to the
    // delayed routine from Start or to the first query that needs the cache.
    InitializeUnitCache();
    InitializeGlobalEnemyList();
}

void MapManager::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_Start);
    // This routine and the enemy cleanup run even with the cache disabled; RefreshUnitCache then
    // returns without scanning. Only the periodic refresh depends on the flag.
    StartCoroutine(DelayedInitializeUnitCache());
    if (_enableUnitCache) StartCacheRefresh();
    StartCoroutine(GlobalEnemyListCleanupCoroutine());
}

void MapManager::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_OnDestroy);
    // Stops the periodic refresh before the lists are emptied, so that it cannot fill them again.
    StopCacheRefresh();
    ClearUnitCache();
    _globalEnemyList.clear();
    _globalEnemyDict.clear();
}

Host::Routine MapManager::DelayedInitializeUnitCache() {
    // Waits a tenth of a second and then one more frame, so that units created while the scene
    // starts are in the first regular scan. Queries made before that rebuild the cache themselves
    // through EnsureUnitCacheValid.
    co_yield Host::WaitForSeconds(0.1f);
    co_yield nullptr;
    RefreshUnitCache();
    _unitCacheInitialized = true;
}

Host::Routine MapManager::UnitCacheRefreshCoroutine() {
    while (true) {
        // The interval is read anew each round, so a change by SetCacheRefreshInterval takes
        // effect from the next wait.
        co_yield Host::WaitForSeconds(_cacheRefreshInterval);
        // Skips a round when a query has rebuilt the cache in the meantime. With an interval of 2
        // s, a rebuild 0.5 s ago and no dirty mark, nothing is scanned and the next check comes 2
        // s later.
        if (_unitCacheDirty || Host::Time::RealtimeSinceStartup() - _lastCacheRefreshTime > _cacheRefreshInterval)
            RefreshUnitCache();
    }
}

Host::Routine MapManager::GlobalEnemyListCleanupCoroutine() {
    while (true) {
        co_yield Host::WaitForSeconds(kCleanupSeconds);
        CleanupInvalidGlobalEnemies();
    }
}

void MapManager::StartCacheRefresh() {
    _cacheRefreshCoroutine = StartCoroutine(UnitCacheRefreshCoroutine());
}

void MapManager::StopCacheRefresh() {
    if (_cacheRefreshCoroutine) StopCoroutine(_cacheRefreshCoroutine);
    // Emptying the handle makes a second stop do nothing.
    _cacheRefreshCoroutine = {};
}

// --- Unit cache -----------------------------------------------------------------------------

std::vector<Unit*> MapManager::SceneUnits(bool includeInactive) const {
    std::vector<Unit*> units;
    SceneUnits(includeInactive, units);
    return units;
}

// The one place that asks the world for units. Dead ones are taken out here, so callers may use
// each pointer at once, but only for the moment: nothing keeps the units alive. The out form lets
// a rebuild reuse its buffer.
void MapManager::SceneUnits(bool includeInactive, std::vector<Unit*>& out) const {
    gameObject()->world().FindObjectsOfType(out, includeInactive);
    std::erase_if(out, [](Unit* u) { return !Host::IsAlive(u); });
}

// When several units share the id, the first in scan order that also fits the type wins. Each call
// is a full scene scan, so lookups try the cache before coming here.
Unit* MapManager::FirstSceneUnit(bool includeInactive, int actorId, std::optional<UnitType> unitType) const {
    for (Unit* u : SceneUnits(includeInactive))
        if (u->ID() == actorId && OfType(u, unitType)) return u;
    return nullptr;
}

std::vector<Unit*> MapManager::LiveUnits(const UnitList& list, std::optional<UnitType> unitType) {
    std::vector<Unit*> out;
    AppendLiveUnits(list, unitType, out);
    return out;
}

// Appends without clearing, keeps the list's order and skips dead units. The list itself stays as
// it is; GetUnitsByType does its own pruning.
void MapManager::AppendLiveUnits(const UnitList& list, std::optional<UnitType> unitType, std::vector<Unit*>& out) {
    for (const Host::Ref<Unit>& ref : list)
        if (Unit* u = Live(ref); u && OfType(u, unitType)) out.push_back(u);
}

void MapManager::EnsureUnitCacheValid() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_EnsureUnitCacheValid);
    // RefreshUnitCache clears the dirty mark but does not set the initialized flag; the delayed
    // routine does that. While the flag is off, each call here scans the scene again.
    if (!_unitCacheInitialized || _unitCacheDirty) RefreshUnitCache();
}

void MapManager::RefreshUnitCache() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_RefreshUnitCache);
    // With the cache off the lists stay as they are and the dirty mark stays set, so nothing is
    // taken for fresh.
    if (!_enableUnitCache) return;
    const auto started = std::chrono::steady_clock::now();
    // The id lists are emptied and refilled rather than dropped, so a rebuild over the same ids makes
    // none anew; ids left without a unit go afterwards. The ids must end up in the order the scan
    // first met them, as a rebuild from nothing lists them: when the kept order differs, they are.
    for (auto& [id, list] : _unitCacheById) list.clear();
    for (auto& [type, list] : _unitCacheByType) list.clear();
    _allUnitsCache.clear();
    _scanIdOrder.clear();
    // Active units only. An inactive unit that GetUnitByIdSmart added earlier therefore drops out
    // of the cache at this point and has to be searched for again.
    SceneUnits(false, _scanUnits);
    for (Unit* u : _scanUnits) {
        const Host::Ref<Unit> ref(u);
        const int id = u->ID();
        UnitList& byId = _unitCacheById.GetOrAdd(id);
        // All id lists were emptied above, so an empty one means that this scan meets the id for
        // the first time. The test must come before the push, or no id would be recorded.
        if (byId.empty()) _scanIdOrder.push_back(id);
        byId.push_back(ref);
        // Looks up without inserting, so only the types seeded at initialization get a list. A
        // unit of another type still goes into the id and flat lists.
        if (auto typed = _unitCacheByType.find(u->unitType); typed != _unitCacheByType.end())
            typed->second.push_back(ref);
        // The id is stored beside the ref, so AllactorIds can answer without touching the unit,
        // even when it has died since.
        _allUnitsCache.push_back({ref, id});
    }
    // Runs from the back so that a removal does not shift the entries still to be visited, and
    // takes the iterator from begin() each round because a removal may invalidate older ones.
    for (std::size_t i = _unitCacheById.size(); i-- > 0;) {
        const auto entry = _unitCacheById.begin() + static_cast<std::ptrdiff_t>(i);
        // The key is copied first, so that Remove does not work from a reference into the entry it
        // takes out.
        if (entry->second.empty()) _unitCacheById.Remove(int{entry->first});
    }
    // Example: the map kept ids 1, 2, 3 and the scan met 3, then 1. With 2 removed the map reads
    // 1, 3 against 3, 1, so it is emptied and filled again from the flat list, which is in scan
    // order. If the order already agrees, the refilled lists stay.
    if (!std::equal(_scanIdOrder.begin(), _scanIdOrder.end(), _unitCacheById.begin(), _unitCacheById.end(),
                    [](int id, const auto& entry) { return entry.first == id; })) {
        _unitCacheById.Clear();
        for (const CachedUnit& c : _allUnitsCache) _unitCacheById.GetOrAdd(c.actorId).push_back(c.unit);
    }
    _unitCacheDirty = false;
    _lastCacheRefreshTime = Host::Time::RealtimeSinceStartup();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (took > kSlowRebuildSeconds)
        D::Warning("[MapManager] Unit缓存刷新耗时: {0:F2}ms，找到 {1} 个Unit", took * 1000.0,
                   static_cast<int>(_allUnitsCache.size()));
}

void MapManager::ForceRefreshUnitCache() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_ForceRefreshUnitCache);
    // The mark is set first so that the cache still counts as stale if the refresh returns early
    // because caching is off.
    _unitCacheDirty = true;
    RefreshUnitCache();
}

// Drops everything, including the type lists, and creates one empty list for each known type.
// These must exist before a scan, because filling only looks types up. The dirty mark makes the
// next query rebuild.
void MapManager::InitializeUnitCache() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_InitializeUnitCache);
    _unitCacheById.Clear();
    _unitCacheByType.clear();
    _allUnitsCache.clear();
    _unitCacheInitialized = false;
    _unitCacheDirty = true;
    for (UnitType type : kUnitTypes) _unitCacheByType[type];
}

void MapManager::ClearUnitCache() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_ClearUnitCache);
    _unitCacheById.Clear();
    // Empties the type lists but keeps their keys, so that a later refresh still finds somewhere
    // to put each type.
    for (auto& [type, list] : _unitCacheByType) list.clear();
    _allUnitsCache.clear();
    _unitCacheInitialized = false;
    _unitCacheDirty = true;
}

// Enters one unit without a scan, for one that a search found outside the cache. The dirty mark is
// left alone: if it is set, the next checked query still rebuilds from the scene.
void MapManager::AddUnitToCache(Unit* unit) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_AddUnitToCache);
    if (!Host::IsAlive(unit) || !_enableUnitCache) return;
    const Host::Ref<Unit> ref(unit);
    _unitCacheById.GetOrAdd(unit->ID()).push_back(ref);
    if (auto typed = _unitCacheByType.find(unit->unitType);
        typed != _unitCacheByType.end() && !Contains(typed->second, unit))
        typed->second.push_back(ref);
    const bool listed = std::any_of(_allUnitsCache.begin(), _allUnitsCache.end(),
                                    [unit](const CachedUnit& c) { return c.unit.Get() == unit; });
    if (!listed) _allUnitsCache.push_back({ref, unit->ID()});
}

// The lists are found through the unit's present id and type, so it must still be alive to be
// asked for them.
void MapManager::RemoveUnitFromCache(Unit* unit) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_RemoveUnitFromCache);
    if (!Host::IsAlive(unit) || !_enableUnitCache) return;
    if (UnitList* list = _unitCacheById.Find(unit->ID())) {
        Erase(*list, unit);
        // Drops the id with its last unit. GetAllUnitsById searches the scene only for an id that
        // has no entry, so an empty list left behind would keep it from looking.
        if (list->empty()) _unitCacheById.Remove(unit->ID());
    }
    if (auto typed = _unitCacheByType.find(unit->unitType); typed != _unitCacheByType.end()) Erase(typed->second, unit);
    std::erase_if(_allUnitsCache, [unit](const CachedUnit& c) { return c.unit.Get() == unit; });
}

void MapManager::SetCacheRefreshInterval(float seconds) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_SetCacheRefreshInterval, seconds);
    // The floor keeps the coroutine from scanning the scene almost every frame: 0.02 becomes 0.1,
    // while 5 stays 5. Zero and negative values also end at 0.1.
    _cacheRefreshInterval = std::max(kMinRefreshInterval, seconds);
}

// Switching on starts from empty, dirty lists, so the first query scans. Switching off empties
// them and ends the periodic scan. The flag is set first, as the cache methods test it and queries
// choose between cache and scene by it.
void MapManager::SetUnitCacheEnabled(bool enabled) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_SetUnitCacheEnabled, enabled);
    _enableUnitCache = enabled;
    if (enabled) {
        InitializeUnitCache();
        StartCacheRefresh();
    } else {
        ClearUnitCache();
        StopCacheRefresh();
    }
}

std::vector<Unit*> MapManager::AllUnits() {
    BRASK_PATCH_HOOK(PatchNo::MapManager_AllUnits, std::vector<Unit*>);
    EnsureUnitCacheValid();
    std::vector<Unit*> out;
    out.reserve(_allUnitsCache.size());
    // Entries are not checked for life here, so a caller must test each one. In return the result
    // has the same length and order as AllactorIds, as long as no rebuild falls between the two
    // calls.
    for (const CachedUnit& c : _allUnitsCache) out.push_back(c.unit.Get());
    return out;
}

std::vector<int> MapManager::AllactorIds() {
    BRASK_PATCH_HOOK(PatchNo::MapManager_AllactorIds, std::vector<int>);
    EnsureUnitCacheValid();
    std::vector<int> out;
    out.reserve(_allUnitsCache.size());
    for (const CachedUnit& c : _allUnitsCache) out.push_back(c.actorId);
    return out;
}

// --- Unit queries ---------------------------------------------------------------------------

Unit* MapManager::GetUnitById(int actorId, std::optional<UnitType> unitType, UnitSearchStrategy searchStrategy) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetUnitById, Unit*, actorId, searchStrategy);
    // An id the cache holds with no live unit of that type goes on to the scene search: units share
    // ids across types (the tool workshop and its way point are both 20002), and one the cache has
    // not seen yet, or a replacement of a destroyed one, would else stay unfound by callers that
    // look it up once.
    if (_enableUnitCache && unitType)
        if (const UnitList* list = _unitCacheById.Find(actorId)) {
            // Reads the cache as it stands, without checking whether it is stale, so a hit costs
            // no scan. Only a call that names a type gets this shortcut; others go straight to the
            // chosen strategy.
            const std::vector<Unit*> live = LiveUnits(*list, unitType);
            if (!live.empty()) return live.front();
        }
    // Smart tries the refreshed cache, then active units, then inactive ones. The other strategy
    // makes a single scan that includes inactive units and leaves the cache unchanged.
    if (searchStrategy == UnitSearchStrategy::Smart) return GetUnitByIdSmart(actorId, unitType);
    return FindUnitByIdWithFindObjectsOfTypeAll(actorId, unitType);
}

Unit* MapManager::FindUnitById(int actorId, std::optional<UnitType> unitType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_FindUnitById, Unit*, actorId);
    return GetUnitById(actorId, unitType, UnitSearchStrategy::Smart);
}

// Goes from cheap to costly: cache, scan of active units, scan with inactive ones. An active unit
// is thus preferred to an inactive one with the same id when the cache has neither. A null result
// means that all steps failed.
Unit* MapManager::GetUnitByIdSmart(int actorId, std::optional<UnitType> unitType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetUnitByIdSmart, Unit*, actorId);
    if (_enableUnitCache) {
        EnsureUnitCacheValid();
        if (const UnitList* list = _unitCacheById.Find(actorId)) {
            const std::vector<Unit*> live = LiveUnits(*list, unitType);
            if (!live.empty()) return live.front();
        }
    }
    Unit* found = FindUnitByIdWithFindObjectsOfType(actorId, unitType);
    if (!found) found = FindUnitByIdWithFindObjectsOfTypeAll(actorId, unitType);
    if (!found) return nullptr;
    // Remembers the find so that the next lookup hits the cache. For an inactive unit this holds
    // only until the next rebuild, which scans active units alone.
    if (_enableUnitCache) AddUnitToCache(found);
    return found;
}

Unit* MapManager::FindUnitByIdWithFindObjectsOfType(int actorId, std::optional<UnitType> unitType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_FindUnitByIdWithFindObjectsOfType, Unit*, actorId);
    return FirstSceneUnit(false, actorId, unitType);
}

Unit* MapManager::FindUnitByIdWithFindObjectsOfTypeAll(int actorId, std::optional<UnitType> unitType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_FindUnitByIdWithFindObjectsOfTypeAll, Unit*, actorId);
    return FirstSceneUnit(true, actorId, unitType);
}

std::vector<Unit*> MapManager::GetUnitsByType(UnitType unitType) {
    std::vector<Unit*> out;
    GetUnitsByType(unitType, out);
    return out;
}

void MapManager::GetUnitsByType(UnitType unitType, std::vector<Unit*>& out) {
    out.clear();
    // The hook is written out because the result leaves through out and not as a return value. A
    // patch that yields a result replaces the whole query; otherwise the normal path runs.
    if (Brask::HotFix::PatchHook::Active()) [[unlikely]] {
        if (auto patched =
                Brask::HotFix::PatchHook::Call<std::vector<Unit*>>(PatchNo::MapManager_GetUnitsByType, unitType)) {
            out = *std::move(patched);
            return;
        }
    }
    if (!_enableUnitCache) {
        for (Unit* u : SceneUnits(false))
            if (u->unitType == unitType) out.push_back(u);
        return;
    }
    EnsureUnitCacheValid();
    const auto typed = _unitCacheByType.find(unitType);
    if (typed == _unitCacheByType.end()) return;
    // No type filter is passed, because the list already holds one type. A shorter result then
    // means dead entries and nothing else, which the pruning below relies on; with a filter it
    // could throw out living units.
    AppendLiveUnits(typed->second, std::nullopt, out);
    // Prune what is gone, so the stored list does not grow with the dead.
    if (out.size() != typed->second.size()) typed->second.assign(out.begin(), out.end());
}

// Both ends count: a range of 10 to 12 takes ids 10, 11 and 12. A minimum above the maximum gives
// an empty result. Units come in scan order, not sorted by id.
std::vector<Unit*> MapManager::GetUnitsByIdRange(int minId, int maxId) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetUnitsByIdRange, std::vector<Unit*>, minId, maxId);
    std::vector<Unit*> out;
    if (!_enableUnitCache) {
        for (Unit* u : SceneUnits(false))
            if (u->ID() >= minId && u->ID() <= maxId) out.push_back(u);
        return out;
    }
    EnsureUnitCacheValid();
    for (const CachedUnit& c : _allUnitsCache)
        if (Unit* u = Live(c.unit); u && u->ID() >= minId && u->ID() <= maxId) out.push_back(u);
    return out;
}

// Gives at most one unit for each requested id, in request order, and leaves out ids that have
// none. Asking for 5, 7, 5 when 7 is unknown returns the unit of 5 twice, so positions need not
// line up with the request.
std::vector<Unit*> MapManager::GetUnitsByIds(const std::vector<int>& actorIds, std::optional<UnitType> unitType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetUnitsByIds, std::vector<Unit*>);
    std::vector<Unit*> out;
    if (!_enableUnitCache) {
        // Without the cache each id gets its own Smart search, which can also return an inactive
        // unit.
        for (int id : actorIds)
            if (Unit* u = GetUnitById(id, unitType, UnitSearchStrategy::Smart)) out.push_back(u);
        return out;
    }
    EnsureUnitCacheValid();
    for (int id : actorIds) {
        const UnitList* list = _unitCacheById.Find(id);
        if (!list) continue;
        const std::vector<Unit*> live = LiveUnits(*list);
        if (live.empty()) {
            // The id is listed but all its units have died, so the cache is out of date. It is
            // only marked: the loop goes on with the present lists, and the next checked query
            // rebuilds them.
            _unitCacheDirty = true;
            continue;
        }
        const auto match = std::find_if(live.begin(), live.end(), [&](Unit* u) { return OfType(u, unitType); });
        if (match != live.end()) out.push_back(*match);
    }
    return out;
}

std::vector<Unit*> MapManager::GetAllUnitsById(int actorId, std::optional<UnitType> unitType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetAllUnitsById, std::vector<Unit*>, actorId);
    if (_enableUnitCache) {
        EnsureUnitCacheValid();
        // An id with an entry is answered from the cache even if no live unit of the type is left;
        // only an id without an entry leads to a scene scan.
        if (const UnitList* list = _unitCacheById.Find(actorId)) return LiveUnits(*list, unitType);
    }
    std::vector<Unit*> out;
    for (Unit* u : SceneUnits(false))
        if (u->ID() == actorId && OfType(u, unitType)) out.push_back(u);
    return out;
}

// Chooses among the units sharing an id. Without a hero, ClosestToPlayer orders nothing and the
// first in list order wins, as with any strategy not handled below.
Unit* MapManager::GetUnitByIdWithPriority(int actorId, std::optional<UnitType> unitType,
                                          UnitPriorityStrategy priorityStrategy) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetUnitByIdWithPriority, Unit*, actorId, priorityStrategy);
    std::vector<Unit*> units = GetAllUnitsById(actorId, unitType);
    if (units.empty()) return nullptr;
    if (units.size() == 1) return units.front();
    PlayerBehaviour* hero = player.Get();
    if (priorityStrategy == UnitPriorityStrategy::ClosestToPlayer && hero) {
        const Host::Vector3 at = hero->transform()->position();
        // The stable sort keeps list order between units at equal distance, so the choice does not
        // flip between calls with the same list.
        std::stable_sort(units.begin(), units.end(), [&](Unit* a, Unit* b) {
            return Host::Vector3::Distance(a->transform()->position(), at) <
                   Host::Vector3::Distance(b->transform()->position(), at);
        });
    } else if (priorityStrategy == UnitPriorityStrategy::MostRecentlyActive) {
        // Goes by whether a unit is active in the hierarchy now; no times are compared. Active
        // units move to the front in their old order, and if none is active the first listed unit
        // is returned.
        std::stable_partition(units.begin(), units.end(), [](Unit* u) { return u->gameObject()->activeInHierarchy(); });
    }
    return units.front();
}

int MapManager::GetUnitCountById(int actorId) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetUnitCountById, int, actorId);
    if (!_enableUnitCache) {
        const std::vector<Unit*> units = SceneUnits(false);
        return static_cast<int>(std::count_if(units.begin(), units.end(), [&](Unit* u) { return u->ID() == actorId; }));
    }
    EnsureUnitCacheValid();
    const UnitList* list = _unitCacheById.Find(actorId);
    return list ? static_cast<int>(LiveUnits(*list).size()) : 0;
}

std::vector<int> MapManager::GetConflictingIds() {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetConflictingIds, std::vector<int>);
    std::vector<int> out;
    if (!_enableUnitCache) {
        // Counts ids in the order they are met: units with ids 5, 7, 5 give 5 a count of 2 and 7 a
        // count of 1, so only 5 is returned, once.
        Qor::InsertionOrderedMap<int, int> counts;
        for (Unit* u : SceneUnits(false)) ++counts.GetOrAdd(u->ID());
        for (const auto& [id, count] : counts)
            if (count >= 2) out.push_back(id);
        return out;
    }
    EnsureUnitCacheValid();
    for (const auto& [id, list] : _unitCacheById)
        if (list.size() >= 2) out.push_back(id);
    return out;
}

void MapManager::WarnMissingComponent(std::string_view objectName, std::string_view typeName) {
    D::Warning("[MapManager] 物体 '" + std::string(objectName) + "' 上没有找到 " + std::string(typeName) + " 组件");
}

// Tries the world's own lookup, then the cached units, then a walk over all active objects, and
// returns the first match. Only a complete miss or an empty name logs a warning.
Host::GameObject* MapManager::FindObjectByName(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_FindObjectByName, Host::GameObject*, name);
    if (name.empty()) {
        D::Warning("[MapManager] 物体名称不能为空");
        return nullptr;
    }
    Host::World& world = gameObject()->world();
    if (Host::GameObject* found = world.Find(name)) return found;
    // Uses the cache without refreshing it. A stale list does no harm here, since dead units are
    // skipped and a missing one is still caught by the walk below.
    if (_enableUnitCache && _unitCacheInitialized)
        for (const CachedUnit& c : _allUnitsCache)
            if (Unit* u = Live(c.unit); u && u->gameObject()->name() == name) return u->gameObject();
    for (Host::GameObject* g : world.AllObjects())
        if (Host::IsAlive(g) && g->activeInHierarchy() && g->name() == name) return g;
    D::Warning("[MapManager] 未找到名称为 '" + std::string(name) + "' 的物体");
    return nullptr;
}

WorkshopUpgrade* MapManager::GetWorkshopById(int actorId) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetWorkshopById, WorkshopUpgrade*, actorId);
    // The type matters: ids are shared across types, and another unit with this id need not carry
    // the workshop component. A unit without it gives null, the same as no unit.
    Unit* u = GetUnitById(actorId, UnitType::Object, UnitSearchStrategy::Smart);
    return u ? u->GetComponent<WorkshopUpgrade>() : nullptr;
}

// --- Enemy lists ----------------------------------------------------------------------------

bool MapManager::AddEnemyToGlobalList(EnemyBehaviour* enemy) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_AddEnemyToGlobalList, bool);
    // The life test comes first because the object is read below. An enemy already listed is
    // refused, so it is announced once and later removed by a single call.
    if (!Host::IsAlive(enemy) || Contains(_globalEnemyList, enemy)) return false;
    _globalEnemyList.emplace_back(enemy);
    const int id = enemy->gameObject()->GetInstanceID();
    // The key is the instance id of the game object, not a unit id, so many enemies of one kind
    // can be listed side by side.
    _globalEnemyDict[id] = enemy;
    // Raised after list and dictionary both hold the enemy, so a handler that queries the registry
    // sees the new state.
    OnGlobalEnemyListChanged.Raise(enemy, true);
    D::Log("[MapManager] 添加怪物到全局列表: {0} (ID: {1}), 当前总数: {2}", enemy->gameObject()->name(), id,
           GlobalEnemyCount());
    return true;
}

bool MapManager::RemoveEnemyFromGlobalList(EnemyBehaviour* enemy) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_RemoveEnemyFromGlobalList, bool);
    // Does not ask for a living enemy, only for a listed one, so one that has just died can still
    // be taken out. Its game object must still be readable for the key and the log.
    if (!enemy || !Contains(_globalEnemyList, enemy)) return false;
    Erase(_globalEnemyList, enemy);
    const int id = enemy->gameObject()->GetInstanceID();
    _globalEnemyDict.erase(id);
    // As on adding, handlers run when the registry has already changed; the flag false marks a
    // removal.
    OnGlobalEnemyListChanged.Raise(enemy, false);
    D::Log("[MapManager] 从全局列表移除怪物: {0} (ID: {1}), 当前总数: {2}", enemy->gameObject()->name(), id,
           GlobalEnemyCount());
    return true;
}

EnemyBehaviour* MapManager::GetGlobalEnemyById(int instanceId) const {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetGlobalEnemyById, EnemyBehaviour*, instanceId);
    const auto found = _globalEnemyDict.find(instanceId);
    return found == _globalEnemyDict.end() ? nullptr : found->second.Get();
}

bool MapManager::IsEnemyInGlobalList(EnemyBehaviour* enemy) const {
    BRASK_PATCH_HOOK(PatchNo::MapManager_IsEnemyInGlobalList, bool);
    return enemy && Contains(_globalEnemyList, enemy);
}

// Everything of the validity rule but the active flag, which is off while the enemy gets up.
bool MapManager::IsEnemyUp(EnemyBehaviour* enemy) const {
    if (!Host::IsAlive(enemy) || !enemy->gameObject()->activeInHierarchy()) return false;
    const Unit* u = enemy->Unit();
    // A missing unit or attribute counts as not up, so a half-built enemy is neither targeted nor
    // kept by the cleanup.
    const Attribute* a = u ? u->attribute.Get() : nullptr;
    return a && a->Health() > 0 && !enemy->IsDie();
}

bool MapManager::IsEnemyValid(EnemyBehaviour* enemy) const {
    BRASK_PATCH_HOOK(PatchNo::MapManager_IsEnemyValid, bool);
    // The strict rule, used for targeting. The cleanup uses IsEnemyUp alone, so an enemy may be
    // listed but not yet valid.
    return IsEnemyUp(enemy) && enemy->IsActive();
}

std::vector<EnemyBehaviour*> MapManager::GetGlobalEnemiesInRange(const Host::Vector3& center, float radius,
                                                                 bool filterValidOnly) {
    std::vector<EnemyBehaviour*> out;
    GetGlobalEnemiesInRange(center, radius, filterValidOnly, out);
    return out;
}

void MapManager::GetGlobalEnemiesInRange(const Host::Vector3& center, float radius, bool filterValidOnly,
                                         std::vector<EnemyBehaviour*>& out) {
    out.clear();
    if (Brask::HotFix::PatchHook::Active()) [[unlikely]] {
        if (auto patched = Brask::HotFix::PatchHook::Call<std::vector<EnemyBehaviour*>>(
                PatchNo::MapManager_GetGlobalEnemiesInRange, center, radius, filterValidOnly)) {
            out = *std::move(patched);
            return;
        }
    }
    // Squared distances avoid a root for each enemy. With radius 10 the bound is 100; an enemy
    // offset by (6, 0, 8) gives 36 + 64 = 100, which is not above it, so the edge counts as
    // inside.
    const float bound = radius * radius;
    for (const Host::Ref<EnemyBehaviour>& ref : _globalEnemyList) {
        EnemyBehaviour* enemy = ref.Get();
        if (!Host::IsAlive(enemy)) continue;
        if ((enemy->transform()->position() - center).SqrMagnitude() > bound) continue;
        // The validity test comes after the distance test, so that unit and attribute are read
        // only for enemies within range.
        if (filterValidOnly && !IsEnemyValid(enemy)) continue;
        out.push_back(enemy);
    }
}

EnemyBehaviour* MapManager::GetClosestGlobalEnemy(const Host::Vector3& position, float maxDistance,
                                                  bool filterValidOnly) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetClosestGlobalEnemy, EnemyBehaviour*, position, maxDistance,
                     filterValidOnly);
    EnemyBehaviour* closest = nullptr;
    // Starting from the limit makes it part of the comparison: an enemy at exactly maxDistance is
    // not taken, unlike the edge in GetGlobalEnemiesInRange. Between two at equal distance the
    // earlier in the list stays.
    float best = maxDistance;
    for (const Host::Ref<EnemyBehaviour>& ref : _globalEnemyList) {
        EnemyBehaviour* enemy = ref.Get();
        if (!Host::IsAlive(enemy) || (filterValidOnly && !IsEnemyValid(enemy))) continue;
        const float distance = Host::Vector3::Distance(enemy->transform()->position(), position);
        if (distance < best) {
            best = distance;
            closest = enemy;
        }
    }
    return closest;
}

// Takes out enemies that are dead, gone or inactive in the hierarchy and returns how many. It
// raises no change event, unlike RemoveEnemyFromGlobalList, so listeners learn nothing of these
// removals.
int MapManager::CleanupInvalidGlobalEnemies() {
    BRASK_PATCH_HOOK(PatchNo::MapManager_CleanupInvalidGlobalEnemies, int);
    int removed = 0;
    // Runs backwards because erasing moves later entries down; going forwards would skip the one
    // after each removal.
    for (std::size_t i = _globalEnemyList.size(); i-- > 0;) {
        EnemyBehaviour* enemy = _globalEnemyList[i].Get();
        // An enemy getting up is not active yet; it stays, or the hero could never target it.
        if (Host::IsAlive(enemy) && IsEnemyUp(enemy)) continue;
        if (enemy) _globalEnemyDict.erase(enemy->gameObject()->GetInstanceID());
        _globalEnemyList.erase(_globalEnemyList.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
    }
    if (removed > 0) D::Log("[MapManager] 清理了 {0} 个无效怪物，当前总数: {1}", removed, GlobalEnemyCount());
    return removed;
}

void MapManager::InitializeGlobalEnemyList() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_InitializeGlobalEnemyList);
    _globalEnemyList.clear();
    _globalEnemyDict.clear();
    D::Log("[MapManager] 全局怪物列表初始化完成");
}

std::string MapManager::GetGlobalEnemyStatistics() const {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetGlobalEnemyStatistics, std::string);
    std::string text = Host::Format("全局怪物总数: {0}", GlobalEnemyCount());
    if (_globalEnemyList.empty()) return text;
    int valid = 0, dead = 0, inactive = 0;
    for (const Host::Ref<EnemyBehaviour>& ref : _globalEnemyList) {
        const EnemyBehaviour* enemy = ref.Get();
        if (!Host::IsAlive(enemy)) continue;
        // Death is tested first, so a dead enemy that is still active counts as dead. Destroyed
        // entries are in the total but in none of the three groups: of 5 listed with 1 destroyed,
        // the groups add up to 4. Valid here means only alive and active, which is looser than
        // IsEnemyValid.
        if (enemy->IsDie())
            ++dead;
        else if (enemy->IsActive())
            ++valid;
        else
            ++inactive;
    }
    return text + Host::Format("\n有效怪物: {0}, 死亡怪物: {1}, 非激活怪物: {2}", valid, dead, inactive);
}

// --- Debug printouts ------------------------------------------------------------------------

void MapManager::PrintAllUnitsInfo() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_PrintAllUnitsInfo);
    const auto line = [](Unit* u) {
        D::Log("ID: {0}, 名称: {1}, 类型: {2}, 激活状态: {3}", u->ID(), u->gameObject()->name(), u->unitType,
               u->gameObject()->activeInHierarchy());
    };
    if (_enableUnitCache) {
        EnsureUnitCacheValid();
        D::Log("=== 缓存中的Unit信息（共{0}个） ===", static_cast<int>(_allUnitsCache.size()));
        for (const CachedUnit& c : _allUnitsCache)
            if (Unit* u = Live(c.unit)) line(u);
        return;
    }
    const std::vector<Unit*> units = SceneUnits(false);
    D::Log("=== 实时查找的Unit信息（共{0}个） ===", static_cast<int>(units.size()));
    for (Unit* u : units) line(u);
}

void MapManager::PrintCacheStatistics() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_PrintCacheStatistics);
    D::Log("[MapManager] === Unit缓存统计信息 ===");
    D::Log("缓存启用状态: {0}", _enableUnitCache);
    D::Log("缓存初始化状态: {0}", _unitCacheInitialized);
    D::Log("缓存脏状态: {0}", _unitCacheDirty);
    D::Log("总Unit数量: {0}", static_cast<int>(_allUnitsCache.size()));
    D::Log("按ID索引的Unit数量: {0}", static_cast<int>(_unitCacheById.size()));
    // This may rebuild the cache. The flags and counts printed above then show the state before
    // it, the type counts and refresh time below the state after.
    const std::vector<int> conflicts = GetConflictingIds();
    if (conflicts.empty()) {
        D::Log("没有发现ID冲突");
    } else {
        D::Warning("发现 {0} 个ID冲突:", static_cast<int>(conflicts.size()));
        for (int id : conflicts) D::Warning("  ID {0}: {1} 个Unit", id, GetUnitCountById(id));
    }
    for (const auto& [type, list] : _unitCacheByType) D::Log("类型 {0}: {1} 个", type, static_cast<int>(list.size()));
    D::Log("上次缓存刷新时间: {0:F2}s", _lastCacheRefreshTime);
    D::Log("缓存刷新间隔: {0:F2}s", _cacheRefreshInterval);
}

void MapManager::PrintIdConflicts() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_PrintIdConflicts);
    const std::vector<int> conflicts = GetConflictingIds();
    if (conflicts.empty()) return D::Log("[MapManager] 没有发现ID冲突");
    D::Warning("[MapManager] 发现 {0} 个ID冲突:", static_cast<int>(conflicts.size()));
    for (int id : conflicts) {
        const std::vector<Unit*> units = GetAllUnitsById(id);
        D::Warning("ID {0} 对应 {1} 个Unit:", id, static_cast<int>(units.size()));
        for (Unit* u : units)
            D::Warning("  - {0} (类型: {1}, 激活: {2})", u->gameObject()->name(), u->unitType,
                       u->gameObject()->activeInHierarchy());
    }
}

// Sorts states in the same order as the statistics, so each line agrees with the totals. The
// caller checks that the enemy is alive.
std::string MapManager::EnemyLine(EnemyBehaviour* enemy) {
    const char* state = enemy->IsDie() ? "死亡" : enemy->IsActive() ? "激活" : "非激活";
    return Host::Format("  - {0} (ID: {1}, 类型: {2}, 状态: {3})", enemy->gameObject()->name(),
                        enemy->gameObject()->GetInstanceID(), enemy->EnemyKind(), state);
}

void MapManager::PrintGlobalEnemyStatistics() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_PrintGlobalEnemyStatistics);
    D::Log("[MapManager] === 全局怪物列表统计信息 ===");
    D::Log(GetGlobalEnemyStatistics());
    if (_globalEnemyList.empty()) return;
    D::Log("详细怪物列表:");
    for (const Host::Ref<EnemyBehaviour>& ref : _globalEnemyList)
        if (EnemyBehaviour* enemy = ref.Get(); Host::IsAlive(enemy)) D::Log(EnemyLine(enemy));
}

// A manual check that only reads and logs. It looks up the first listed enemy by its key and by
// membership, then runs both distance queries around the hero; parts without an enemy or hero are
// skipped.
void MapManager::TestGlobalEnemyList() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_TestGlobalEnemyList);
    D::Log("[MapManager] === 测试全局怪物列表功能 ===");
    D::Log(GetGlobalEnemyStatistics());
    if (!_globalEnemyList.empty())
        if (EnemyBehaviour* first = _globalEnemyList.front().Get(); Host::IsAlive(first)) {
            const std::string name = first->gameObject()->name();
            const bool found = GetGlobalEnemyById(first->gameObject()->GetInstanceID()) == first;
            D::Log("查找测试: " + name + " - " + (found ? "成功" : "失败"));
            D::Log("列表检查测试: " + name + " - " + (IsEnemyInGlobalList(first) ? "在列表中" : "不在列表中"));
        }
    if (PlayerBehaviour* hero = player.Get(); Host::IsAlive(hero)) {
        const Host::Vector3 at = hero->transform()->position();
        D::Log("范围检测测试: 玩家10米范围内有 {0} 个怪物",
               static_cast<int>(GetGlobalEnemiesInRange(at, 10, true).size()));
        if (EnemyBehaviour* closest = GetClosestGlobalEnemy(at, 20, true))
            D::Log("最近怪物测试: {0} 距离 {1:F2} 米", closest->gameObject()->name(),
                   Host::Vector3::Distance(closest->transform()->position(), at));
    }
    D::Log("测试完成");
}

// --- Fog --------------------------------------------------------------------------------------

void MapManager::AddFogObject(FogObject* fog) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_AddFogObject);
    // A second registration of the same fog does nothing, so a fog found by InitializeFogObjects
    // may also announce itself.
    if (!Host::IsAlive(fog) || Contains(_fogObjects, fog)) return;
    RegisterFog(fog);
}

// Keeps the list and both dictionaries in step. When two fogs share a name or an id, the later one
// takes the dictionary entry and the earlier is found only through the list.
void MapManager::RegisterFog(FogObject* fog) {
    _fogObjects.emplace_back(fog);
    _fogNameDict[fog->FogName()] = fog;
    _fogIdDict[fog->FogID()] = fog;
}

void MapManager::RemoveFogObject(FogObject* fog) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_RemoveFogObject);
    // Tests for null only, not for life, so that a fog on its way to being destroyed can still be
    // taken out.
    if (!fog) return;
    Erase(_fogObjects, fog);
    _fogNameDict.erase(fog->FogName());
    _fogIdDict.erase(fog->FogID());
}

// Rebuilds the registry from the scene instead of adding to it. All three containers are emptied
// together, so no key is left pointing to a fog that the list lacks.
void MapManager::InitializeFogObjects() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_InitializeFogObjects);
    const std::vector<FogObject*> found = gameObject()->world().FindObjectsOfType<FogObject>();
    _fogObjects.clear();
    _fogNameDict.clear();
    _fogIdDict.clear();
    for (FogObject* fog : found)
        if (Host::IsAlive(fog)) RegisterFog(fog);
    D::Log("[MapManager] 迷雾对象初始化完成，找到 {0} 个迷雾对象", static_cast<int>(_fogObjects.size()));
}

FogObject* MapManager::GetFogByName(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetFogByName, FogObject*, name);
    if (const auto found = _fogNameDict.find(std::string(name)); found != _fogNameDict.end())
        if (FogObject* fog = found->second.Get()) return fog;
    // The warning is logged here, so the callers that switch a fog by name just return false on a
    // miss.
    D::Warning("[MapManager] 未找到名称为 '" + std::string(name) + "' 的迷雾对象");
    return nullptr;
}

FogObject* MapManager::GetFogById(int id) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetFogById, FogObject*, id);
    if (const auto found = _fogIdDict.find(id); found != _fogIdDict.end())
        if (FogObject* fog = found->second.Get()) return fog;
    D::Warning("[MapManager] 未找到ID为 '{0}' 的迷雾对象", id);
    return nullptr;
}

// True means that the fog was found, not that anything changed: one that already stands ignores
// the call and still gives true. The same holds for the other three switches.
bool MapManager::ActivateFog(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_ActivateFogByName, bool, name);
    FogObject* fog = GetFogByName(name);
    if (!fog) return false;
    fog->Activate();
    return true;
}

bool MapManager::ActivateFog(int id) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_ActivateFogById, bool, id);
    FogObject* fog = GetFogById(id);
    if (!fog) return false;
    fog->Activate();
    return true;
}

bool MapManager::DeactivateFog(std::string_view name, int navAgentType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_DeactivateFogByName, bool, name, navAgentType);
    FogObject* fog = GetFogByName(name);
    if (!fog) return false;
    fog->Deactivate(navAgentType);
    return true;
}

bool MapManager::DeactivateFog(int id, int navAgentType) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_DeactivateFogById, bool, id, navAgentType);
    FogObject* fog = GetFogById(id);
    if (!fog) return false;
    fog->Deactivate(navAgentType);
    return true;
}

std::vector<FogObject*> MapManager::FogsInState(bool active) const {
    std::vector<FogObject*> out;
    // Built from the list rather than the dictionaries, so fogs that share a name or an id are all
    // included.
    for (const Host::Ref<FogObject>& ref : _fogObjects)
        if (FogObject* fog = ref.Get(); Host::IsAlive(fog) && fog->IsActive() == active) out.push_back(fog);
    return out;
}

std::vector<FogObject*> MapManager::GetActiveFogs() const {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetActiveFogs, std::vector<FogObject*>);
    return FogsInState(true);
}

std::vector<FogObject*> MapManager::GetInactiveFogs() const {
    BRASK_PATCH_HOOK(PatchNo::MapManager_GetInactiveFogs, std::vector<FogObject*>);
    return FogsInState(false);
}

// --- Monsters and drops -----------------------------------------------------------------------

bool MapManager::ActivateMonster(std::string_view monsterId) {
    BRASK_PATCH_HOOK(PatchNo::MapManager_ActivateMonster, bool, monsterId);
    // A decimal integer, as the trigger table writes it: blanks around it and a sign allowed.
    while (!monsterId.empty() && std::isspace(static_cast<unsigned char>(monsterId.front())))
        monsterId.remove_prefix(1);
    while (!monsterId.empty() && std::isspace(static_cast<unsigned char>(monsterId.back()))) monsterId.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so a leading plus is taken off by hand.
    if (!monsterId.empty() && monsterId.front() == '+') monsterId.remove_prefix(1);
    int actorId = 0;
    const auto [end, error] = std::from_chars(monsterId.data(), monsterId.data() + monsterId.size(), actorId);
    // The whole text must be the number: " +120 " gives 120, while "12a" fails because parsing
    // stops before the end. Empty text and values too large for an int fail too.
    if (monsterId.empty() || error != std::errc() || end != monsterId.data() + monsterId.size()) return false;
    // Smart search is needed because a monster waiting to be activated is inactive, and only its
    // last step looks at inactive units. The unit must be of type Object.
    Unit* unit = GetUnitById(actorId, UnitType::Object, UnitSearchStrategy::Smart);
    if (!unit) return false;
    unit->gameObject()->SetActive(true);
    return true;
}

void MapManager::CreateItemDrops(const Host::Vector3& position, const Resource& resource, int count) {
    // Also keeps the division below from a zero count.
    if (count < 1) return;
    // The remainder goes to the first drops, one each, so the parts add up to the whole: 10 over 3
    // gives 4, 3, 3. An amount below the count leaves zeros, as 2 over 3 gives 1, 1, 0.
    const int share = resource.amount / count;
    const int rest = resource.amount % count;
    for (int i = 0; i < count; ++i) CreateItemDrop(position, Resource(resource.resourceId, share + (i < rest ? 1 : 0)));
}

void MapManager::CreateItemDrop(const Host::Vector3& position, const Resource& resource) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MapManager_CreateItemDrop, position);
    MapManager* registry = I();
    // The registered map's prefab comes first; this object's own is used only when no map is
    // registered.
    const std::shared_ptr<Host::Template> prefab = registry ? registry->dropItem : dropItem;
    Brask::Domain::IScreenFacts* screens = Brask::Domain::ScreenFacts();
    Host::Canvas* canvas = screens ? screens->DropCanvas() : nullptr;
    if (!prefab) return D::Error("请设置物品掉落预制体！");
    Host::InstantiateOptions options;
    // The canvas is optional: without one the copy is created with no parent, and Launch receives
    // null for it.
    if (canvas) options.parent = canvas->transform();
    Host::GameObject* copy = Host::Instantiate(*prefab, options);
    if (!copy) return;
    IItemDrop* drop = copy->GetComponent<IItemDrop>();
    if (!drop) {
        D::Error("预制体上没有ItemDropController组件！");
        // The copy already exists in the scene, so it is destroyed here; otherwise an object that
        // nothing drives would stay behind.
        copy->world().Destroy(copy);
        return;
    }
    // Without the HUD the drop keeps its own target; it still announces the amount on arrival.
    const Brask::Domain::IResourceIcons* icons = Brask::Domain::ResourceIcons();
    Host::Transform* icon = icons ? icons->IconOf(resource.resourceId) : nullptr;
    drop->Launch(position, resource, canvas, icon);
}
