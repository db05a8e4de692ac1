/*
 * The request's owner becomes the statue this view follows each frame. LevelUp announces the
 * repair through named events, opens the result view and finally closes this one; it also works
 * without an event manager or UI manager, skipping their steps.
 */
#include "game/Script/Game/UI/UI_AthenaFix.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Map/MapZoneView.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_AthenaFix::reflection_ = Host::RegisterType<UI_AthenaFix>("UI_AthenaFix")
                                                             .Base<Host::Behaviour>()
                                                             .Field("athenaIcon", &UI_AthenaFix::athenaIcon)
                                                             .Field("levelUpBtn", &UI_AthenaFix::levelUpBtn)
                                                             .Field("_offsetVector", &UI_AthenaFix::_offsetVector)
                                                             .Method("LevelUp", &UI_AthenaFix::LevelUp);

UI_AthenaFix::~UI_AthenaFix() = default;

void UI_AthenaFix::Update() {
    Host::GameObject* statue = ProRoot.Get();
    // With the statue gone, inactive or not yet given, the view stays where it was last placed.
    if (!statue || !statue->activeSelf()) return;
    MapZoneView::Place(gameObject(), statue->transform()->position(), _offsetVector);
}

void UI_AthenaFix::LevelUp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaFix_LevelUp);
    EventManager* events = EventManager::I();
    // Must come before the result view and the later events, because listeners raise the statue's
    // level on it and those that follow read the new level.
    if (events) events->TriggerEvent("AthenaLevelUpEnd");
    UIManager* ui = UIManager::I();
    if (ui) ui->OpenView("AthenaUpgradeSuccess");
    if (events) {
        events->TriggerEvent("ShowAthenaLevelUpRes");
        events->TriggerEvent("OnAthenaStatueUpgraded");
    }
    // Kept last, since closing destroys this view's object.
    UIManager::Close(gameObject());
}

void UI_AthenaFix::SetAthenaIcon(int level) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaFix_SetAthenaIcon, level);
}

void UI_AthenaFix::OnRequested(const Brask::Domain::ViewRequest& request) {
    ProRoot = request.owner;
}
