// The patch numbers of the cameras and the hero's movement control: a patch names the operation it
// replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The cameras: the rig, the shake's impulse manager and the UI camera's field of view, 8001 to 8099.
inline constexpr int LensrigCameraController_Awake = 8001;
inline constexpr int LensrigCameraController_EnableCamera = 8002;
inline constexpr int LensrigCameraController_SetMainTarget = 8003;
inline constexpr int LensrigCameraController_Expand = 8004;
inline constexpr int LensrigCameraController_Shake = 8005;
inline constexpr int ImpulseManager_Awake = 8006;
inline constexpr int ImpulseManager_Initialize = 8007;
inline constexpr int ImpulseManager_TriggerShake = 8008;
inline constexpr int ImpulseManager_TriggerDirectionalShake = 8009;
inline constexpr int ImpulseManager_SetImpulseShape = 8010;
inline constexpr int UICameraFOVSync_Awake = 8011;

// The preview camera, 8101 to 8199.
inline constexpr int PreviewCamera_Initialise = 8101;
inline constexpr int PreviewCamera_Focus = 8102;
inline constexpr int PreviewCamera_Unfreeze = 8103;
inline constexpr int PreviewCamera_Pause = 8104;
inline constexpr int PreviewCamera_Resume = 8105;
inline constexpr int PreviewCamera_Unload = 8106;

// Camera drag and zoom, and visibility culling, 8201 to 8299.
inline constexpr int CameraInertiaController_Awake = 8201;
inline constexpr int CameraZoomController_Awake = 8202;
inline constexpr int VisibilityController_Start = 8203;

}  // namespace Brask::HotFix::PatchNo
