/*
 * Maps a unit state value to a fresh state object, after giving a hot-fix patch the chance to take
 * the call over. IsStateless is the companion question: whether a slot may keep such an object and
 * enter it again. The two must be kept in step when a state is added.
 */
#include "game/Script/Game/Unit/FSM/StateFactory.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/FSM/AthenaDefendState.h"
#include "game/Script/Game/Unit/FSM/AttackState.h"
#include "game/Script/Game/Unit/FSM/BeAttackState.h"
#include "game/Script/Game/Unit/FSM/CollectState.h"
#include "game/Script/Game/Unit/FSM/DeadState.h"
#include "game/Script/Game/Unit/FSM/HitState.h"
#include "game/Script/Game/Unit/FSM/IdleState.h"
#include "game/Script/Game/Unit/FSM/NavPathState.h"
#include "game/Script/Game/Unit/FSM/NoneState.h"
#include "game/Script/Game/Unit/FSM/PrayState.h"
#include "game/Script/Game/Unit/FSM/RescueState.h"
#include "game/Script/Game/Unit/FSM/RunState.h"
#include "game/Script/Game/Unit/FSM/UnCollectState.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

// The caller receives shared ownership, while the state gets `owner` as a plain pointer. Null is a
// valid answer, from a patch or from an unknown value, so callers must check for it.
std::shared_ptr<MiniGame::Common::StateBase> StateFactory::CreateState(Brask::GameEnum::UnitState state,
                                                                       ::Behaviour* owner) {
    // A patch can only answer nil here: the slot then holds no object.
    if (Brask::HotFix::PatchHook::Active()) [[unlikely]]
        if (Brask::HotFix::PatchHook::CallVoid(PatchNo::StateFactory_CreateState, state)) return nullptr;
    using S = Brask::GameEnum::UnitState;
    // Each call allocates, even for the same value twice: two requests for Idle give two separate
    // objects.
    switch (state) {
        case S::None: return std::make_shared<NoneState>(owner);
        case S::Idle: return std::make_shared<IdleState>(owner);
        case S::Run: return std::make_shared<RunState>(owner);
        case S::Attack: return std::make_shared<AttackState>(owner);
        case S::Dead: return std::make_shared<DeadState>(owner);
        case S::Hit: return std::make_shared<HitState>(owner);
        case S::Collect: return std::make_shared<CollectState>(owner);
        case S::UnCollect: return std::make_shared<UnCollectState>(owner);
        case S::Rescue: return std::make_shared<RescueState>(owner);
        case S::BeAttack: return std::make_shared<BeAttackState>(owner);
        case S::Pray: return std::make_shared<PrayState>(owner);
        case S::NavPath: return std::make_shared<NavPathState>(owner);
        case S::AthenaDefend: return std::make_shared<AthenaDefendState>(owner);
        // A value outside the enumeration leaves the slot without a state object.
        default: return nullptr;
    }
}

bool StateFactory::IsStateless(Brask::GameEnum::UnitState state) {
    using S = Brask::GameEnum::UnitState;
    // The three listed states have fields of their own, such as a target, progress flags or the
    // shield flag. A new state with fields must be added here, or a reused object would carry old
    // values into its next entry. Any other value answers true, even one for which CreateState
    // returns null.
    return state != S::Collect && state != S::UnCollect && state != S::AthenaDefend;
}

}  // namespace Game::FSM
