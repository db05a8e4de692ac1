/*
 * Switches the bubble's root object on and off and ends a blink through the same SetVisible call,
 * with blinking_ telling whether there is one to end.
 */
#include "game/Script/Game/UI/BubbleTip.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration BubbleTip::reflection_ = Host::RegisterType<BubbleTip>("BubbleTip")
                                                          .Base<Host::Behaviour>()
                                                          .Field("bubbleRoot", &BubbleTip::bubbleRoot)
                                                          .Field("blinkDuration", &BubbleTip::blinkDuration);

void BubbleTip::SetVisible(bool visible) {
    BRASK_PATCH_HOOK_VOID(PatchNo::BubbleTip_SetVisible, visible);
    if (Host::GameObject* root = bubbleRoot.Get()) root->SetActive(visible);
}

void BubbleTip::StopBlink() {
    BRASK_PATCH_HOOK_VOID(PatchNo::BubbleTip_StopBlink);
    // Without this check, stopping a blink that is not running would show a bubble that had been
    // hidden on purpose.
    if (!blinking_) return;
    blinking_ = false;
    SetVisible(true);
}
