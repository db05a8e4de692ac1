/*
 * Copies the main camera's field of view to the UI camera on the same object, which Awake looks up
 * and LateUpdate writes to.
 */
#include "game/Script/Game/Camera/UICameraFOVSync.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UICameraFOVSync::reflection_ = Host::RegisterType<UICameraFOVSync>("UICameraFOVSync")
                                                                .Base<Host::Behaviour>()
                                                                .Field("mainCamera", &UICameraFOVSync::mainCamera);

void UICameraFOVSync::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UICameraFOVSync_Awake);
    uiCamera = GetComponent<Host::Camera>();
    // The component stays in place after this error; LateUpdate finds no UI camera and does
    // nothing.
    if (!uiCamera) Qor::D::Error("本脚本需要挂在带有Camera组件的UI Camera上！");
}

void UICameraFOVSync::LateUpdate() {
    Host::Camera* ui = uiCamera.Get();
    Host::Camera* main = mainCamera.Get();
    // Either reference may be empty, and the UI camera then keeps its last value.
    if (ui && main) ui->SetFieldOfView(main->fieldOfView());
}
