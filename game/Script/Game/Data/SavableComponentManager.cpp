/*
 * Keeps a flat list of references and answers lookups by walking it from the front, so the first
 * match decides when a component or an id occurs twice. A scan refreshes or appends each component
 * it finds, depending on whether FirstReference() knows it, and starts a load for those on
 * inactive objects. Names and active flags in the list are snapshots, so the forced load asks the
 * component itself whether it is active now.
 */
#include "game/Script/Game/Data/SavableComponentManager.h"

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"
#include "host/reflect/TypeRegistry.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

// madeThisRun is not registered, so an entry read from a scene keeps its default of false. That is
// what tells stored ids from those generated later.
const Host::TypeRegistration kComponentReference =
    Host::RegisterType<SavableComponentManager::ComponentReference>("SavableComponentManager.ComponentReference")
        .Field("uniqueId", &SavableComponentManager::ComponentReference::uniqueId)
        .Field("component", &SavableComponentManager::ComponentReference::component)
        .Field("gameObjectName", &SavableComponentManager::ComponentReference::gameObjectName)
        .Field("componentType", &SavableComponentManager::ComponentReference::componentType)
        .Field("isActive", &SavableComponentManager::ComponentReference::isActive);
const Host::TypeRegistration kSavableComponentManager =
    Host::RegisterType<SavableComponentManager>("SavableComponentManager")
        .Base<Host::Behaviour>()
        .Field("autoScanOnStart", &SavableComponentManager::autoScanOnStart)
        .Field("enableDebugLog", &SavableComponentManager::enableDebugLog)
        .Field("componentReferences", &SavableComponentManager::componentReferences);

// The largest counter value that fits the four digits at the end of an id.
constexpr int kLastId = 9999;

// typeid looks at the runtime type, so a derived component gives its own name. A type that was
// never registered falls back to the short form of its C++ name.
std::string SimpleTypeName(const SavableComponent& component) {
    const Host::TypeInfo* type = Host::TypeRegistry::Of(typeid(component));
    return type ? type->Name() : Host::ShortTypeNameOf(typeid(component));
}

// A component without an object counts as inactive.
bool ActiveInScene(const SavableComponent& component) {
    return component.gameObject() && component.gameObject()->activeInHierarchy();
}

}  // namespace

void SavableComponentManager::Info(const std::string& line) const {
    if (enableDebugLog) Qor::D::Log(line);
}

void SavableComponentManager::Awake() {
    if (autoScanOnStart) StartCoroutine(ScanNextFrame());
}

Host::Routine SavableComponentManager::ScanNextFrame() {
    co_yield nullptr;
    ScanAllSavableComponents();
}

void SavableComponentManager::OnDestroy() {
    ClearAllReferences();
}

std::span<const SavableComponentManager::ComponentReference> SavableComponentManager::ComponentReferences() const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_ComponentReferences, std::span<const ComponentReference>);
    // This is a view of the live list. Adding, removing or clearing references can leave it
    // dangling, so callers must not keep it across such calls.
    return componentReferences;
}

int SavableComponentManager::RegisteredComponentCount() const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_RegisteredComponentCount, int);
    return static_cast<int>(componentReferences.size());
}

void SavableComponentManager::ScanAllSavableComponents() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentManager_ScanAllSavableComponents);
    Info("[SavableComponentManager] 开始扫描场景中的所有SavableComponent...");
    // With 5 live components, 2 of them listed and 1 inactive, the scan ends with added 3, updated
    // 2 and hidden 1. The hidden count overlaps the other two.
    int added = 0;
    int updated = 0;
    int hidden = 0;
    // Handles are collected before anything is loaded, because a load may destroy components
    // further down. Those then read as null and are skipped.
    std::vector<Host::Ref<SavableComponent>> found;
    for (SavableComponent* c : gameObject()->world().FindObjectsOfType<SavableComponent>(true)) found.emplace_back(c);
    for (const Host::Ref<SavableComponent>& ref : found) {
        SavableComponent* component = ref.Get();
        if (!component) continue;
        // A listed component keeps its id, so scanning again does not add it a second time.
        if (FirstReference(component)) {
            UpdateComponentReference(component);
            ++updated;
        } else {
            AddComponentToReferences(component);
            ++added;
        }
        if (!ActiveInScene(*component)) {
            Info("[SavableComponentManager] 发现隐藏的SavableComponent: " + component->name() + "，强制加载数据");
            // The host does not start components of inactive objects, so the scan calls this
            // itself ahead of the load.
            component->InitializeCaches();
            ++hidden;
            component->ForceLoadAsync().Forget();
        }
    }
    if (enableDebugLog)
        Qor::D::Log("[SavableComponentManager] 扫描完成！新增: {0}, 更新: {1}, 隐藏物体强制加载: {2}, 总计: {3}", added,
                    updated, hidden, static_cast<int>(componentReferences.size()));
}

// The result points into componentReferences and is good only until the list next changes.
const SavableComponentManager::ComponentReference* SavableComponentManager::FirstReference(
    const SavableComponent* component) const {
    // Without this test a null argument would match the first entry whose component has been
    // destroyed, since that handle also gives null.
    if (!Host::IsAlive(component)) return nullptr;
    for (const ComponentReference& reference : componentReferences)
        if (reference.component.Get() == component) return &reference;
    return nullptr;
}

// A component that is not listed gives false, just like one stored with the scene, so false alone
// does not prove that it has an id.
bool SavableComponentManager::MadeThisRun(const SavableComponent* component) const {
    const ComponentReference* reference = FirstReference(component);
    return reference && reference->madeThisRun;
}

std::optional<std::string> SavableComponentManager::GetComponentUniqueId(const SavableComponent* component) const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_GetComponentUniqueId, std::optional<std::string>);
    const ComponentReference* reference = FirstReference(component);
    if (!reference) return std::nullopt;
    return reference->uniqueId;
}

SavableComponent* SavableComponentManager::GetComponentById(const std::string& uniqueId) const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_GetComponentById, SavableComponent*, uniqueId);
    // The first entry with the id ends the search even if its component is gone, so null may mean
    // a dead entry as well as an unknown id.
    for (const ComponentReference& reference : componentReferences)
        if (reference.uniqueId == uniqueId) return reference.component.Get();
    return nullptr;
}

// The time in the id has a resolution of one second, and the counter tells apart ids made within
// the same second. A counter of 12 is padded to 0012.
std::string SavableComponentManager::GenerateUniqueId() {
    std::string id = Host::Format("SC_{0}_{1:D4}", Host::DateTime::Now().ToString("yyyyMMddHHmmss"), nextUniqueId);
    // The id is built before the counter moves: 9999 is still used, then 10000 exceeds kLastId and
    // the next id ends in 0001.
    if (++nextUniqueId > kLastId) nextUniqueId = 1;
    return id;
}

std::optional<std::string> SavableComponentManager::AddComponentToReferences(SavableComponent* component) {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_AddComponentToReferences, std::optional<std::string>);
    if (!Host::IsAlive(component)) {
        Qor::D::Error("[SavableComponentManager] 尝试添加空组件到引用索引！");
        return std::nullopt;
    }
    ComponentReference reference;
    reference.uniqueId = GenerateUniqueId();
    reference.component = component;
    reference.gameObjectName = component->name();
    reference.componentType = SimpleTypeName(*component);
    reference.isActive = ActiveInScene(*component);
    reference.madeThisRun = true;
    componentReferences.push_back(reference);
    Info("[SavableComponentManager] 添加组件到引用索引: " + component->name() + " -> " + reference.uniqueId);
    return reference.uniqueId;
}

bool SavableComponentManager::RemoveComponentFromReferences(SavableComponent* component) {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_RemoveComponentFromReferences, bool);
    if (!Host::IsAlive(component)) return false;
    // The id is a copy, so it stays valid for the comparison and the log line while entries are
    // being erased.
    const std::optional<std::string> id = GetComponentUniqueId(component);
    // Matching is by id, not by component. If one component is listed under X and then Y, only the
    // X entries go, and the next lookup finds it under Y.
    if (id) std::erase_if(componentReferences, [&](const ComponentReference& r) { return r.uniqueId == *id; });
    Info("[SavableComponentManager] 从引用索引中移除组件: " + component->name() + " (" + id.value_or("") + ")");
    return true;
}

void SavableComponentManager::UpdateComponentReference(SavableComponent* component) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentManager_UpdateComponentReference);
    if (!Host::IsAlive(component)) return;
    // Only the first entry of the component is refreshed, the same one FirstReference() returns.
    // Its id and type name stay as they were, and an unlisted component changes nothing.
    for (ComponentReference& reference : componentReferences) {
        if (reference.component.Get() != component) continue;
        reference.gameObjectName = component->name();
        reference.isActive = ActiveInScene(*component);
        return;
    }
}

void SavableComponentManager::ClearAllReferences() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentManager_ClearAllReferences);
    componentReferences.clear();
    // The counter restarts along with the list, so the next id ends in 0001.
    nextUniqueId = 1;
    Info("[SavableComponentManager] 已清理所有引用索引");
}

void SavableComponentManager::CleanupInvalidReferences() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentManager_CleanupInvalidReferences);
    int removed = 0;
    // Going from the back, an erase shifts only entries already checked. The test reads i before
    // lowering it, so a size of 3 visits 2, 1 and 0, and an empty list never enters the loop.
    for (std::size_t i = componentReferences.size(); i-- > 0;) {
        if (componentReferences[i].component) continue;
        componentReferences.erase(componentReferences.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
    }
    if (removed > 0 && enableDebugLog) Qor::D::Log("[SavableComponentManager] 清理了 {0} 个无效引用", removed);
}

std::vector<SavableComponentManager::ComponentReference> SavableComponentManager::GetActiveComponentReferences() const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentManager_GetActiveComponentReferences, std::vector<ComponentReference>);
    std::vector<ComponentReference> out;
    for (const ComponentReference& reference : componentReferences)
        if (reference.isActive) out.push_back(reference);
    return out;
}

void SavableComponentManager::ForceLoadHiddenComponentsData() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentManager_ForceLoadHiddenComponentsData);
    Info("[SavableComponentManager] 开始强制加载隐藏物体的数据...");
    int count = 0;
    // Loading may change the list (a component's own callbacks): walk a copy.
    const std::vector<ComponentReference> references = componentReferences;
    for (const ComponentReference& reference : references) {
        SavableComponent* component = reference.component.Get();
        // Asks for the present state rather than the recorded isActive, so an object activated
        // since the last update is left out. A component destroyed by an earlier load in this loop
        // reads as null and is skipped too.
        if (!component || ActiveInScene(*component)) continue;
        ++count;
        Info("[SavableComponentManager] 强制加载隐藏物体数据: " + reference.gameObjectName);
        component->ForceLoadAsync().Forget();
    }
    if (enableDebugLog) Qor::D::Log("[SavableComponentManager] 隐藏物体数据加载完成！处理了 {0} 个隐藏物体", count);
}
