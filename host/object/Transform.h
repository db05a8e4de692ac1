// Host::Transform: an object's placement (local position, rotation, scale) and its place in the
// hierarchy (parent, ordered children). World values are derived through the parents. Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"

namespace Host {

enum class Space { World, Self };
HOST_ENUM_NAMES(Space, World, Self);

class Transform : public Component {
public:
    Transform() = default;

    // Local placement, relative to the parent (to the world for a root).
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        hasChanged_ = true;
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        hasChanged_ = true;
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        hasChanged_ = true;
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        hasChanged_ = true;
    }

    // World placement.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // The scale in world space, ignoring any skew that rotated parents introduce.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world placement when `worldPositionStays`, else the local one. Null makes a root.
    // Refuses (and logs) a parent that is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct path through children by name: "a/b" finds child "b" of direct child "a".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;

    // Position among the siblings (among the scene's roots for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Set by every change of the placement or the parent (and of a UI rectangle); its readers
    // clear it. True for a new transform.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }

protected:
    void MarkChanged() { hasChanged_ = true; }

private:
    friend class World;
    friend class GameObject;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool hasChanged_ = true;
};

}  // namespace Host
