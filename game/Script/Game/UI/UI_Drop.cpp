#include "game/Script/Game/UI/UI_Drop.h"

#include "game/Script/Game/UI/UIManager.h"

const Host::TypeRegistration UI_Drop::reflection_ =
    Host::RegisterType<UI_Drop>("UI_Drop").Base<Host::Behaviour>().Method("OnTouchClick", &UI_Drop::OnTouchClick);

void UI_Drop::InitUI(Brask::GameEnum::ResourceId resourceId) {
    _resourceId = resourceId;
}

void UI_Drop::OnTouchClick() {
    if (UIManager* ui = UIManager::I()) ui->CloseView(gameObject());
}
