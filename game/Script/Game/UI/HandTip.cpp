/*
 * Shows a hand hint with its animation, hides it again after a set time, and keeps a saved flag
 * that lets ShowHandTips start it only once.
 */
#include "game/Script/Game/UI/HandTip.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HandTip::reflection_ =
    Host::RegisterType<HandTip>("HandTip")
        .Base<Host::Behaviour>()
        .Field("handTipObject", &HandTip::handTipObject)
        .Field("handTipAnimation", &HandTip::handTipAnimation)
        .Field("handTipDisplayDuration", &HandTip::handTipDisplayDuration)
        .Method("ShowHandTips", &HandTip::ShowHandTips)
        .Method("StartHandTip", &HandTip::StartHandTip);

// An object named "Shop" gives "Shop_isFirst"; objects with the same name share one flag, and
// renaming an object makes its hint new again.
std::string HandTip::Key() const {
    return gameObject()->name() + "_isFirst";
}

void HandTip::ShowHandTips() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HandTip_ShowHandTips);
    // The default of true stands for a hint with no saved entry; StartHandTip stores false.
    if (Brask::ESDataSave::Inst().Load<bool>(Key(), true)) StartHandTip();
}

void HandTip::StartHandTip() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HandTip_StartHandTip);
    // Recorded first, so a hint without its hand or animation still counts as shown.
    Brask::ESDataSave::Inst().Save<bool>(Key(), false);
    Host::GameObject* hand = handTipObject.Get();
    Host::Animation* animation = handTipAnimation.Get();
    if (!hand || !animation) return;
    hand->SetActive(true);
    animation->Play();
    StartCoroutine(HideAfterDelay());
}

Host::Routine HandTip::HideAfterDelay() {
    co_yield Host::WaitForSeconds(handTipDisplayDuration);
    // Looked up again because the hand may have been destroyed during the wait.
    if (Host::GameObject* hand = handTipObject.Get()) hand->SetActive(false);
}
