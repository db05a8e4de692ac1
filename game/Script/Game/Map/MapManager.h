// MapManager: the game scene's registry of what stands on the map. The unit cache indexes every
// Unit of the scene by actor id and kind, rebuilt from a scene scan (units never register
// themselves); the queries fall back to searching the scene when the cache misses. The enemies
// register themselves in the global enemy list, which the range and nearest-enemy queries walk;
// the hero's battle sensor keeps the list of enemies in range. Also the hero reference, the defeat
// flag, the fog registry, the monster wake-up and the item drops. Reached through MapManager::I().
//
// Query results are new lists of units live at the time of the call, for use at once: keep no
// pointer from them across frames. Main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Resource/Resource.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/assets/Template.h"
#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/base/TypeName.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class EnemyBehaviour;
class FogObject;
class PlayerBehaviour;
class Unit;
class WorkshopUpgrade;

// How a lookup by id searches past the cache.
enum class UnitSearchStrategy { FindObjectsOfTypeAll = 0, Smart = 1 };
HOST_ENUM_NAMES(UnitSearchStrategy, FindObjectsOfTypeAll, Smart);
// Which of several units with one id a lookup returns.
enum class UnitPriorityStrategy { FirstValid = 0, ClosestToPlayer = 1, MostRecentlyActive = 2, HighestLevel = 3 };
HOST_ENUM_NAMES(UnitPriorityStrategy, FirstValid, ClosestToPlayer, MostRecentlyActive, HighestLevel);

class MapManager : public Qor::SingletonMonoBehaviour<MapManager> {
public:
    using UnitType = Brask::GameEnum::UnitType;
    using EnemyList = std::vector<Host::Ref<EnemyBehaviour>>;
    using FogList = std::vector<Host::Ref<FogObject>>;

    // --- Unit cache -------------------------------------------------------------------------
    // Rebuilds when the delayed first build has not run yet or the cache is dirty.
    void EnsureUnitCacheValid();
    // A full rebuild from the scene (nothing with the cache off); warns when it takes over 16 ms.
    void RefreshUnitCache();
    void ForceRefreshUnitCache();
    void MarkUnitCacheDirty() { _unitCacheDirty = true; }
    // Empties the cache and makes one empty list per unit type; not initialised, dirty.
    void InitializeUnitCache();
    // Empties the cache, keeping the type lists' keys; not initialised, dirty.
    void ClearUnitCache();
    // Incremental add and removal; nothing for null or with the cache off.
    void AddUnitToCache(Unit* unit);
    void RemoveUnitFromCache(Unit* unit);
    // Seconds between periodic rebuilds, at least 0.1.
    void SetCacheRefreshInterval(float seconds);
    float CacheRefreshInterval() const { return _cacheRefreshInterval; }
    // On: a new cache and the periodic refresh; off: every query searches the scene.
    void SetUnitCacheEnabled(bool enabled);
    bool UnitCacheEnabled() const { return _enableUnitCache; }
    // Every cached unit in scan order (a unit destroyed since the last rebuild reads as null;
    // empty with the cache off), and the id of each, repeats included.
    std::vector<Unit*> AllUnits();
    std::vector<int> AllactorIds();

    // --- Unit queries -----------------------------------------------------------------------
    // With a type, the cache first (without a rebuild); then the strategy's search.
    Unit* GetUnitById(int actorId, std::optional<UnitType> unitType = std::nullopt,
                      UnitSearchStrategy searchStrategy = UnitSearchStrategy::Smart);
    Unit* FindUnitById(int actorId, std::optional<UnitType> unitType = std::nullopt);
    // The cache (after a rebuild when needed), then the active-scene search, then the search of
    // every unit, inactive ones included; what a search finds enters the cache.
    Unit* GetUnitByIdSmart(int actorId, std::optional<UnitType> unitType = std::nullopt);
    Unit* FindUnitByIdWithFindObjectsOfType(int actorId, std::optional<UnitType> unitType = std::nullopt);
    Unit* FindUnitByIdWithFindObjectsOfTypeAll(int actorId, std::optional<UnitType> unitType = std::nullopt);
    std::vector<Unit*> GetUnitsByType(UnitType unitType);
    // The same into `out` (cleared first), for callers that keep a list between frames.
    void GetUnitsByType(UnitType unitType, std::vector<Unit*>& out);
    // Ids from minId to maxId, both included.
    std::vector<Unit*> GetUnitsByIdRange(int minId, int maxId);
    // At most one unit per id, in the order of the ids.
    std::vector<Unit*> GetUnitsByIds(const std::vector<int>& actorIds, std::optional<UnitType> unitType = std::nullopt);
    std::vector<Unit*> GetAllUnitsById(int actorId, std::optional<UnitType> unitType = std::nullopt);
    Unit* GetUnitByIdWithPriority(int actorId, std::optional<UnitType> unitType,
                                  UnitPriorityStrategy priorityStrategy);
    int GetUnitCountById(int actorId);
    // Ids held by two or more units (with the cache on, counting units destroyed since the last
    // rebuild).
    std::vector<int> GetConflictingIds();
    Host::GameObject* FindObjectByName(std::string_view name);
    // The T on the object FindObjectByName finds; none when there is no such object, and a warning
    // when the object has no T.
    template <typename T>
    T* FindComponentByName(std::string_view objectName) {
        Host::GameObject* found = FindObjectByName(objectName);
        if (!found) return nullptr;
        if (T* component = found->GetComponent<T>()) return component;
        WarnMissingComponent(objectName, Host::ShortTypeNameOf<T>());
        return nullptr;
    }
    WorkshopUpgrade* GetWorkshopById(int actorId);

    // --- Enemy lists ------------------------------------------------------------------------
    // The stored list itself: the battle sensor adds and removes, readers walk it.
    EnemyList& EnemyInRangeList() { return _enemyInRangeList; }
    void SetEnemyInRangeList(EnemyList list) { _enemyInRangeList = std::move(list); }
    const EnemyList& GlobalEnemyList() const { return _globalEnemyList; }
    int GlobalEnemyCount() const { return static_cast<int>(_globalEnemyList.size()); }
    // False for null or an enemy already listed.
    bool AddEnemyToGlobalList(EnemyBehaviour* enemy);
    // False for null or an enemy not listed.
    bool RemoveEnemyFromGlobalList(EnemyBehaviour* enemy);
    // By the instance id of the enemy's scene object.
    EnemyBehaviour* GetGlobalEnemyById(int instanceId) const;
    bool IsEnemyInGlobalList(EnemyBehaviour* enemy) const;
    // Alive, active in the scene, with unit and stats, health above 0, not dying, active.
    bool IsEnemyValid(EnemyBehaviour* enemy) const;
    // The listed enemies within `radius` of `center` (the radius itself included), in list order.
    std::vector<EnemyBehaviour*> GetGlobalEnemiesInRange(const Host::Vector3& center, float radius,
                                                         bool filterValidOnly);
    // The same into `out` (cleared first), for callers that keep a list between frames.
    void GetGlobalEnemiesInRange(const Host::Vector3& center, float radius, bool filterValidOnly,
                                 std::vector<EnemyBehaviour*>& out);
    // The listed enemy strictly nearer than `maxDistance`, the earlier on ties; null when none.
    EnemyBehaviour* GetClosestGlobalEnemy(const Host::Vector3& position, float maxDistance, bool filterValidOnly);
    // Removes enemies that are gone or dead (one still getting up stays); returns how many went.
    int CleanupInvalidGlobalEnemies();
    void InitializeGlobalEnemyList();
    std::string GetGlobalEnemyStatistics() const;
    // Raised on every registration (true) and removal (false), inside that call.
    Host::Event<EnemyBehaviour*, bool> OnGlobalEnemyListChanged;

    // True while the defeat screen is shown.
    bool IsDefeat() const { return isDefeat; }
    void SetIsDefeat(bool value) { isDefeat = value; }

    // --- Debug printouts (log lines) --------------------------------------------------------
    void PrintAllUnitsInfo();
    void PrintCacheStatistics();
    void PrintIdConflicts();
    void PrintGlobalEnemyStatistics();
    void TestGlobalEnemyList();

    // --- Fog --------------------------------------------------------------------------------
    // Run by the fog volumes when they are created and destroyed.
    void AddFogObject(FogObject* fog);
    void RemoveFogObject(FogObject* fog);
    // The registry anew from the fog volumes of the active scene.
    void InitializeFogObjects();
    void RefreshFogObjects() { InitializeFogObjects(); }
    // The latest registered volume of that name or id; a warning and null when none.
    FogObject* GetFogByName(std::string_view name);
    FogObject* GetFogById(int id);
    FogObject* FindFogByName(std::string_view name) { return GetFogByName(name); }
    FogObject* FindFogById(int id) { return GetFogById(id); }
    // False only when no volume answers; true also when it already was in that state.
    bool ActivateFog(std::string_view name);
    bool ActivateFog(int id);
    bool DeactivateFog(std::string_view name, int navAgentType);
    bool DeactivateFog(int id, int navAgentType);
    std::vector<FogObject*> GetActiveFogs() const;
    std::vector<FogObject*> GetInactiveFogs() const;
    FogList& FogObjects() { return _fogObjects; }

    // --- Monsters and drops -----------------------------------------------------------------
    // Switches on the Object unit whose actor id the decimal text names (found even while it is
    // inactive). False for other text or when no such unit exists.
    bool ActivateMonster(std::string_view monsterId);
    // One drop widget flying from `position` to the resource's HUD icon; it announces the amount
    // when it arrives. The caller credits the stock itself.
    void CreateItemDrop(const Host::Vector3& position, const Resource& resource);
    // `count` drops of `resource`, each carrying (and announcing on arrival) its own share of the
    // amount: the shares add up to it, the first drops taking what does not divide evenly.
    void CreateItemDrops(const Host::Vector3& position, const Resource& resource, int count);

    // Set per scene object.
    Host::Ref<PlayerBehaviour> player;
    std::shared_ptr<Host::Template> dropItem;

protected:
    void Awake() override;
    // Starts the delayed first build, the periodic refresh and the enemy clean-up.
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    using UnitList = std::vector<Host::Ref<Unit>>;
    struct CachedUnit {
        Host::Ref<Unit> unit;
        int actorId = 0;
    };

    Host::Routine DelayedInitializeUnitCache();
    Host::Routine UnitCacheRefreshCoroutine();
    Host::Routine GlobalEnemyListCleanupCoroutine();
    void StartCacheRefresh();
    void StopCacheRefresh();
    // The units of the active scene, or of every loaded object, inactive ones included.
    std::vector<Unit*> SceneUnits(bool includeInactive) const;
    // The same into `out` (emptied first).
    void SceneUnits(bool includeInactive, std::vector<Unit*>& out) const;
    Unit* FirstSceneUnit(bool includeInactive, int actorId, std::optional<UnitType> unitType) const;
    // The live units of a cached id list, of `unitType` when given.
    static std::vector<Unit*> LiveUnits(const UnitList& list, std::optional<UnitType> unitType = std::nullopt);
    static void AppendLiveUnits(const UnitList& list, std::optional<UnitType> unitType, std::vector<Unit*>& out);
    bool IsEnemyUp(EnemyBehaviour* enemy) const;
    // List append, name and id entries replaced.
    void RegisterFog(FogObject* fog);
    std::vector<FogObject*> FogsInState(bool active) const;
    static std::string EnemyLine(EnemyBehaviour* enemy);
    static void WarnMissingComponent(std::string_view objectName, std::string_view typeName);

    EnemyList _enemyInRangeList;
    bool isDefeat = false;
    EnemyList _globalEnemyList;
    std::unordered_map<int, Host::Ref<EnemyBehaviour>> _globalEnemyDict;
    FogList _fogObjects;
    std::unordered_map<std::string, Host::Ref<FogObject>> _fogNameDict;
    std::unordered_map<int, Host::Ref<FogObject>> _fogIdDict;
    bool _enableUnitCache = true;
    float _cacheRefreshInterval = 1.0f;
    Qor::InsertionOrderedMap<int, UnitList> _unitCacheById;
    std::map<UnitType, UnitList> _unitCacheByType;
    std::vector<CachedUnit> _allUnitsCache;
    std::vector<int> _scanIdOrder;  // a rebuild's ids in the order its scan met them
    std::vector<Unit*> _scanUnits;  // a rebuild's scan, kept for the next one
    bool _unitCacheInitialized = false;
    bool _unitCacheDirty = true;
    float _lastCacheRefreshTime = 0;
    Host::RoutineHandle _cacheRefreshCoroutine;
};
