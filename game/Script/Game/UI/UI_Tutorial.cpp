/*
 * Pauses the current timeline when the view starts and resumes it on a tap, so Start and
 * OnTouchClick form a pair. The pause lasts until that tap.
 */
#include "game/Script/Game/UI/UI_Tutorial.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Tutorial::reflection_ = Host::RegisterType<UI_Tutorial>("UI_Tutorial")
                                                            .Base<Host::Behaviour>()
                                                            .Method("OnTouchClick", &UI_Tutorial::OnTouchClick);

void UI_Tutorial::Start() {
    if (PlayerManager* player = PlayerManager::I()) player->SetStartTimeLine(true);
    if (TimelineManager* timelines = TimelineManager::I()) timelines->PauseCurrentTimeline();
}

void UI_Tutorial::OnTouchClick() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Tutorial_OnTouchClick);
    // Without a UI manager the view destroys its own object, so the tap removes it either way.
    if (UIManager* ui = UIManager::I())
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
    // Resuming comes after the close and uses just the timeline manager, no member of the view.
    if (TimelineManager* timelines = TimelineManager::I()) timelines->ResumeCurrentTimeline();
}
