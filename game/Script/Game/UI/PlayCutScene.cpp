/*
 * Each phase of this view is started by the one before it. Start plays the way in and has the
 * unit's bubble type its line, the bubble's completion callback calls PlayOut, and the
 * field-of-view routine started there runs CloseAfterDelay, which leads to
 * OnPlayCutSceneOutAnimEvent. Both directions share one field-of-view handle, so a new change
 * replaces the one still running. Routines are started through StartTracked, whose list lets
 * OnDestroy stop whatever is left, and isDestroyed makes later calls return early.
 */
#include "game/Script/Game/UI/PlayCutScene.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Marker/BubbleTip.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration PlayCutScene::reflection_ =
    Host::RegisterType<PlayCutScene>("PlayCutScene")
        .Base<Host::Behaviour>()
        .Field("animationComponent", &PlayCutScene::animationComponent)
        .Field("playCutSceneInAnimName", &PlayCutScene::playCutSceneInAnimName)
        .Field("playCutSceneOutAnimName", &PlayCutScene::playCutSceneOutAnimName)
        .Field("focusFov", &PlayCutScene::focusFov)
        .Field("normalFov", &PlayCutScene::normalFov)
        .Field("uiRoot", &PlayCutScene::uiRoot)
        .Method("PlayIn", &PlayCutScene::PlayIn)
        .Method("PlayOut", &PlayCutScene::PlayOut)
        .Method("OnPlayCutSceneOutAnimEvent", &PlayCutScene::OnPlayCutSceneOutAnimEvent);

namespace {
// Shared by both directions: going from 30 to 40 degrees in this time is 20 degrees a second.
constexpr float kFovDuration = 0.5f;  // seconds
void SetActive(Host::GameObject* g, bool active) {
    if (g) g->SetActive(active);
}
}  // namespace

::Behaviour* PlayCutScene::GetBehaviour() const {
    return behaviour_.Get();
}

void PlayCutScene::SetBehaviour(::Behaviour* behaviour) {
    behaviour_ = behaviour;
}

BubbleTip* PlayCutScene::BubbleTipOf(::Behaviour* behaviour) {
    // No unit gives null. A villager's own bubble field is returned even when it is empty, without
    // falling back to the search below.
    if (!behaviour) return nullptr;
    if (auto* villager = dynamic_cast<NpcBehaviour*>(behaviour)) return villager->bubbleTip.Get();
    return behaviour->GetComponentInChildren<BubbleTip>(true);
}

// ---- playing in ----

void PlayCutScene::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayCutScene_Start);
    // Looked up before PlayIn, because the field-of-view routine started there gives up when
    // virtualCamera is empty.
    const VirtualCameraCase* game = LensrigCameraController::FindCamera(Host::CameraType::Game);
    virtualCamera = game ? game->VirtualCamera() : nullptr;
    PlayIn();
    UIManager* ui = UIManager::I();
    if (ui) {
        SetActive(ui->Scence(), false);
        SetActive(ui->Joystick(), false);
    }
    ::Behaviour* unit = behaviour_.Get();
    BubbleTip* bubble = BubbleTipOf(unit);
    if (!unit || !bubble) return;
    // The villager switches its bubble's whole object off once it is no longer cornered; the line is
    // typed by a routine of that object, which only runs while it is active.
    bubble->gameObject()->SetActive(true);
    bubble->SetVisible(true);
    // The unit's own key is the default. Only the hero with a current task gets a key built from
    // the task, so actor id 12 reads the text "Task_12".
    std::string key = unit->dialogTextKey;
    TaskManger* chain = TaskManger::I();
    ITask* task = chain ? chain->CurrentTask() : nullptr;
    if (dynamic_cast<PlayerBehaviour*>(unit) && task) key = "Task_" + std::to_string(task->ActorId());
    // Kept so that OnDestroy can unsubscribe from this same bubble, whatever the unit refers to by
    // then.
    bubble_ = bubble;
    // Subscribed before SetText, so a completion raised during that call is heard too. The
    // callback captures this and must not outlive the view.
    bubble->onTypewriterComplete.Add(this, [this] { PlayOut(); });
    // A key without a text gives an empty line.
    bubble->SetText(GameUtil::GetLanguageByKey(key).value_or(""), true, false);
}

void PlayCutScene::PlayIn() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayCutScene_PlayIn);
    if (isDestroyed) return;
    PlayClip(playCutSceneInAnimName);
    ChangeFov(focusFov, false);
    SetActive(uiRoot.Get(), true);
}

void PlayCutScene::PlayOut() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayCutScene_PlayOut);
    if (isDestroyed) return;
    PlayClip(playCutSceneOutAnimName);
    // The true flag makes the closing follow from this routine and not from the out clip: half a
    // second of widening, then the one-second delay.
    ChangeFov(normalFov, true);
}

void PlayCutScene::PlayClip(const std::string& name) {
    Host::Animation* animation = animationComponent.Get();
    // A missing component or an empty clip name just leaves the clip out; the rest of the sequence
    // does not wait for it.
    if (animation && !name.empty()) animation->Play(name);
}

// ---- the field of view ----

void PlayCutScene::ChangeFov(float target, bool ending) {
    if (isDestroyed) return;
    // The running change has to stop first, or two routines would write the same lens every frame.
    StopTracked(fovCoroutine);
    fovCoroutine = StartTracked(ChangeFovRoutine(target, ending, kFovDuration));
}

Host::Routine PlayCutScene::ChangeFovRoutine(float target, bool ending, float duration) {
    if (isDestroyed || !virtualCamera) co_return;
    // Starting from the current angle, not from a fixed one, lets a change that interrupts another
    // continue without a jump.
    const float start = virtualCamera->lens().fieldOfView;
    float elapsed = 0;
    while (elapsed < duration) {
        if (isDestroyed) co_return;
        elapsed += Host::Time::DeltaTime();
        // The camera is fetched again each frame, as it may go away between two steps. Halfway
        // from 30 to 40 degrees, at 0.25 of 0.5 seconds, this sets 30 + 10 * 0.5 = 35.
        if (Host::VirtualCamera* camera = virtualCamera.Get())
            camera->lens().fieldOfView = start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_yield nullptr;
    }
    if (isDestroyed) co_return;
    // Lands exactly on the target, also for a duration of zero, where the loop never runs.
    if (Host::VirtualCamera* camera = virtualCamera.Get()) camera->lens().fieldOfView = target;
    // Done: the view forgets this routine (the tracked list drops finished ones).
    fovCoroutine = {};
    // The delay is a tracked routine of its own, so OnDestroy can still stop it although
    // fovCoroutine is already empty.
    if (ending) StartTracked(CloseAfterDelay());
}

Host::Routine PlayCutScene::CloseAfterDelay() {
    co_yield Host::WaitForSeconds(1.0f);
    if (!isDestroyed) OnPlayCutSceneOutAnimEvent();
}

Host::RoutineHandle PlayCutScene::StartTracked(Host::Routine routine) {
    if (isDestroyed) return {};
    // Finished handles are dropped before each start, which keeps the list from growing with every
    // change.
    std::erase_if(activeCoroutines, [](const Host::RoutineHandle& h) { return !h.IsRunning(); });
    Host::RoutineHandle handle = StartCoroutine(std::move(routine));
    if (handle) activeCoroutines.push_back(handle);
    return handle;
}

void PlayCutScene::StopTracked(Host::RoutineHandle& handle) {
    // The handle comes in by reference and is emptied below, so stopping it a second time does
    // nothing.
    if (!handle || isDestroyed) return;
    StopCoroutine(handle);
    handle = {};
    std::erase_if(activeCoroutines, [](const Host::RoutineHandle& h) { return !h.IsRunning(); });
}

// ---- closing ----

void PlayCutScene::OnPlayCutSceneOutAnimEvent() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayCutScene_OnPlayCutSceneOutAnimEvent);
    if (isDestroyed) return;
    UIManager* ui = UIManager::I();
    if (ui) {
        SetActive(ui->Scence(), true);
        SetActive(ui->Joystick(), true);
    }
    // The unit may be gone by now; the view then closes without moving the story on.
    if (::Behaviour* unit = behaviour_.Get()) {
        if (BubbleTip* bubble = BubbleTipOf(unit)) bubble->SetVisible(false);
        if (auto* villager = dynamic_cast<NpcBehaviour*>(unit)) {
            villager->ChangeState(Brask::GameEnum::UnitState::NavPath);
        } else if (dynamic_cast<PlayerBehaviour*>(unit)) {
            TaskManger* chain = TaskManger::I();
            ITask* task = chain ? chain->CurrentTask() : nullptr;
            PlayerManager* player = PlayerManager::I();
            // The trigger needs both the task, for its actor id, and the player manager that holds
            // the task data.
            if (task && player)
                player->taskDataManager.Trigger(static_cast<int>(Brask::GameEnum::TaskType::Pray), task->ActorId());
        }
    }
    // Closing comes last, since the steps above still read the view's members. Without a UI
    // manager the view destroys its own object.
    if (ui)
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
}

void PlayCutScene::OnDestroy() {
    // Set first, so that anything called during the teardown already sees the view as gone.
    isDestroyed = true;
    // The handles are stopped directly because StopTracked returns at once when isDestroyed is
    // set.
    for (const Host::RoutineHandle& h : activeCoroutines) StopCoroutine(h);
    activeCoroutines.clear();
    if (BubbleTip* bubble = bubble_.Get()) bubble->onTypewriterComplete.RemoveAll(this);
}
