#include "game/Script/Game/Unit/Behaviour/Behaviour.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/FSM/StateFactory.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Behaviour::reflection_ =
    Host::RegisterType<Behaviour>("Behaviour")
        .Base<Host::Behaviour>()
        .Field("dialogTextKey", &Behaviour::dialogTextKey)
        .Field("soundMaxDistance", &Behaviour::soundMaxDistance)
        .Field("soundFullVolumeDistance", &Behaviour::soundFullVolumeDistance);

Behaviour::~Behaviour() = default;

void Behaviour::Change(UnitState& value, std::shared_ptr<MiniGame::Common::StateBase>& object, KeptStates& kept,
                       UnitState next) {
    if (next == value) return;
    if (std::shared_ptr<MiniGame::Common::StateBase> leaving = object) leaving->OnExit();
    value = next;
    object = StateFor(kept, next);
    if (std::shared_ptr<MiniGame::Common::StateBase> entering = object) entering->OnEnter(nullptr, nullptr);
}

std::shared_ptr<MiniGame::Common::StateBase> Behaviour::StateFor(KeptStates& kept, UnitState state) {
    const auto i = static_cast<std::size_t>(state);
    if (i >= kept.size() || !Game::FSM::StateFactory::IsStateless(state) || Brask::HotFix::PatchHook::Active())
        return Game::FSM::StateFactory::CreateState(state, this);
    // Held elsewhere means still entering further up the stack: that entry keeps its own object. One
    // whose life status was moved on is no longer as made.
    std::shared_ptr<MiniGame::Common::StateBase>& made = kept[i];
    if (!made || made.use_count() > 1 || made->Status() != MiniGame::Common::BaseStatus::Default)
        made = Game::FSM::StateFactory::CreateState(state, this);
    return made;
}

void Behaviour::ChangeState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_ChangeState, state);
    Change(currentState, fsmCurrentState, keptStates, state);
}

void Behaviour::ChangeBaseState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_ChangeBaseState, state);
    Change(currentBaseState, fsmCurrentBaseState, keptBaseStates, state);
}

::Unit* Behaviour::Unit() const {
    BRASK_PATCH_HOOK(PatchNo::Behaviour_Unit, ::Unit*);
    return unit.Get();
}

void Behaviour::SetUnit(::Unit* u) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_SetUnit);
    unit = u;
}

bool Behaviour::IsLife() const {
    BRASK_PATCH_HOOK(PatchNo::Behaviour_IsLife, bool);
    const ::Unit* u = unit.Get();
    const Attribute* a = u ? u->attribute.Get() : nullptr;
    return a && a->Health() > 0;
}

void Behaviour::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_Init);
}

void Behaviour::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_Awake);
}

bool Behaviour::IsHittable(::Unit* /*caster*/) {
    BRASK_PATCH_HOOK(PatchNo::Behaviour_IsHittable, bool);
    return true;
}

void Behaviour::Update() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_Update);
    if (std::shared_ptr<MiniGame::Common::StateBase> running = fsmCurrentState)
        running->OnUpdate(Host::Time::DeltaTime());
}

EnemyBehaviour* Behaviour::GetNearestEnemy(float attackDistance,
                                           const std::vector<Host::Ref<EnemyBehaviour>>* candidates) {
    BRASK_PATCH_HOOK(PatchNo::Behaviour_GetNearestEnemy, EnemyBehaviour*, attackDistance);
    // Without a list, the enemies the hero's battle sensor keeps in range.
    if (!candidates) {
        MapManager* map = MapManager::I();
        if (!map) return nullptr;
        candidates = &map->EnemyInRangeList();
    }
    if (candidates->empty()) return nullptr;
    EnemyBehaviour* nearest = nullptr;
    float bound = attackDistance;
    const Host::Vector3 from = transform()->position();
    for (const Host::Ref<EnemyBehaviour>& ref : *candidates) {
        EnemyBehaviour* enemy = ref.Get();
        if (!enemy || !enemy->IsHittable(unit.Get()) || !enemy->IsActive() || enemy->CurrentState() == UnitState::Dead)
            continue;
        const float distance = Host::Vector3::Distance(from, enemy->transform()->position());
        if (distance < bound) {
            bound = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

void Behaviour::PlaySoundEffect(std::string_view clip) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_PlaySoundEffect, clip);
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect(clip);
}

void Behaviour::PlaySoundEffectWithDistance(std::string_view clip, std::optional<float> maxDistance,
                                            std::optional<float> fullVolumeDistance) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Behaviour_PlaySoundEffectWithDistance, clip);
    if (clip.empty()) return;
    SoundManager* sound = SoundManager::I();
    if (!sound) return;
    const ::Unit* u = unit.Get();
    const Host::Vector3 at = (u ? u->transform() : transform())->position();
    sound->PlaySoundEffectWithDistance(clip, at, maxDistance.value_or(soundMaxDistance),
                                       fullVolumeDistance.value_or(soundFullVolumeDistance));
}
