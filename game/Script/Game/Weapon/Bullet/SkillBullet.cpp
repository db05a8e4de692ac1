#include "game/Script/Game/Weapon/Bullet/SkillBullet.h"

const Host::TypeRegistration SkillBullet::reflection_ = Host::RegisterType<SkillBullet>("SkillBullet").Base<Bullet>();
