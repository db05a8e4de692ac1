/*
 * Shows one resource until it is tapped. OnRequested hands the id to InitUI, which sets the icon
 * and plays the animation, while the sound belongs to Start; the two do not depend on each other's
 * order.
 */
#include "game/Script/Game/UI/UI_Drop.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Drop::reflection_ = Host::RegisterType<UI_Drop>("UI_Drop")
                                                        .Base<Host::Behaviour>()
                                                        .Field("_Image", &UI_Drop::_Image)
                                                        .Field("_Animation", &UI_Drop::_Animation)
                                                        .Method("OnTouchClick", &UI_Drop::OnTouchClick);

void UI_Drop::Start() {
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_GetItem");
}

// May be called again on an open view: icon and stored id change and the animation is played, but
// the sound is not repeated.
void UI_Drop::InitUI(Brask::GameEnum::ResourceId resourceId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Drop_InitUI, resourceId);
    _resourceId = resourceId;
    if (Host::Image* image = _Image.Get()) image->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(resourceId)));
    if (Host::Animation* animation = _Animation.Get()) animation->Play();
}

// Closing needs the UIManager; without one the tap has no effect.
void UI_Drop::OnTouchClick() {
    if (UIManager* ui = UIManager::I()) ui->CloseView(gameObject());
}

void UI_Drop::OnRequested(const Brask::Domain::ViewRequest& request) {
    InitUI(request.resourceId);
}
