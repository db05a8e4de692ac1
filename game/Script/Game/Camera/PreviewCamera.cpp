/*
 * Takes the view to requested points one case at a time, as a chain of tween callbacks. StartCase
 * glides out, OnFocused starts the hold, and EndHold either goes straight on to the oldest waiting
 * case or glides home. OnReturned then reports the finished cases and either starts a request that
 * came in meanwhile or unloads. Progress lives in one shared PreviewState, whose isActive flag
 * decides whether Focus starts a case or queues it. Initialise has to find the Preview camera's
 * follow target first; without a target the glides just take up their time.
 */
#include "game/Script/Game/Camera/PreviewCamera.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/tween/Tweens.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

const Host::TypeRegistration kPreviewCamera =
    Host::RegisterType<PreviewCamera>("PreviewCamera").Base<Host::Behaviour>();

using CasePtr = std::shared_ptr<PreviewCamera::CameraCase>;

struct PreviewState {
    explicit PreviewState(Host::EngineContext&) {}
    std::optional<VirtualCameraCase> previewCameraCase;
    Host::Ref<Host::VirtualCamera> previewVirtualCamera;
    Host::Ref<Host::GameObject> previewCameraTarget;
    bool isActive = false;
    bool isPaused = false;
    // The glide out or back. It stays set after arrival until the next glide replaces it or Unload
    // drops it, which is why Pause and Resume ask Running first.
    std::shared_ptr<Host::Tween> mainTween;
    // The wait of the hold now running (real time; a pause leaves it alone).
    std::shared_ptr<Host::Tween> holdWait;
    std::deque<CasePtr> waitingCases;
    // Cases that were left for a next one without a return home; their onFinished waits for
    // OnReturned.
    std::deque<CasePtr> finishedCases;
    // The last started case with a negative freezeTime, noted before it arrives. Unfreeze compares
    // it with holdingCase, so a call made during the glide out does nothing.
    CasePtr frozenCase;
    // The case whose hold is running (so that Unfreeze ends only a hold).
    CasePtr holdingCase;
};
Host::EngineLocal<PreviewState> g_preview;

void Call(const PreviewCamera::Callback& fn) {
    if (fn) fn();
}

Host::Transform* Target(PreviewState& s) {
    Host::GameObject* g = s.previewCameraTarget.Get();
    return g ? g->transform() : nullptr;
}

bool Running(const std::shared_ptr<Host::Tween>& t) {
    return t && t->IsActive();
}

}  // namespace

void PreviewCamera::Initialise() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PreviewCamera_Initialise);
    PreviewState* s = g_preview.Get();
    if (!s) return;
    // Cleared first, so that a rig without a Preview entry does not leave the camera and target of
    // an earlier one in place.
    s->previewCameraCase.reset();
    s->previewVirtualCamera = nullptr;
    s->previewCameraTarget = nullptr;
    if (const VirtualCameraCase* c = LensrigCameraController::FindCamera(Host::CameraType::Preview)) {
        s->previewCameraCase = *c;
        s->previewVirtualCamera = c->VirtualCamera();
        if (Host::VirtualCamera* v = c->VirtualCamera(); v && v->follow())
            s->previewCameraTarget = v->follow()->gameObject();
    }
    s->isActive = false;
}

bool PreviewCamera::IsActive() {
    PreviewState* s = g_preview.Peek();
    return s && s->isActive;
}

void PreviewCamera::Focus(Host::Vector3 targetPosition, float freezeTime, FocusOptions options) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PreviewCamera_Focus, freezeTime, options.isDebug);
    PreviewState* s = g_preview.Get();
    if (!s) return;
    // A debug request leaves isActive and the queue alone, so it neither waits for a running case
    // nor holds one up. The options are moved into the closure after onStart has been called from
    // them.
    if (options.isDebug) {
        Call(options.onStart);
        Host::Tweens::DelayedCall(0.0f, [o = std::move(options)] {
            Call(o.onFocused);
            Call(o.onFreezeTimeEnded);
            Call(o.onFinished);
        });
        return;
    }
    auto c = std::make_shared<CameraCase>();
    c->targetPosition = targetPosition;
    c->freezeTime = freezeTime;
    c->onStart = std::move(options.onStart);
    c->onFocused = std::move(options.onFocused);
    c->onFreezeTimeEnded = std::move(options.onFreezeTimeEnded);
    c->onFinished = std::move(options.onFinished);
    if (s->isActive) {
        s->waitingCases.push_back(std::move(c));
        return;
    }
    // Set before StartCase, because that calls onStart: a Focus made from inside the callback must
    // join the queue and not start a second glide.
    s->isActive = true;
    StartCase(c);
}

void PreviewCamera::Focus(Host::Vector3 targetPosition, float freezeTime) {
    Focus(targetPosition, freezeTime, FocusOptions{});
}

void PreviewCamera::Glide(Host::Vector3 to, float duration, Callback onArrived) {
    PreviewState* s = g_preview.Get();
    Host::Transform* target = s ? Target(*s) : nullptr;
    if (!s) return;
    if (!target) {
        // No target to move: the moment of arrival still comes, after the glide's time.
        s->mainTween = Host::Tweens::DelayedCall(duration, std::move(onArrived), false);
        return;
    }
    auto tween = Host::Tweens::PositionTo(*target, to, duration);
    tween->SetEase(Host::Ease::InOutCubic).OnComplete(std::move(onArrived));
    // Kept so that Pause, Resume and Unload can reach the running glide.
    s->mainTween = std::move(tween);
}

void PreviewCamera::StartCase(const CasePtr& c) {
    PreviewState* s = g_preview.Get();
    if (!s) return;
    LensrigCameraController::EnableCamera(Host::CameraType::Preview);
    // Called before the positions are read, so whatever it moves counts in the start point, the
    // way back and the duration.
    Call(c->onStart);
    if (c->freezeTime < 0) s->frozenCase = c;
    c->returnPosition = GetMainTargetPos();
    Host::Transform* target = Target(*s);
    const Host::Vector3 from = target ? target->position() : c->returnPosition;
    // At 50 units per second, 100 units take 2 s; 10 units would take 0.2 s and are raised to the
    // minimum of 0.5 s.
    c->moveDuration =
        std::max(Host::Vector3::Distance(from, c->targetPosition) / CAMERA_MOVEMENT_SPEED, MIN_MOVEMENT_TIME);
    // The closure shares ownership of the case. After Focus or EndHold drops its own pointer, this
    // is what keeps an ordinary case alive until arrival.
    Glide(c->targetPosition, c->moveDuration, [c] { OnFocused(c); });
}

void PreviewCamera::OnFocused(const CasePtr& c) {
    PreviewState* s = g_preview.Get();
    if (!s) return;
    Call(c->onFocused);
    s->holdingCase = c;
    // A negative freezeTime starts no wait, so the case stays here until Unfreeze calls EndHold or
    // Unload drops it. Zero still passes through a delayed call.
    if (c->freezeTime >= 0)
        s->holdWait = Host::Tweens::DelayedCall(
            c->freezeTime, [c] { EndHold(c); }, true);
}

// Reached from the hold's wait or from Unfreeze.
void PreviewCamera::EndHold(const CasePtr& c) {
    PreviewState* s = g_preview.Get();
    if (!s) return;
    if (s->holdingCase == c) s->holdingCase.reset();
    s->holdWait.reset();
    if (!s->waitingCases.empty()) {
        // Copied before the pop, which destroys the queue's own pointer; StartCase takes a
        // reference and needs the case alive.
        CasePtr next = s->waitingCases.front();
        s->waitingCases.pop_front();
        s->finishedCases.push_back(c);
        StartCase(next);
    } else {
        Call(c->onFreezeTimeEnded);
        Glide(c->returnPosition, c->moveDuration, [c] { OnReturned(c); });
    }
    // The hold's wait runs on during a pause, so either branch may just have started a new glide;
    // it is stopped at once and Resume lets it go.
    if (s->isPaused && Running(s->mainTween)) s->mainTween->Pause();
}

void PreviewCamera::OnReturned(const CasePtr& c) {
    PreviewState* s = g_preview.Get();
    if (!s) return;
    // The case that came home reports first, then those passed over in the order shown. For A, B
    // and C shown without a return between them, onFinished runs for C, A, B.
    Call(c->onFinished);
    while (!s->finishedCases.empty()) {
        CasePtr done = s->finishedCases.front();
        s->finishedCases.pop_front();
        Call(done->onFinished);
    }
    // isActive is still set here, so requests made during the way back or by the callbacks above
    // are in the queue and get their turn.
    if (s->waitingCases.empty()) {
        s->isActive = false;
        Unload();
        return;
    }
    // The play target may have moved since returnPosition was taken; the next glide measures its
    // distance from where the target is put now.
    ResetTargetPosition();
    CasePtr next = s->waitingCases.front();
    s->waitingCases.pop_front();
    StartCase(next);
}

void PreviewCamera::Unfreeze() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PreviewCamera_Unfreeze);
    PreviewState* s = g_preview.Get();
    if (!s || !s->frozenCase || s->holdingCase != s->frozenCase) return;
    // Taken out before EndHold, which may start a waiting case that records itself in frozenCase;
    // clearing afterwards would lose that one.
    CasePtr c = std::move(s->frozenCase);
    s->frozenCase.reset();
    EndHold(c);
}

void PreviewCamera::Pause() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PreviewCamera_Pause);
    PreviewState* s = g_preview.Get();
    if (!s) return;
    s->isPaused = true;
    if (Running(s->mainTween)) s->mainTween->Pause();
}

void PreviewCamera::Resume() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PreviewCamera_Resume);
    PreviewState* s = g_preview.Get();
    if (!s) return;
    s->isPaused = false;
    if (Running(s->mainTween)) s->mainTween->Play();
}

void PreviewCamera::Unload() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PreviewCamera_Unload);
    PreviewState* s = g_preview.Get();
    if (!s) return;
    s->frozenCase.reset();
    s->holdingCase.reset();
    s->isActive = false;
    s->waitingCases.clear();
    s->finishedCases.clear();
    if (s->mainTween) s->mainTween->Kill(false);
    s->mainTween.reset();
    // A hold cut short calls nothing either.
    if (s->holdWait) s->holdWait->Kill(false);
    s->holdWait.reset();
    if (LensrigCameraController::FindCamera(Host::CameraType::Game))
        LensrigCameraController::EnableCamera(Host::CameraType::Game);
}

Host::Vector3 PreviewCamera::GetMainTargetPos() {
    const VirtualCameraCase* game = LensrigCameraController::FindCamera(Host::CameraType::Game);
    Host::VirtualCamera* v = game ? game->VirtualCamera() : nullptr;
    return v && v->follow() ? v->follow()->position() : Host::Vector3();
}

void PreviewCamera::ResetTargetPosition() {
    Host::Transform* main = LensrigCameraController::MainTarget();
    SetTargetPosition(main ? main->position() : GetMainTargetPos());
}

void PreviewCamera::SetTargetPosition(Host::Vector3 position) {
    PreviewState* s = g_preview.Get();
    if (Host::Transform* target = s ? Target(*s) : nullptr) target->SetPosition(position);
}
