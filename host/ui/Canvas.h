// Host::Canvas: the root of a UI hierarchy: how its rectangles map to the screen (overlay pixels,
// in front of a camera, or placed in the world), its sorting order and scale factor. Screen-space
// canvases size their own rectangle to the screen. Main thread.
#pragma once

#include <vector>

#include "host/base/EnumNames.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
HOST_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);

class Canvas : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m);
    // The camera of a camera or world canvas (a world canvas without one uses Camera::main).
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    // Distance in front of the camera of a camera canvas.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    // Higher draws on top (and is hit first) among root canvases; a nested canvas uses its own
    // order only with overrideSorting.
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    // Screen pixels per canvas unit of a screen canvas (a CanvasScaler on the object sets it).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera pointer positions are seen through: null for an overlay canvas (and for a camera
    // canvas without a camera), else the canvas camera.
    Camera* EventCamera() const;
    RectTransform* rectTransform() const;

    // Brings every screen canvas's rectangle up to date with the screen and its scaler.
    static void ForceUpdateCanvases();

    // Sizes and places this canvas's rectangle for a screen canvas.
    void UpdateScreenRect();

protected:
    void Awake() override;
    void OnEnable() override;
    // Follows screen size changes without waiting for an event system.
    void LateUpdate() override { UpdateScreenRect(); }

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
};

}  // namespace Host
