// ISkillEffect: what the skill manager and the weapon ask of an applied skill effect: its id,
// kind and value, whether it is applied, and applying it to and taking it off a unit. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"

class Unit;

class ISkillEffect {
public:
    virtual ~ISkillEffect() = default;
    virtual int EffectID() const = 0;
    virtual Brask::GameEnum::SkillEffectType EffectType() const = 0;
    virtual float EffectValue() const = 0;
    virtual bool IsActive() const = 0;
    // False when the effect cannot apply to `target` (null, or without stats).
    virtual bool Activate(Unit* target) = 0;
    virtual void Deactivate(Unit* target) = 0;
    virtual std::string GetEffectDescription() const = 0;
};
