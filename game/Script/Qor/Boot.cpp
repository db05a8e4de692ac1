/*
 * Registers the component type with the host under the name "Boot"; its two callbacks hold nothing
 * but their patch hooks.
 */
#include "game/Script/Qor/Boot.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Boot::reflection_ = Host::RegisterType<Boot>("Boot").Base<Host::Behaviour>();

void Boot::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Boot_Start);
}

void Boot::Update() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Boot_Update);
}
