/*
 * Sets up a map actor when it is created and shows floating damage numbers at its position. Awake
 * caches the parts found on the object, settles the aim point, then chooses by unitType which
 * behaviour to bind and whether the number templates are loaded. Bind links unit and behaviour
 * both ways before the behaviour's Init runs. ShowDamage later copies those templates, so a unit
 * without them shows no number.
 */
#include "game/Script/Game/Unit/Unit.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/IDamageNumber.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// Must stay above the Unit registration: statics in one source file are initialised in order of
// definition, so the enum is registered before the type with a field of that kind.
const Host::EnumRegistration kUnitType = Host::RegisterEnum<Brask::GameEnum::UnitType>("Brask.GameEnum.UnitType");
}  // namespace

// The strings are names of their own: the private id_ is registered as "ID". The agent, animator,
// templates and behaviour are left out because Awake fills them.
const Host::TypeRegistration Unit::reflection_ = Host::RegisterType<Unit>("Unit")
                                                     .Base<Host::Behaviour>()
                                                     .Field("ID", &Unit::id_, Host::Visibility::Private)
                                                     .Field("attribute", &Unit::attribute)
                                                     .Field("healthBar", &Unit::healthBar)
                                                     .Field("unitType", &Unit::unitType)
                                                     .Field("hurtPoint", &Unit::hurtPoint);

int Unit::ID() const {
    BRASK_PATCH_HOOK(PatchNo::Unit_ID, int);
    return id_;
}

void Unit::SetID(int id) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unit_SetID, id);
    id_ = id;
}

::Behaviour* Unit::Behaviour() const {
    BRASK_PATCH_HOOK(PatchNo::Unit_Behaviour, ::Behaviour*);
    return behaviour_.Get();
}

// Replaces the handle alone. Unlike Bind it neither tells the behaviour its unit nor runs Init.
void Unit::SetBehaviour(::Behaviour* behaviour) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unit_SetBehaviour);
    behaviour_ = behaviour;
}

// "DamageObj" becomes the path "prefab/DamageObj". Either result may be null, so both are tested
// where they are used.
void Unit::LoadDamageTemplates() {
    damagePerfab = GameUtil::GetPrefab("DamageObj");
    critDamagePerfab = GameUtil::GetPrefab("CritDamageObj");
}

// The order matters: both links are in place before Init, so Init can reach the unit and the unit
// can return its behaviour. A null behaviour just leaves the unit without one.
void Unit::Bind(::Behaviour* behaviour) {
    behaviour_ = behaviour;
    if (!behaviour) return;
    behaviour->SetUnit(this);
    behaviour->Init();
}

void Unit::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unit_Awake);
    Host::GameObject* self = gameObject();
    ownerLayers = self->layer();
    agent = GetComponent<Host::NavMeshAgent>();
    animator = GetComponent<Host::Animator>();
    // An aim point set in the scene wins. Otherwise the first direct child named "HurtPoint" is
    // taken (deeper ones are not searched), and failing that the unit's own object.
    if (!hurtPoint) {
        Host::GameObject* point = self;
        for (Host::Transform* child : transform()->children())
            if (child->gameObject()->name() == "HurtPoint") {
                point = child->gameObject();
                break;
            }
        hurtPoint = point;
    }
    switch (unitType) {
        case UnitType::Player:
        case UnitType::Enemy: {
            ::Behaviour* found = unitType == UnitType::Player
                                     ? static_cast<::Behaviour*>(GetComponent<PlayerBehaviour>())
                                     : static_cast<::Behaviour*>(GetComponent<EnemyBehaviour>());
            Bind(found);
            LoadDamageTemplates();
            break;
        }
        // Missing parts are added here, not just looked up, and the attribute and templates are
        // ready before Bind runs Init.
        case UnitType::Resource:
            attribute = self->GetOrAddComponent<Attribute>();
            behaviour_ = self->GetOrAddComponent<ResourceBehavicour>();
            LoadDamageTemplates();
            Bind(behaviour_.Get());
            break;
        case UnitType::Npc: Bind(GetComponent<NpcBehaviour>()); break;
        case UnitType::Athena: Bind(GetComponent<AthenaBehaviour>()); break;
        default: break;
    }
}

// Takes the unit's position but not its rotation, so the copy starts unturned whichever way the
// unit faces.
Host::GameObject* Unit::CopyAtUnit(const Host::Template& prefab) {
    return Host::Instantiate(prefab, {.position = transform()->position(), .rotation = Host::Quaternion::identity()});
}

void Unit::ShowNormalDamage(float damage) {
    if (!damagePerfab) return;
    Host::GameObject* copy = CopyAtUnit(*damagePerfab);
    if (!copy) return;
    if (auto* text = copy->GetComponent<IDamageNumber>()) text->ShowNumber(damage, transform());
    copy->world().Destroy(copy, 1.0f);
}

void Unit::ShowDamage(float damage, DamageType type, bool isCrit) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unit_ShowDamage, damage, type, isCrit);
    // Either sign of a critical hit is enough. The critical copy lasts 1.5 s, the normal one 1 s;
    // without a critical template the same damage is shown as a normal number.
    if (type == DamageType::Crit || isCrit) {
        if (critDamagePerfab) {
            Host::GameObject* copy = CopyAtUnit(*critDamagePerfab);
            if (!copy) return;
            if (auto* text = copy->GetComponent<IDamageNumber>()) {
                text->ShowNumber(damage, transform());
                copy->world().Destroy(copy, 1.5f);
            } else {
                // A copy that cannot show a number is removed at once, after the normal number has
                // taken its place.
                Qor::D::Warning("CritDamageText组件未找到，使用普通伤害显示");
                ShowNormalDamage(damage);
                copy->world().Destroy(copy);
            }
            return;
        }
        Qor::D::Warning("暴击伤害预制体未设置，使用普通伤害显示");
    }
    ShowNormalDamage(damage);
}
