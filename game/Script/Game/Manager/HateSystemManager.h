// HateSystemManager: keeps the list of every hate table in the scene (refreshed on its first frame
// and every 60th frame after), holds one shared configuration it can hand to all of them, switches
// them all on or off, clears them, gives statistics and adds test hate. Not a single-instance
// manager: nothing else calls it. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Unit/Behaviour/HateSystem.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class HateSystemManager : public Host::Behaviour {
public:
    void InitializeManager();
    // The active hate tables of the scene, in the scene's order.
    void RefreshHateSystemsList();
    // Every listed table takes the global configuration (shares the one record).
    void ApplyGlobalConfigToAll();
    void SetGlobalHateThreshold(int threshold);
    void SetGlobalDecayInterval(float seconds);
    // Switches the global record and every listed table.
    void SetAllHateSystemsEnabled(bool enabled);
    std::string GetHateSystemStatistics() const;
    // One line per listed table that still exists: its object's name and its statistics.
    std::vector<std::string> GetAllHateSystemDetails() const;
    void PrintAllHateSystemInfo() const;
    void ClearAllHateRecords();
    // 10 damage from the hero on every active enemy with a hate table (5 hate each).
    void TestHateSystem();
    const std::shared_ptr<HateSystemConfig>& GetGlobalConfig() const { return globalConfig; }
    void SetGlobalConfig(std::shared_ptr<HateSystemConfig> config);
    std::vector<HateSystem*> GetAllHateSystems() const;
    bool IsInitialized() const { return isInitialized; }

    // Set per scene object; read by no operation.
    bool enableGlobalDebug = true;
    bool showHateBars = true;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    std::shared_ptr<HateSystemConfig> globalConfig = std::make_shared<HateSystemConfig>();
    std::vector<Host::Ref<HateSystem>> allHateSystems;
    std::vector<HateSystem*> _found;  // a refresh's search, kept for the next one
    bool isInitialized = false;
};
