// Host::Camera: a camera component: projection (perspective with a vertical field of view, or
// orthographic), viewport rectangle on the screen, clip planes and culling mask, and the
// conversions between world, viewport and screen points and screen rays. It looks along its
// transform's forward (Z). Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/base/Ray.h"
#include "host/base/Rect.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class RenderTexture;

class Camera : public Behaviour {
public:
    bool IsScript() const override { return false; }
    // What the camera clears its target to before drawing.
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    // The first enabled camera tagged "MainCamera" on an active object, or null.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();
    // The same into `out`, which is emptied first (for code that asks every frame).
    static void allCameras(std::vector<Camera*>& out);

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
    // The colour a SolidColor camera clears to.
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    // The part of the screen the camera draws to, in 0-1 units (default: all of it).
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle unless set; ResetAspect goes back to that.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    // Viewport points are 0-1 across the camera's rectangle; screen points are pixels from the
    // bottom-left of the screen. The z of each is the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point (z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The texture the camera draws into instead of the screen (none: the screen).
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
    // Draw through an intermediate texture even when nothing needs one.
    bool forceIntoRenderTexture() const { return forceIntoRenderTexture_; }
    void SetForceIntoRenderTexture(bool v) { forceIntoRenderTexture_ = v; }

private:
    HOST_REFLECTED;
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    void HalfExtents(float& halfW, float& halfH) const;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Rect rect_{0, 0, 1, 1};
    float aspect_ = 0.0f;
    std::shared_ptr<RenderTexture> targetTexture_;
    bool forceIntoRenderTexture_ = false;
};

HOST_ENUM_NAMES(Camera::ClearFlags, Skybox, SolidColor, Depth, Nothing);

}  // namespace Host
