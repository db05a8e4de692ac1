#include "game/Script/Qor/MiniGames/Public/Script/Base/SceneObject.h"

#include <algorithm>
#include <typeinfo>

#include "common/Runtime/Debug/DExtensions.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/assets/Template.h"
#include "host/base/TypeName.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "resources/Runtime/ResourceMgr.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace MiniGame::Common {

namespace {
Host::GameObject* LoadCopy(const std::string& path, const char* assertText) {
    if (path.empty()) return nullptr;
    std::shared_ptr<Host::Template> prefab = Qor::ResourceMgr::LoadResource<Host::Template>(path);
    Host::GameObject* copy = prefab ? Host::Instantiate(*prefab) : nullptr;
    if (const Qor::D* d = Qor::D::I()) Qor::DExtensions::Assert(*d, copy != nullptr, assertText + path);
    return copy;
}

void Unload(Host::GameObject* g) {
    if (!Host::IsAlive(g)) return;
    g->SetActive(false);
    g->world().Destroy(g);
}
}  // namespace

SceneObject::SceneObject() : m_ChildList(std::make_unique<std::vector<std::unique_ptr<SceneObject>>>()) {}

SceneObject::~SceneObject() = default;

void SceneObject::ErrorLine(const std::string& message) const {
    if (const Qor::D* d = Qor::D::I()) Qor::DExtensions::Error(*d, message);
}

void SceneObject::Wrap(Host::GameObject* g) {
    g->SetName(Host::ShortTypeNameOf(typeid(*this)));
    gameObject_ = g;
    position = g->transform()->position();
}

void SceneObject::Awake(Host::GameObject* g) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SceneObject_Awake);
    m_BaseStatus = BaseStatus::Awoke;
    if (!g) g = LoadCopy(GetPrefabPath(), "load prefab not exist: ");
    if (g) Wrap(g);
}

void SceneObject::OnGameObjectChange(Host::GameObject* /*gameObject*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SceneObject_OnGameObjectChange);
}

Host::Task<void> SceneObject::OnBecameVisible() {
    IsVisible = true;
    co_return;
}

Host::Task<void> SceneObject::OnBecameInvisible() {
    IsVisible = false;
    co_return;
}

std::string SceneObject::GetPrefabPath() {
    BRASK_PATCH_HOOK(PatchNo::SceneObject_GetPrefabPath, std::string);
    ErrorLine("SceneObject:GetPrefabPath => not implemented");
    return {};
}

Host::Task<void> SceneObject::ReplaceGameObject(std::string path) {
    Host::GameObject* old = gameObject_.Get();
    if (!old) {
        ErrorLine("ReplacePrefab failed, gameObject is null");
        co_return;
    }
    Host::Transform* parent = old->transform()->parent();
    const Host::Vector3 oldPosition = old->transform()->position();
    const Host::Quaternion oldRotation = old->transform()->rotation();
    Host::GameObject* next = LoadCopy(path, "prefab not exist: ");
    if (!next) co_return;
    Unload(old);
    Wrap(next);
    next->transform()->SetParent(parent);
    next->transform()->SetPosition(oldPosition);
    next->transform()->SetRotation(oldRotation);
    position = oldPosition;
    OnGameObjectChange(next);
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, Host::GameObject* /*parent*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SceneObject_CreateChild);
    // The parent is resolved but the child's object is not placed under it (left as it loads).
    child->Awake(nullptr);
    child->SetOwner(this);
    if (!m_ChildList) m_ChildList = std::make_unique<std::vector<std::unique_ptr<SceneObject>>>();
    m_ChildList->push_back(std::move(child));
}

void SceneObject::DestroyChild(SceneObject* child) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SceneObject_DestroyChild);
    if (!m_ChildList) {
        ErrorLine("childList already destroyed");
        return;
    }
    auto it = std::find_if(m_ChildList->begin(), m_ChildList->end(),
                           [&](const std::unique_ptr<SceneObject>& c) { return c.get() == child; });
    if (it == m_ChildList->end()) {
        ErrorLine("childObject not managed");
        return;
    }
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_ChildList->erase(it);
    owned->OnDestroy();
}

void SceneObject::DestroyChildren() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SceneObject_DestroyChildren);
    if (!m_ChildList) {
        ErrorLine("childList already destroyed");
        return;
    }
    std::vector<std::unique_ptr<SceneObject>> children = std::move(*m_ChildList);
    m_ChildList->clear();
    for (auto& c : children) c->OnDestroy();
}

void SceneObject::OnDestroy(bool keepGameObject) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SceneObject_OnDestroy, keepGameObject);
    m_BaseStatus = BaseStatus::Destroyed;
    if (m_ChildList) DestroyChildren();
    m_ChildList.reset();
    if (!keepGameObject) Unload(gameObject_.Get());
    gameObject_.Reset();
    position = Host::Vector3{};
}

Host::Transform* SceneObject::transform() const {
    Host::GameObject* g = gameObject_.Get();
    return g ? g->transform() : nullptr;
}

Host::Vector3 SceneObject::Position() {
    if (IsStatic) return position;
    if (Host::Transform* t = transform()) return t->position();
    ErrorLine("SceneObject " + Host::ShortTypeNameOf(typeid(*this)) + " transform is null, get position fail.");
    return Host::Vector3{};
}

}  // namespace MiniGame::Common
