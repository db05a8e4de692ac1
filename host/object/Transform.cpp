/*
 * Derives world placement from the parent chain on each read and turns world-space writes into
 * local values. Nothing is cached, so moving a parent moves its descendants at once, and a read
 * costs more the deeper the transform sits. The world setters end in the local setters, which also
 * raise hasChanged_. Changes of parent and sibling order are handed to World, which edits the
 * child and root lists.
 */
#include "host/object/Transform.h"

#include <algorithm>

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace Host {

namespace {
// A zero scale cannot be inverted, so such an axis yields 0 instead of infinity or NaN.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}
}  // namespace

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the ancestors first, then translation, rotation and scale, the reverse of TransformPoint.
// For a root at (1,0,0) with no rotation and scale 2, world (5,0,0) becomes (4,0,0), then (2,0,0).
Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(w) : w;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(Vector3 v) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    const Quaternion r = Quaternion::Euler(eulerDeg);
    // The order of the factors separates the two: on the right the turn is about the object's own
    // axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - position();
    if (dir.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return children_[index];
}

// The first child with a matching name is taken for good: if two children are named "a" and only
// the second has a "b", "a/b" gives null. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject()->world().Reparent(this, newParent, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject()->world().RootTransforms(gameObject()->scene());
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) { gameObject()->world().MoveSibling(this, index); }

// MoveSibling clamps the index to the end of the list, so a huge one means last.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// SetParent takes the child out of children_, which ends the loop. Children a, b, c leave in the
// order c, b, a.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace Host
