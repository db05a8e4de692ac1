// Qor::Common's scene hierarchy, layer, camera and pointer-event helpers. Main thread.
#include "core/Runtime/Common/CommonScene.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/StringBuilderCache.h"
#include "core/Runtime/Utils/GameObjectExtensions.h"
#include "host/anim/Animator.h"
#include "host/base/Format.h"
#include "host/base/Utf8.h"
#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Qor::Common {

using Host::GameObject;
using Host::Transform;

// Asks this node's own Find first, then goes depth-first through the children in order. A match
// found at this level therefore wins over a deeper one in an earlier branch. The root must not be
// null and is not itself compared.
Transform* FindTransformInChild(Transform* root, std::string_view name) {
    if (Transform* direct = root->Find(name)) return direct;
    for (Transform* child : root->children())
        if (Transform* hit = FindTransformInChild(child, name)) return hit;
    return nullptr;
}

GameObject* FindObjInChild(GameObject* root, std::string_view name) {
    Transform* t = FindTransformInChild(root->transform(), name);
    return t ? t->gameObject() : nullptr;
}

Transform* FindChildByPath(Transform* root, std::string_view path, bool fuzzy) {
    if (!Host::IsAlive(root)) {
        D::Error("Null root node");
        return nullptr;
    }
    // The exact path is tried first and returns silently. Otherwise WalkPath resolves the path
    // with a lookup per part: the recursive search when fuzzy, plain Find when not. A hit by that
    // route is logged with its full path, so that callers can switch to it.
    if (Transform* direct = root->Find(path)) return direct;
    Transform* node = fuzzy ? GameObjectExtensions::WalkPath(root, path, FindTransformInChild)
                            : GameObjectExtensions::WalkPath(
                                  root, path, [](Transform* t, std::string_view part) { return t->Find(part); });
    if (!node) return nullptr;
    if (D* d = D::I()) {
        // With root as the top, the path of a node below it starts with a slash, as in "/A/B";
        // substr(1) removes it to give a path that starts at root's child.
        const std::string fullPath = GetHierarchyPath(node, root).substr(1);
        DExtensions::Warning(
            *d,
            Host::Format("Please Use FullPath to GetChildByPath: root = {0}, path = {1}, fullPath = {2}", root->name(),
                         std::string(path), fullPath),
            "FindChildByPath");
    }
    return node;
}

namespace {
// Recurses to the ancestors before appending its own name, so the text reads from the top down.
// The top node is left out, but the slash after it is written: below top the result is "/A/B",
// while without a top it is "Root/A/B".
void WritePath(std::string& sb, const Transform* node, const Transform* top) {
    if (!node || node == top) return;
    if (const Transform* parent = node->parent()) {
        WritePath(sb, parent, top);
        sb += '/';
    }
    sb += node->name();
}
}  // namespace

std::string GetHierarchyPath(const Transform* target, const Transform* top) {
    if (!Host::IsAlive(target)) return {};
    // The builder is borrowed from a cache; GetStringAndRelease both takes the text and gives the
    // builder back, so sb must not be used afterwards.
    const auto sb = StringBuilderCache::Acquire(256);
    WritePath(*sb, target, top);
    return StringBuilderCache::GetStringAndRelease(sb);
}

void TraverseChildren(GameObject* root, const std::function<void(GameObject*)>& handle) {
    if (!Host::IsAlive(root)) {
        D::Error("Null root gameObject");
        return;
    }
    // A handler may reparent or destroy children; walk a copy of the list.
    const std::vector<Transform*> children = root->transform()->children();
    // Direct children only; a handler that wants deeper levels has to descend itself.
    for (Transform* child : children) handle(child->gameObject());
}

void Detail::WarnMissingChild(const GameObject* root, std::string_view childName, std::string_view typeName) {
    D* d = D::I();
    if (!d) return;
    std::string msg = "对象 ";
    msg += root->name();
    msg += " 的子对象中，没有找到名为 ";
    msg += childName;
    msg += " 的 ";
    msg += typeName;
    msg += " 控件.";
    DExtensions::Warning(*d, msg, "FindComponentInObjChild");
}

bool IsDestroyed(const Host::Component* obj) {
    // The component is tested first, so its gameObject is read only while the component is alive.
    return !Host::IsAlive(obj) || !Host::IsAlive(obj->gameObject());
}

namespace {
// The starting object gets the layer even when it is inactive. With activeOnly, an inactive child
// is skipped together with everything below it.
void SetLayerBelow(GameObject* obj, int layer, bool activeOnly) {
    obj->SetLayer(layer);
    for (Transform* child : obj->transform()->children()) {
        GameObject* g = child->gameObject();
        if (activeOnly && !g->activeInHierarchy()) continue;
        SetLayerBelow(g, layer, activeOnly);
    }
}

// Visits each child's renderers before going deeper. Those on trans itself are not visited, so
// both ReplaceMaterial forms leave them alone.
void ForEachRendererBelow(Transform* trans, const std::function<void(Host::Renderer&)>& fn) {
    for (Transform* child : trans->children()) {
        for (Host::Renderer* r : child->gameObject()->GetComponents<Host::Renderer>()) fn(*r);
        ForEachRendererBelow(child, fn);
    }
}
}  // namespace

void TraverseSetLayer(GameObject* obj, int layer) {
    // Inactive children are included here, unlike in the recursive form of SetLayer.
    SetLayerBelow(obj, layer, false);
}

void SetLayer(GameObject* obj, std::string_view layer, bool recursive) {
    if (!Host::IsAlive(obj)) return;
    const int number = Host::Layers::NameToLayer(layer);
    if (number < 0) {
        // An unknown name would store layer -1, which no camera or query can match.
        D::Error("Unknown layer: {0}", std::string(layer));
        return;
    }
    if (recursive)
        SetLayerBelow(obj, number, true);
    else
        obj->SetLayer(number);
}

void ReplaceMaterial(Transform* trans, const std::shared_ptr<Host::Material>& org,
                     const std::shared_ptr<Host::Material>& newMat) {
    ForEachRendererBelow(trans, [&](Host::Renderer& r) {
        const auto shared = r.sharedMaterial();
        // Compares the pointers, so it matches the same material instance, not an equal copy.
        // Renderers without a material are left alone, even when org is null.
        if (shared && shared == org) r.SetMaterial(newMat);
    });
}

void ReplaceMaterial(Transform* trans, const std::shared_ptr<Host::Material>& newMat) {
    ForEachRendererBelow(trans, [&](Host::Renderer& r) {
        // An empty material slot stays empty; this replaces materials but does not add one.
        if (r.sharedMaterial()) r.SetMaterial(newMat);
    });
}

void DestroyAllChild(Transform* trans) {
    // Each child is destroyed through its own world; trans itself stays.
    for (Transform* child : trans->children()) child->gameObject()->world().Destroy(child->gameObject());
}

void DestroyAllMonoBehaviours(GameObject* go) {
    // Non-script components are kept, and scripts already marked destroyed are not passed to
    // Destroy again.
    for (const auto& c : go->components())
        if (c->IsScript() && !c->IsDestroyed()) go->world().Destroy(c.get());
}

void ResetTransform(Transform* t) {
    // The values are local, so the object ends up aligned with its parent, not with the world
    // origin.
    t->SetLocalScale(Host::Vector3::one());
    t->SetLocalPosition(Host::Vector3::zero());
    t->SetLocalRotation(Host::Quaternion::identity());
}

bool TryPlayGameObjectAni(GameObject* ob, std::string_view aniName) {
    for (Host::Animator* animator : ob->GetComponentsInChildren<Host::Animator>()) {
        // The first active, enabled animator gets the call and the search ends. True means that
        // such an animator was found; whether it has a state called aniName is not checked.
        if (!animator->isActiveAndEnabled()) continue;
        animator->Play(aniName);
        return true;
    }
    return false;
}

std::vector<Host::RaycastResult>& recastAllResult() {
    // One list shared by its callers and reused between raycasts. NextRaycastHit clears and
    // refills it, so results kept by reference change with the next call.
    static std::vector<Host::RaycastResult> hits;
    return hits;
}

GameObject* Detail::NextRaycastHit(const Host::PointerEventData& args, std::string_view skippedObjName) {
    auto& hits = recastAllResult();
    // Cleared before the event system is checked, so a call without one leaves no hits from an
    // earlier raycast.
    hits.clear();
    Host::EventSystem* system = Host::EventSystem::current();
    if (!system) return nullptr;
    system->RaycastAll(args, hits);
    const GameObject* current = args.pointerCurrentRaycastObject();
    for (const Host::RaycastResult& hit : hits) {
        GameObject* g = hit.gameObject.Get();
        // Skips hits whose object is gone, the object the pointer is already on, and objects with
        // the given name. The first remaining hit, in RaycastAll's order, is returned.
        if (!g || g == current || g->name() == skippedObjName) continue;
        return g;
    }
    return nullptr;
}

bool IsInView(Host::Vector3 worldPos, const Host::Camera* c) {
    if (!Host::IsAlive(c)) return false;
    const Host::Vector3 vp = c->WorldToViewportPoint(worldPos);
    const Transform* t = c->transform();
    // A point behind the camera can still project into the 0..1 square, so its direction is tested
    // against the camera's forward axis as well.
    const bool inFront = Host::Vector3::Dot(t->forward(), worldPos - t->position()) > 0.0f;
    return vp.x >= 0.0f && vp.x <= 1.0f && vp.y >= 0.0f && vp.y <= 1.0f && inFront;
}

Host::Vector2 ConvertPixelOffsetToWorldOffset(Host::Vector2 pixelVec, const Host::Camera* cam) {
    // World units per pixel for an orthographic camera, whose size is half the view height: size 5
    // at 1000 pixels gives 0.01. The result is negated, so 100 pixels to the right become -1 on x.
    const float k = 2.0f * cam->orthographicSize() / static_cast<float>(cam->pixelHeight());
    return {-pixelVec.x * k, -pixelVec.y * k};
}

Host::Vector3 ScreenPointToWorldXZPlane(const Host::Camera* camera, Host::Vector3 screenPos, float y) {
    const Host::Ray ray = camera->ScreenPointToRay(screenPos);
    // Solves origin.y + t * direction.y = y: from height 10 with direction.y = -0.5 down to y = 0,
    // t is 20. The ray must not run parallel to the plane, as direction.y is the divisor.
    const float t = (y - ray.origin.y) / ray.direction.y;
    Host::Vector3 p = ray.origin + ray.direction * t;
    // Sets the height exactly, removing the rounding error of the line above.
    p.y = y;
    return p;
}

Host::Vector2 WorldToCanvasPoint(const Host::Canvas* canvas, Host::Vector3 worldPos, const Host::Camera* camera) {
    // Two cameras take part: the given one projects the world point to the screen, and the
    // canvas's own maps that screen point into its rectangle. A canvas without a RectTransform
    // yields the initial value of local.
    const Host::Vector2 screen = Host::RectTransformUtility::WorldToScreenPoint(camera, worldPos);
    const auto* rect = dynamic_cast<const Host::RectTransform*>(canvas->transform());
    Host::Vector2 local;
    if (rect)
        Host::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, canvas->worldCamera(), local);
    return local;
}

void RectTransformSetWorldPositionWithScale(Host::RectTransform* trans, const Host::Camera* cm, Host::Vector2 scaler,
                                            Host::Vector3 pos, float scale) {
    const Host::Vector3 screen = cm->WorldToScreenPoint(pos);
    // scaler converts screen pixels to anchored units per axis: 800 pixels at 0.5 become 400. The
    // depth in screen.z is not used.
    trans->SetAnchoredPosition({scaler.x * screen.x, scaler.y * screen.y});
    trans->SetLocalScale({scale, scale, scale});
}

// Cuts the text where the summed glyph widths exceed width. Tags add no width, and a tag still
// open at a cut is closed on that line and reopened on the next. With width 25 and 10 per glyph,
// "<b>abc</b>" becomes "<b>ab</b>" and "<b>c</b>".
std::vector<std::string> Detail::SplitRichTextLines(std::string_view value, int width,
                                                    const std::function<int(std::uint32_t)>& advance) {
    std::vector<std::string> lines;

    std::size_t start = 0;
    int used = 0;
    std::string openTag, carry;
    std::size_t i = 0;
    while (i < value.size()) {
        if (value[i] == '<') {
            const std::size_t close = value.find('>', i);
            if (close != std::string_view::npos) {
                // Tags are taken as alternating open and close: whichever tag follows an open one
                // ends it, without comparing names, so nesting is not tracked. A '<' with no '>'
                // after it falls through and is measured as an ordinary character.
                if (!openTag.empty())
                    openTag.clear();
                else
                    openTag.assign(value.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
        }
        std::size_t next = i;
        // Decode advances next past the whole character, so a cut at i never splits a multi-byte
        // sequence.
        const char32_t ch = Host::Utf8::Decode(value, next);
        const int glyph = advance(static_cast<std::uint32_t>(ch));
        used += glyph;
        if (used > width) {
            std::string line = carry;
            line.append(value.substr(start, i - start));
            if (openTag.empty()) {
                carry.clear();
            } else {
                carry = openTag;
                // The next tag in the text is taken as the closing one and copied onto this line.
                // The scan position does not move, so the original still ends the tag later.
                const std::size_t lt = value.find('<', i);
                const std::size_t gt = lt == std::string_view::npos ? lt : value.find('>', lt);
                if (gt != std::string_view::npos) line.append(value.substr(lt, gt - lt + 1));
            }
            lines.push_back(std::move(line));
            // The glyph that did not fit opens the next line, so its width is already counted
            // there.
            used = glyph;
            start = i;
        }
        i = next;
    }
    // The remainder becomes the last line, with a carried tag in front; empty input yields no
    // lines.
    if (start < value.size()) {
        std::string line = carry;
        line.append(value.substr(start));
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace Qor::Common
