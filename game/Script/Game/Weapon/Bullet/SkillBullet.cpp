#include "game/Script/Game/Weapon/Bullet/SkillBullet.h"

#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Weapon.h"

const Host::TypeRegistration SkillBullet::reflection_ = Host::RegisterType<SkillBullet>("SkillBullet").Base<Bullet>();

void SkillBullet::SetShooter(Unit* target, Weapon* firedBy) {
    targetUnit = target;
    weapon = firedBy;
}
