/*
 * Finds the cameras of the current world and converts points between world, viewport and screen
 * space. The viewport is the hub: screen points are scaled into it by pixelRect, and HalfExtents
 * gives the size of the view that links it to the world. The rectangle, aspect and extents are
 * worked out anew on each call, so a change of screen size or lens takes effect at once.
 */
#include "host/render/Camera.h"

#include <cmath>

#include "host/base/Mathf.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/RenderTexture.h"
#include "host/render/Screen.h"

namespace Host {

const TypeRegistration Camera::reflection_ = RegisterType<Camera>("Host.Camera")
                                                 .Base<Behaviour>()
                                                 .Module("Host")
                                                 .Field("fieldOfView", &Camera::fieldOfView_)
                                                 .Field("orthographic", &Camera::orthographic_)
                                                 .Field("orthographicSize", &Camera::orthographicSize_)
                                                 .Field("nearClipPlane", &Camera::near_)
                                                 .Field("farClipPlane", &Camera::far_)
                                                 .Field("cullingMask", &Camera::cullingMask_)
                                                 .Field("depth", &Camera::depth_)
                                                 .Field("forceIntoRenderTexture", &Camera::forceIntoRenderTexture_);

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    // Asked every frame by movement and camera code: walks the objects without building a list.
    for (GameObject* g : w->AllObjects()) {
        // The cheap tests come first, so components are looked up only on active objects with the
        // tag.
        if (g->IsDestroyed() || !g->CompareTag("MainCamera") || !g->activeInHierarchy()) continue;
        Camera* first = g->GetComponent<Camera>();
        if (!first) continue;
        if (first->enabled()) return first;
        // Reached only when the object's first camera is disabled; the list of all its cameras is
        // not built otherwise.
        for (Camera* c : g->GetComponents<Camera>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    if (World* w = World::Current()) w->FindObjectsOfType(out);
    std::erase_if(out, [](const Camera* c) { return !c->enabled(); });
}

Rect Camera::pixelRect() const {
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    return {rect_.x * sw, rect_.y * sh, rect_.width * sw, rect_.height * sh};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
    // Zero or less counts as not set. A 1920 x 1080 rectangle then gives about 1.78, and one
    // without height gives 1 instead of dividing by zero.
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::HalfExtents(float& halfW, float& halfH) const {
    // At the default 60 degrees halfH is tan(30 degrees), about 0.577; with an aspect of 1.78
    // halfW is then about 1.03.
    halfH = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    halfW = halfH * aspect();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    // The point in the camera's own axes, where z is the distance along its forward.
    const Vector3 c = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float hw, hh;
    HalfExtents(hw, hh);
    if (orthographic_) return {0.5f + 0.5f * c.x / hw, 0.5f + 0.5f * c.y / hh, c.z};
    // A point in the camera's own plane has no perspective image and would divide by almost
    // nothing, so it is put at the centre.
    if (std::fabs(c.z) < 1e-7f) return {0.5f, 0.5f, c.z};
    // Behind the camera c.z is negative and x and y come out mirrored, so a caller must check z
    // before using them.
    return {0.5f + 0.5f * c.x / (c.z * hw), 0.5f + 0.5f * c.y / (c.z * hh), c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float hw, hh;
    HalfExtents(hw, hh);
    const float sx = (v.x - 0.5f) * 2.0f * hw;
    const float sy = (v.y - 0.5f) * 2.0f * hh;
    // In perspective the offsets grow with distance, which undoes the division in
    // WorldToViewportPoint. At z 0 every viewport point therefore gives the camera's own position.
    const Vector3 c = orthographic_ ? Vector3(sx, sy, v.z) : Vector3(sx * v.z, sy * v.z, v.z);
    const Transform* t = transform();
    return t->position() + t->rotation() * c;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, near_});
    if (orthographic_) return Ray(nearPoint, transform()->forward());
    // The perspective direction runs from the camera's position through the near point;
    // orthographic rays are all parallel to forward.
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Host
