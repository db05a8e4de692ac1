// MaxHealthSkillEffect: while applied, the hero's maximum health is raised by the effect's value
// in percent; health keeps its share of the maximum. Main thread.
#pragma once

#include "game/Script/Game/Effect/Skill/SkillEffectBase.h"

class MaxHealthSkillEffect : public SkillEffectBase {
public:
    bool Activate(Unit* target) override;
    void Deactivate(Unit* target) override;

private:
    float originalMaxHealth = 0;
    bool isHealthRestored = false;
};
