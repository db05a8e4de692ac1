// SkillComponentEffect: the skill attack. Applying it changes nothing on the hero (it logs its
// activation as failed and never counts as applied); the weapon's skill shot only needs the
// skill unlocked. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Effect/Skill/SkillEffectBase.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"

class SkillComponentEffect : public SkillEffectBase {
public:
    bool Activate(Unit* target) override;
    void Deactivate(Unit* target) override;

private:
    std::string skillComponentPrefabName;
    Host::Ref<Host::GameObject> skillComponentInstance;
    bool isComponentAdded = false;
};
