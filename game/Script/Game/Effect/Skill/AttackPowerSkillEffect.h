// AttackPowerSkillEffect: while applied, the hero's weapon damage is multiplied by
// 1 + value / 100; the weapon reads the multiplier. Main thread.
#pragma once

#include "game/Script/Game/Effect/Skill/SkillEffectBase.h"

class AttackPowerSkillEffect : public SkillEffectBase {
public:
    bool Activate(Unit* target) override;
    void Deactivate(Unit* target) override;
    float AttackMultiplier() const { return _attackMultiplier; }

private:
    float _attackMultiplier = 1;
};
