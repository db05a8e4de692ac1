// CriticalRateSkillEffect: while applied, the hero's critical chance is the effect's value in
// percent (replaced, not added; the stats keep it within 0 to 100). Main thread.
#pragma once

#include "game/Script/Game/Effect/Skill/SkillEffectBase.h"

class CriticalRateSkillEffect : public SkillEffectBase {
public:
    bool Activate(Unit* target) override;
    void Deactivate(Unit* target) override;

private:
    float originalCriticalRate = 0;
    float criticalRateBonus = 0;
};
