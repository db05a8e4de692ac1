/*
 * Keeps the scene's virtual cameras indexed by kind and makes one live by raising its priority
 * above the others. Awake rebuilds the shared rig state from the new controller's list and enables
 * its first camera; the static operations then reach the cameras through that state. Expand tweens
 * the live camera's follow offset out and back, and Shake passes a scaled force on to
 * ImpulseManager. Lookups return null without a controller, except GetCamera, which throws.
 */
#include "game/Script/Game/Camera/LensrigCameraController.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "game/Script/Game/Camera/ImpulseManager.h"
#include "game/Script/Game/Camera/PreviewCamera.h"
#include "host/loop/EngineLocal.h"
#include "host/object/Transform.h"
#include "host/tween/Tweens.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::TypeRegistration kVirtualCameraCase = Host::RegisterType<VirtualCameraCase>("VirtualCameraCase")
                                                      .Field("cameraType", &VirtualCameraCase::cameraType)
                                                      .Field("virtualCamera", &VirtualCameraCase::virtualCamera);
}  // namespace

const Host::TypeRegistration LensrigCameraController::reflection_ =
    Host::RegisterType<LensrigCameraController>("LensrigCameraController")
        .Base<Host::Behaviour>()
        .Field("firstCamera", &LensrigCameraController::firstCamera)
        .Field("virtualCameras", &LensrigCameraController::virtualCameras);

namespace {

// The rig's static fields, per running host; a new controller replaces them.
struct RigState {
    explicit RigState(Host::EngineContext&) {}
    Host::Ref<LensrigCameraController> cameraController;
    // Maps a kind to its index in the controller's virtualCameras, so the numbers mean something
    // only for the controller that filled the map.
    std::unordered_map<Host::CameraType, std::size_t> virtualCamerasLink;
    Host::Ref<Host::Camera> mainCamera;
    Host::Ref<Host::Transform> mainTarget;
    // A copy of the entry, not a pointer into the controller's list, so it does not depend on that
    // list staying in place.
    std::optional<VirtualCameraCase> activeVirtualCamera;
};
Host::EngineLocal<RigState> g_rig;

constexpr float kExpandSeconds = 0.8f;

std::out_of_range NoCamera(Host::CameraType kind) {
    return std::out_of_range("[LensrigCameraController] no virtual camera of kind " +
                             std::to_string(static_cast<int>(kind)));
}

}  // namespace

// Takes over the rig from any earlier controller. The main target is the one piece of state left
// as it was; it is not applied to the new cameras here.
void LensrigCameraController::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LensrigCameraController_Awake);
    RigState* rig = g_rig.Get();
    if (!rig) return;
    rig->cameraController = this;
    rig->mainCamera = GetComponent<Host::Camera>();
    cameraBrain = GetComponent<Host::CameraBrain>();
    // Must be emptied before EnableCamera below, which returns early when the active kind equals
    // the requested one and would then leave the new camera's priority unset.
    rig->activeVirtualCamera.reset();
    rig->virtualCamerasLink.clear();
    for (std::size_t i = 0; i < virtualCameras.size(); ++i) {
        // Each entry is initialised before its kind is read for the map.
        virtualCameras[i].Initialise();
        // emplace refuses a kind that is already present, and the exception leaves Awake before
        // any camera is enabled.
        if (!rig->virtualCamerasLink.emplace(virtualCameras[i].CameraType(), i).second)
            throw std::logic_error("[LensrigCameraController] two virtual cameras of kind " +
                                   std::to_string(static_cast<int>(virtualCameras[i].CameraType())));
    }
    PreviewCamera::Initialise();
    EnableCamera(firstCamera);
}

void LensrigCameraController::OnDestroy() {
    RigState* rig = g_rig.Peek();
    // When a newer controller has already taken over, the old one's destruction must not
    // unregister it.
    if (rig && rig->cameraController.Get() == this) rig->cameraController = nullptr;
}

LensrigCameraController* LensrigCameraController::Instance() {
    RigState* rig = g_rig.Peek();
    return rig ? rig->cameraController.Get() : nullptr;
}

Host::Camera* LensrigCameraController::MainCamera() {
    RigState* rig = g_rig.Peek();
    return rig ? rig->mainCamera.Get() : nullptr;
}

Host::Transform* LensrigCameraController::MainTarget() {
    RigState* rig = g_rig.Peek();
    return rig ? rig->mainTarget.Get() : nullptr;
}

// The pointer leads to the rig's own copy, which the next successful switch overwrites, so callers
// should not hold on to it.
const VirtualCameraCase* LensrigCameraController::ActiveVirtualCamera() {
    RigState* rig = g_rig.Peek();
    return rig && rig->activeVirtualCamera ? &*rig->activeVirtualCamera : nullptr;
}

const VirtualCameraCase* LensrigCameraController::FindCamera(Host::CameraType kind) {
    RigState* rig = g_rig.Peek();
    LensrigCameraController* controller = rig ? rig->cameraController.Get() : nullptr;
    if (!controller) return nullptr;
    const auto it = rig->virtualCamerasLink.find(kind);
    // The index was recorded in Awake, while virtualCameras is public and may have shrunk since,
    // hence the range check.
    if (it == rig->virtualCamerasLink.end() || it->second >= controller->virtualCameras.size()) return nullptr;
    return &controller->virtualCameras[it->second];
}

const VirtualCameraCase& LensrigCameraController::GetCamera(Host::CameraType kind) {
    if (const VirtualCameraCase* found = FindCamera(kind)) return *found;
    throw NoCamera(kind);
}

void LensrigCameraController::EnableCamera(Host::CameraType kind) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LensrigCameraController_EnableCamera, kind);
    RigState* rig = g_rig.Get();
    if (!rig) return;
    if (rig->activeVirtualCamera && rig->activeVirtualCamera->CameraType() == kind) return;
    // All priorities drop first, so the chosen camera is the only registered one at 100
    // afterwards. Entries without a virtual camera are skipped.
    if (LensrigCameraController* controller = rig->cameraController.Get())
        for (const VirtualCameraCase& c : controller->virtualCameras)
            if (Host::VirtualCamera* v = c.VirtualCamera()) v->SetPriority(UNACTIVE_CAMERA_PRIORITY);
    const VirtualCameraCase& chosen = GetCamera(kind);
    rig->activeVirtualCamera = chosen;
    if (Host::VirtualCamera* v = chosen.VirtualCamera()) v->SetPriority(ACTIVE_CAMERA_PRIORITY);
}

void LensrigCameraController::SetMainTarget(Host::Transform* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LensrigCameraController_SetMainTarget, target);
    RigState* rig = g_rig.Get();
    if (!rig) return;
    // The target is remembered even without a controller, so MainTarget can return it although no
    // camera was pointed at it.
    rig->mainTarget = target;
    LensrigCameraController* controller = rig->cameraController.Get();
    if (!controller) return;
    Host::CameraBrain* brain = controller->cameraBrain.Get();
    // The brain is off while the targets and the camera's position change, and is switched on
    // again at the end for a null target too.
    if (brain) brain->SetEnabled(false);
    for (const VirtualCameraCase& c : controller->virtualCameras)
        if (Host::VirtualCamera* v = c.VirtualCamera()) {
            v->SetFollow(target);
            v->SetLookAt(target);
        }
    // A null target clears follow and look-at on the cameras but leaves the main camera where it
    // stands.
    if (brain && target) brain->transform()->SetPosition(target->position());
    if (brain) brain->SetEnabled(true);
}

void LensrigCameraController::Expand(float time, std::function<void()> onExpanded) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LensrigCameraController_Expand, time);
    const VirtualCameraCase* active = ActiveVirtualCamera();
    Host::VirtualCamera* camera = active ? active->VirtualCamera() : nullptr;
    // Without a live camera the callback is not called either, so callers cannot count on it
    // running.
    if (!camera) return;
    // The tweens outlast this call, so their functions hold a reference they can test instead of
    // the raw pointer.
    Host::Ref<Host::VirtualCamera> ref(camera);
    const Host::Vector3 start = camera->followOffset();
    auto get = [ref] { return ref ? ref->followOffset() : Host::Vector3(); };
    auto set = [ref](Host::Vector3 v) {
        if (ref) ref->SetFollowOffset(v);
    };
    // An offset of (0, 10, -8) eases to (0, 20, -16); the way back ends at the value read here,
    // not at half of whatever the offset is by then.
    auto out = Host::Tweens::To(get, set, start * 2.0f, kExpandSeconds);
    // Captured by value because this runs after Expand has returned and its locals are gone.
    out->SetEase(Host::Ease::InOutSine).SetTarget(camera).OnComplete([=, done = std::move(onExpanded)] {
        if (done) done();
        // Tested after the callback, since the callback itself may have removed the camera.
        if (!ref) return;
        // The return moves the camera that was live when Expand was called, even if another has
        // been enabled meanwhile. A negative time counts as no delay.
        Host::Tweens::To(get, set, start, kExpandSeconds)
            ->SetEase(Host::Ease::InOutSine)
            .SetDelay(std::max(0.0f, time))
            .SetTarget(ref.Get());
    });
}

void LensrigCameraController::Shake(float duration, float strength, int vibrato) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LensrigCameraController_Shake, duration, strength, vibrato);
    // TriggerShake scales again by 1.5: strength 1 gives 3 here and 4.5 there, while strength 2 is
    // cut from 6 to 4 and ends at 6. The force after both steps therefore lies between 0.75 and 6.
    const float force = std::clamp(3.0f * strength, 0.5f, 4.0f);
    ImpulseManager::TriggerShake(force, duration);
}
