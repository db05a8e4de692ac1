// PlayerBattleTriggerConfig: the battle sensor's settings as a data asset. Only the detection
// interval and the layer mask reach a sensor; the other fields are kept for the asset's editors.
// Main thread.
#pragma once

#include <memory>

#include "host/base/Color.h"

class PlayerBattleTrigger;

struct PlayerBattleTriggerConfig {
    float detectionInterval = 0.1f;
    int enemyLayerMask = -1;
    int maxDetectionResults = 32;
    float outOfRangeTolerance = 0.05f;
    bool useSqrDistanceOptimization = true;
    bool enableDebugLogs = true;
    bool showDetectionRange = true;
    Host::Color rangeDisplayColor{1, 0, 0, 0.3f};

    static std::shared_ptr<PlayerBattleTriggerConfig> GetDefaultConfig();
    // Sets the trigger's interval and mask; nothing for none.
    void ApplyToTrigger(PlayerBattleTrigger* trigger) const;
};
