#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Unit.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration NpcBehaviour::reflection_ =
    Host::RegisterType<NpcBehaviour>("NpcBehaviour").Base<Behaviour>();

void NpcBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_OnDie);
    ::Unit* u = Unit();
    if (Host::NavMeshAgent* agent = u ? u->agent.Get() : nullptr) agent->SetEnabled(false);
}
