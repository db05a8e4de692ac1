// SkillEffectBase: the scene component every skill effect derives from: the row's id, kind, value
// and description, the applied flag, the target test and the activation log line. Each effect
// lives on a scene object of its own, made by SkillEffectFactory. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/ISkillEffect.h"
#include "host/object/Component.h"

class SkillEffectBase : public Host::Behaviour, public ISkillEffect {
public:
    using SkillEffectType = Brask::GameEnum::SkillEffectType;

    int EffectID() const override { return effectID; }
    SkillEffectType EffectType() const override { return effectType; }
    float EffectValue() const override { return effectValue; }
    bool IsActive() const override { return isActive; }
    std::string GetEffectDescription() const override;

    virtual void Initialize(int id, SkillEffectType type, float value, const std::string& description);
    virtual void SetActiveState(bool active) { isActive = active; }
    // The target and its stats exist.
    virtual bool ValidateTarget(Unit* target) const;
    // "[技能效果] 效果 <id> (<kind>) 激活成功|失败，目标: <name>".
    virtual void LogEffectActivation(Unit* target, bool success) const;

protected:
    int effectID = 0;
    SkillEffectType effectType = SkillEffectType::None;
    float effectValue = 0;
    std::string effectText;
    bool isActive = false;
    std::string effectDescription;
};
