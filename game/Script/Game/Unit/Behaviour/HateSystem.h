// HateSystem: an enemy's hate table. Every attacker that hits the enemy gets a record whose hate
// grows with the damage (capped), counts its hits and decays once the attacker stays quiet; the
// table switches its current target to an attacker after enough hits or when the hate runs high,
// and announces the switch through OnTargetChanged. The configuration record may be shared by
// several tables (the hate system manager hands one out). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/base/Event.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class Behaviour;

// The tuning of a hate table.
struct HateSystemConfig {
    int targetSwitchThreshold = 2;  // hits that make the table switch to an attacker
    float decayInterval = 5;        // seconds between two decay passes
    float decayAmount = 1;          // hate removed per pass from each idle record
    float decayStartTime = 10;      // seconds after its last hit before a record decays
    float maxHateValue = 100;       // cap; 0.8 of it also makes the table switch
    bool enableHateSystem = true;
    bool showDebugInfo = false;
};

// One attacker's entry, copied into and out of the table.
struct HateRecord {
    HateRecord() = default;
    // Last hit now, no hits counted.
    HateRecord(int id, ::Behaviour* who, float hate);

    int attackerId = 0;
    Host::Ref<::Behaviour> attacker;
    float hateValue = 0;
    float lastAttackTime = 0;  // game time of the last hit
    int attackCount = 0;
};

class HateSystem : public Host::Behaviour {
public:
    // Adds `amount` for `attacker`; true when the table switched to it.
    bool AddHate(::Behaviour* attacker, float amount, bool forceTargetSwitch);
    bool ShouldSwitchTarget(const HateRecord& record) const;
    // False for none or the current hate target.
    bool SwitchToTarget(::Behaviour* newTarget);
    // Moves the target to the most hated attacker; an emptied table keeps its last target.
    void UpdateCurrentHateTarget();
    // The highest hate, the latest hit on a tie; none when disabled or empty.
    ::Behaviour* GetHighestHateAttacker() const;
    void ReduceHate(int attackerId, float amount);
    void ClearHate(int attackerId);
    // Empties the table and forgets the target without announcing it.
    void ClearAllHate();
    float GetHateValue(int attackerId) const;
    int GetAttackCount(int attackerId) const;
    ::Behaviour* CurrentHateTarget() const { return currentHateTarget.Get(); }
    int HateRecordCount() const { return static_cast<int>(hateRecords.size()); }
    bool IsEnabled() const { return config->enableHateSystem; }
    // The table in the order the attackers first hit.
    const std::vector<HateRecord>& HateRecords() const { return hateRecords; }
    // The key of an attacker's record.
    static int AttackerId(const ::Behaviour* attacker);

    void InitializeHateSystem();
    // Takes `shared` as this table's configuration (null is ignored).
    void SetConfig(std::shared_ptr<HateSystemConfig> shared);
    const std::shared_ptr<HateSystemConfig>& Config() const { return config; }
    // Changes the configuration record itself, so every table sharing it is switched too.
    void SetEnabled(bool enabled);
    void StartDecayCoroutine();
    void StopDecayCoroutine();
    bool IsDecayRunning() const { return decayCoroutine.IsRunning(); }

    std::string GetHateStatistics() const;
    void PrintHateInfo() const;

    Host::Event<::Behaviour*, ::Behaviour*> OnTargetChanged;  // old (may be none), new
    Host::Event<int, float> OnHateValueChanged;               // attacker id, new hate

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine HateDecayCoroutine();
    HateRecord* Find(int attackerId);
    const HateRecord* Find(int attackerId) const;
    void Remove(int attackerId);
    // Switched off: no records, no target, no decay; the next switch on initialises anew.
    void Shutdown();
    std::string ObjectName() const;

    std::shared_ptr<HateSystemConfig> config = std::make_shared<HateSystemConfig>();
    std::vector<HateRecord> hateRecords;
    Host::Ref<::Behaviour> currentHateTarget;
    Host::RoutineHandle decayCoroutine;
    bool isInitialized = false;
};
