/*
 * Each click is forwarded to whichever UI manager exists at that moment, so no manager pointer is
 * kept, and the manager decides whether a sound plays and which one.
 */
#include "game/Script/Game/UI/UIButtonSoundInterceptor.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"

const Host::TypeRegistration UIButtonSoundInterceptor::reflection_ =
    Host::RegisterType<UIButtonSoundInterceptor>("UIButtonSoundInterceptor").Base<Host::Behaviour>();

void UIButtonSoundInterceptor::OnPointerClick(Host::PointerEventData& /*eventData*/) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::UIButtonSoundInterceptor_OnPointerClick);
    if (UIManager* ui = UIManager::I()) ui->PlayUIButtonSound();
}
