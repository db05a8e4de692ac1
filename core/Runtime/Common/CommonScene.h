// Qor::Common scene helpers: finding objects and components in a hierarchy, layers, materials,
// destruction, cameras and canvases, and pointer events passed on to what lies under the pointer.
// Main thread (PassUIEvent shares one hit list).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime/Common/CommonText.h"  // NameOrType
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/ui/ExecuteEvents.h"
#include "host/ui/PointerEventData.h"

namespace Host {
class Camera;
class Canvas;
class Material;
class RectTransform;
}  // namespace Host

namespace Qor::Common {

namespace Detail {
// `typeName` as the warning shows it: the short name.
void WarnMissingChild(const Host::GameObject* root, std::string_view childName, std::string_view typeName);
std::vector<std::string> SplitRichTextLines(std::string_view value, int width,
                                            const std::function<int(std::uint32_t)>& advance);
Host::GameObject* NextRaycastHit(const Host::PointerEventData& args, std::string_view skippedObjName);
}  // namespace Detail

// --- Scene hierarchy -------------------------------------------------------------------
// The direct lookup of `name` (a child name or a child path) under `root`, else the same in
// each child in order, depth first.
Host::Transform* FindTransformInChild(Host::Transform* root, std::string_view name);
Host::GameObject* FindObjInChild(Host::GameObject* root, std::string_view name);
// The node at `path`; a path that only resolves part by part is found but warned about (the
// caller should pass the full path). Without `fuzzy` each part must be a direct child.
Host::Transform* FindChildByPath(Host::Transform* root, std::string_view path, bool fuzzy = true);
// "Canvas/Panel/Button"; below an ancestor `top` the text starts with "/" ("/Panel/Button").
std::string GetHierarchyPath(const Host::Transform* target, const Host::Transform* top = nullptr);
void TraverseChildren(Host::GameObject* root, const std::function<void(Host::GameObject*)>& handle);
template <typename T>
T* CheckAddComponent(Host::GameObject* go) {
    return go->GetOrAddComponent<T>();
}
// `root`'s own T, else the T of the descendant named `childName` (warned about when missing
// and `doCheck`).
template <typename T>
T* FindComponentInObjChild(Host::GameObject* root, std::string_view childName, bool doCheck = true) {
    if (T* own = root->GetComponent<T>()) return own;
    if (Host::GameObject* child = FindObjInChild(root, childName)) return child->GetComponent<T>();
    if (doCheck) Detail::WarnMissingChild(root, childName, NameOrType<T>({}));
    return nullptr;
}
bool IsDestroyed(const Host::Component* obj);

// --- Layers, materials, destruction and animation --------------------------------------
// Every descendant, active or not.
void TraverseSetLayer(Host::GameObject* obj, int layer);
// With `recursive`, only descendants active in the scene change; inactive branches keep theirs.
void SetLayer(Host::GameObject* obj, std::string_view layer, bool recursive = true);
// Descendants of `trans` (not itself) whose shared material is `org` get `newMat` as their own.
void ReplaceMaterial(Host::Transform* trans, const std::shared_ptr<Host::Material>& org,
                     const std::shared_ptr<Host::Material>& newMat);
void ReplaceMaterial(Host::Transform* trans, const std::shared_ptr<Host::Material>& newMat);
// Deferred: the children go at the end of the frame.
void DestroyAllChild(Host::Transform* trans);
void DestroyAllMonoBehaviours(Host::GameObject* go);
void ResetTransform(Host::Transform* t);
bool TryPlayGameObjectAni(Host::GameObject* ob, std::string_view aniName);

// --- Pointer events, cameras and canvases ----------------------------------------------
// Hands `args` to the topmost UI element under the pointer other than the one that received
// it and other than one named `skippedObjName` (or to its nearest ancestor handling H).
template <typename H>
void PassUIEvent(Host::PointerEventData& args, const std::function<void(H&, Host::PointerEventData&)>& eventFunction,
                 std::string_view skippedObjName = {}) {
    if (Host::GameObject* hit = Detail::NextRaycastHit(args, skippedObjName))
        Host::ExecuteEvents::ExecuteHierarchy<H>(hit, args, eventFunction);
}
// Shared by every PassUIEvent call.
std::vector<Host::RaycastResult>& recastAllResult();
bool IsInView(Host::Vector3 worldPos, const Host::Camera* c);
// World units per pixel of an orthographic camera, the offset turned round.
Host::Vector2 ConvertPixelOffsetToWorldOffset(Host::Vector2 pixelVec, const Host::Camera* cam);
Host::Vector3 ScreenPointToWorldXZPlane(const Host::Camera* camera, Host::Vector3 screenPos, float y = 0.0f);
Host::Vector2 WorldToCanvasPoint(const Host::Canvas* canvas, Host::Vector3 worldPos, const Host::Camera* camera);
void RectTransformSetWorldPositionWithScale(Host::RectTransform* trans, const Host::Camera* cm, Host::Vector2 scaler,
                                            Host::Vector3 pos, float scale);
// Display lines of `value` that fit `text`'s width, measured with its font; one open tag is
// closed at a line's end and reopened at the next one's start.
// (A template so this header need not name the UI text class, whose name the host's text
// helpers' namespace shares.)
template <typename UiText>
std::vector<std::string> SplitBattleLogText(const UiText* text, std::string_view value) {
    const auto font = text->font();
    const int size = text->fontSize();
    const auto style = text->fontStyle();
    font->RequestCharactersInTexture(value, size, style);
    const int width = static_cast<int>(text->rectTransform()->rect().width);
    return Detail::SplitRichTextLines(value, width, [&](std::uint32_t ch) { return font->Advance(ch, size, style); });
}

}  // namespace Qor::Common
