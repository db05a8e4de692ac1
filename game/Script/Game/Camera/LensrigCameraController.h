// LensrigCameraController: on the main camera's object, the game's layer over the virtual-camera
// rig: the scene's virtual cameras keyed by camera kind, the switch that makes one of them live, the
// main camera and main target, the follow-offset pull-back (Expand) and the combat shake. Its
// operations are static and act on the controller created last; the state they keep belongs to the
// running host. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "game/Script/Game/Camera/VirtualCameraCase.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"
#include "host/render/CameraBrain.h"
#include "host/render/CameraType.h"

class LensrigCameraController : public Host::Behaviour {
public:
    static constexpr int ACTIVE_CAMERA_PRIORITY = 100;
    static constexpr int UNACTIVE_CAMERA_PRIORITY = 0;

    // Set in the scene, before the component is created.
    Host::CameraType firstCamera = Host::CameraType::Game;
    std::vector<VirtualCameraCase> virtualCameras;

    // The controller created last (null before the first or once it is gone).
    static LensrigCameraController* Instance();
    static Host::Camera* MainCamera();
    // The target given to SetMainTarget; null until then.
    static Host::Transform* MainTarget();
    // The entry enabled last; null before the first switch.
    static const VirtualCameraCase* ActiveVirtualCamera();

    // Makes the virtual camera of `kind` the live one (priority 100, every other registered one 0);
    // nothing when that kind is live already. A kind no entry declares is a programming error
    // (throws std::out_of_range once the priorities are 0).
    static void EnableCamera(Host::CameraType kind);
    // The registered entry of `kind`; throws std::out_of_range for a kind no entry declares.
    static const VirtualCameraCase& GetCamera(Host::CameraType kind);
    // The entry of `kind`, or null: for callers that can do without it.
    static const VirtualCameraCase* FindCamera(Host::CameraType kind);
    // Points every registered virtual camera (follow and look-at) at `target` and puts the main
    // camera on it.
    static void SetMainTarget(Host::Transform* target);
    // Eases the live camera's follow offset to twice its value over 0.8 s, calls `onExpanded`, and
    // after `time` seconds eases it back over 0.8 s. Nothing without a live virtual camera.
    static void Expand(float time, std::function<void()> onExpanded = {});
    // The combat shake: 3 × strength, kept within 0.5 to 4, as a random horizontal impulse of
    // `duration` seconds (0: the duration the last shake left). The vibrato is not used.
    static void Shake(float duration, float strength, int vibrato);

    Host::CameraBrain* CameraBrain() const { return cameraBrain.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HOST_REFLECTED;
    Host::Ref<Host::CameraBrain> cameraBrain;
};
