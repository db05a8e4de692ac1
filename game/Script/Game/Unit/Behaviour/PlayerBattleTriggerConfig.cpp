#include "game/Script/Game/Unit/Behaviour/PlayerBattleTriggerConfig.h"

#include "game/Script/Game/Unit/Behaviour/PlayerBattleTrigger.h"

std::shared_ptr<PlayerBattleTriggerConfig> PlayerBattleTriggerConfig::GetDefaultConfig() {
    return std::make_shared<PlayerBattleTriggerConfig>();
}

void PlayerBattleTriggerConfig::ApplyToTrigger(PlayerBattleTrigger* trigger) const {
    // The sensor has no field to keep the config itself in.
    if (!trigger) return;
    trigger->SetDetectionInterval(detectionInterval);
    trigger->SetEnemyLayerMask(enemyLayerMask);
}
