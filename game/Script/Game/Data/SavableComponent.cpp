/*
 * Walks the two configured lists through one routine, ForEachSlot, which turns each listed name
 * into a Slot with a save key, an owner name and a way to read or write it. Loading collects
 * stored values by key and writes them into the members. Detection reads the members, compares
 * them with lastSavedValues and puts the differences into dirtyFields, which SaveDirtyDataOnly
 * writes and clears. Awake starts the timed loop, while disable and destroy run the same pass
 * directly. InitializeCaches has to run before scene-object properties take part, since their keys
 * use the names it records.
 */
#include "game/Script/Game/Data/SavableComponent.h"

#include <cstdint>
#include <exception>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/SavableComponentManager.h"
#include "host/base/OperationCanceled.h"
#include "host/base/TypeName.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/SaveStore.h"
#include "host/storage/SaveTypes.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

const Host::TypeRegistration kSaveField = Host::RegisterType<SavableComponent::SaveField>("SavableComponent.SaveField")
                                              .Field("targetComponent", &SavableComponent::SaveField::targetComponent)
                                              .Field("selectedFields", &SavableComponent::SaveField::selectedFields);
const Host::TypeRegistration kGameObjectSaveField =
    Host::RegisterType<SavableComponent::GameObjectSaveField>("SavableComponent.GameObjectSaveField")
        .Field("targetGameObject", &SavableComponent::GameObjectSaveField::targetGameObject)
        .Field("selectedGameObjectFields", &SavableComponent::GameObjectSaveField::selectedGameObjectFields);
// Only the two lists and the key prefix are registered; baselines, waiting values and member
// handles are built again in each run.
const Host::TypeRegistration kSavableComponent =
    Host::RegisterType<SavableComponent>("SavableComponent")
        .Base<Host::Behaviour>()
        .Field("saveFields", &SavableComponent::saveFields)
        .Field("gameObjectSaveFields", &SavableComponent::gameObjectSaveFields)
        .Field("cachedSaveKey", &SavableComponent::cachedSaveKey);

// The scene-object properties with a meaning of their own.
enum class Fixed { None, ActiveSelf, ActiveInHierarchy, IsStatic, Layer, Tag };

// Names must match exactly, case included. Any other name gives None, which sends ForEachSlot to
// the registered members of Host::GameObject.
Fixed FixedOf(const std::string& name) {
    if (name == "activeSelf") return Fixed::ActiveSelf;
    if (name == "activeInHierarchy") return Fixed::ActiveInHierarchy;
    if (name == "isStatic") return Fixed::IsStatic;
    if (name == "layer") return Fixed::Layer;
    if (name == "tag") return Fixed::Tag;
    return Fixed::None;
}

Host::Task<> Done() {
    co_return;
}

std::string TypeNameOfBox(const Host::Any& value) {
    return value.has_value() ? Host::TypeNameOf(value.type()) : "null";
}

// Write throws this during a load; LoadAllData catches it per slot, so one value of the wrong type
// does not stop the others.
[[noreturn]] void ThrowMismatch(const Host::Any& value, std::type_index target) {
    throw std::invalid_argument("a value of type " + TypeNameOfBox(value) + " cannot be stored in a member of type " +
                                Host::Demangle(target.name()));
}

// Equality of values whose type has no registered test: the basic types by value, other types the
// store writes by their stored form; a value the store cannot write counts as unchanged, since no
// write of it could succeed.
bool SameWithoutTest(const Host::Any& a, const Host::Any& b) {
    // SameValue has already checked that both boxes hold one type, so a match on a means the cast
    // of b cannot give null here.
    if (const auto* x = Host::As<bool>(a)) return *x == *Host::As<bool>(b);
    if (const auto* x = Host::As<std::int32_t>(a)) return *x == *Host::As<std::int32_t>(b);
    if (const auto* x = Host::As<std::string>(a)) return *x == *Host::As<std::string>(b);
    auto info = Host::SaveTypes::Find(a.type());
    if (!info) return true;
    // write only reads through the pointers.
    return info->write(info->unbox(const_cast<Host::Any&>(a))) == info->write(info->unbox(const_cast<Host::Any&>(b)));
}

// Two baselines are the same when both are empty or both hold equal values of one type.
bool SameValue(const Host::Any& a, const Host::Any& b, Host::MemberInfo::Equality equals) {
    // An empty box against a held value is a change: a reading that goes from empty to 5 is marked
    // dirty.
    if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
    if (a.type() != b.type()) return false;
    return equals ? equals(a, b) : SameWithoutTest(a, b);
}

}  // namespace

// The pointers are borrowed: name points into a configured list and handles into fieldCache. One
// Slot is refilled for each name of a pass, so a callback must copy what it wants to keep.
struct SavableComponent::Slot {
    std::string key;
    // Log lines name the member as owner.name: the type's simple name, or the recorded object name.
    std::string owner;
    const std::string* name = nullptr;
    // A member through the registry (a component's, or a scene object's that is not fixed).
    const MemberHandles* handles = nullptr;
    Host::Instance instance;
    // Set for scene-object properties.
    Host::GameObject* object = nullptr;
    Fixed fixed = Fixed::None;
};

// One member's error: a component member's line, or a scene-object property's.
void SavableComponent::ReportMemberError(const Slot& slot, std::string_view memberLine, std::string_view objectLine,
                                         const std::exception& e) {
    Qor::D::Error(slot.object ? objectLine : memberLine, slot.owner, *slot.name, std::string(e.what()));
}

// --- Operations ---------------------------------------------------------------------------------

void SavableComponent::InitializeCaches() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponent_InitializeCaches);
    // saveKey returns a non-empty cached key at once, so without this line a prefix carried by the
    // scene would survive.
    cachedSaveKey.clear();
    cachedSaveKey = saveKey();
    // An entry whose object is gone records no name, and ForEachSlot skips objects without one.
    for (const GameObjectSaveField& entry : gameObjectSaveFields)
        if (Host::GameObject* target = entry.targetGameObject.Get())
            cachedGameObjectNames[target->GetInstanceID()] = target->name();
}

Host::Task<> SavableComponent::LoadAllDataAsync() {
    LoadAllData();
    return Done();
}

Host::Task<> SavableComponent::ForceLoadAsync() {
    ForceLoad();
    return Done();
}

Host::Task<> SavableComponent::ForceSaveAsync() {
    ForceSave();
    return Done();
}

std::string SavableComponent::saveKey() {
    BRASK_PATCH_HOOK(PatchNo::SavableComponent_saveKey, std::string);
    if (!cachedSaveKey.empty()) return cachedSaveKey;
    // Only an id the scene stored is the same at the next start; one made by this run is not, and
    // data saved under it would never be found again.
    SavableComponentManager* registry = SavableComponentManager::I();
    // With no registry the id stays empty, so the condition below stops before it would call
    // MadeThisRun through a null pointer.
    std::optional<std::string> id = registry ? registry->GetComponentUniqueId(this) : std::nullopt;
    if (id && !id->empty() && !registry->MadeThisRun(this))
        cachedSaveKey = *id;
    else
        cachedSaveKey = gameObject() ? gameObject()->name() : std::string();
    // With neither an id nor an object the result is empty, which does not count as cached, so the
    // next call works it out again.
    return cachedSaveKey;
}

int SavableComponent::DirtyFieldCount() const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponent_DirtyFieldCount, int);
    // Each detection pass is followed by a write that empties the map on success, so entries that
    // remain between passes are ones whose write failed.
    return static_cast<int>(dirtyFields.size());
}

bool SavableComponent::IsInitialized() const {
    BRASK_PATCH_HOOK(PatchNo::SavableComponent_IsInitialized, bool);
    return isInitialized;
}

void SavableComponent::ForceLoad() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponent_ForceLoadAsync);
    LoadAllData();
    // Awake does not test this flag, so a component loaded this way still gets its caches and its
    // detection loop when Awake runs.
    isInitialized = true;
}

void SavableComponent::ForceSave() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponent_ForceSaveAsync);
    DetectAndSave();
}

// --- Lifecycle ----------------------------------------------------------------------------------

void SavableComponent::Awake() {
    // The caches come before the loop, because the loop starts with a load that needs the key
    // prefix and the recorded names.
    InitializeCaches();
    StartDetection();
    isInitialized = true;
}

void SavableComponent::OnEnable() {
    // The flag keeps a component that Awake has already set up from starting a second detection
    // loop.
    if (!isInitialized) {
        InitializeCaches();
        StartDetection();
        isInitialized = true;
    }
    // Stored values replace what the members hold on each enable; the write in OnDisable is what
    // carries earlier changes across.
    LoadAllData();
}

// A last pass first, so that a change made since the last one is not lost.
void SavableComponent::OnDisable() {
    DetectAndSave();
}

void SavableComponent::OnDestroy() {
    // The loop is told to stop before the last pass. Resetting the pointer does not destroy the
    // source while the loop still holds its own copy.
    if (detectionCancellationTokenSource) {
        detectionCancellationTokenSource->Cancel();
        detectionCancellationTokenSource.reset();
    }
    DetectAndSave();
}

void SavableComponent::StartDetection() {
    DetectionLoop().Forget();
}

// Once the token is cancelled (the component is being destroyed) or the host stops, the loop ends
// without touching the component again.
Host::Task<> SavableComponent::DetectionLoop() {
    auto source = std::make_shared<Host::CancellationSource>();
    detectionCancellationTokenSource = source;
    // The token lives in the coroutine's own frame, so the checks after a wait do not read the
    // component's members.
    const Host::CancellationToken token = source->Token();
    LoadAllData();
    isInitialized = true;
    while (!token.IsCancellationRequested()) {
        try {
            co_await Host::Delay(DETECTION_INTERVAL, token);
        } catch (const Host::OperationCanceled&) {
            co_return;
        }
        // Covers a wait that ended normally although cancellation was requested meanwhile.
        if (token.IsCancellationRequested()) co_return;
        try {
            if (isInitialized) {
                DetectChanges();
                SaveDirtyDataOnly();
            }
        } catch (const std::exception& e) {
            Qor::D::Error("[SavableComponent] 检测任务出错: {0}", std::string(e.what()));
        }
    }
}

// --- Members by name ----------------------------------------------------------------------------

SavableComponent::MemberHandles& SavableComponent::Handles(const Host::TypeInfo* type, const std::string& typeFullName,
                                                           const std::string& member) {
    // The type is part of the key because two types may have members of one name:
    // "Host.GameObject" and "name" give "Host.GameObject_name".
    handlesKey.assign(typeFullName).append("_").append(member);
    auto it = fieldCache.find(handlesKey);
    if (it != fieldCache.end()) return it->second;
    // An entry is added even when nothing is found, so the lookup is not repeated and
    // reportedMissing has a place to stay. References into an unordered_map survive later
    // insertions, so a Slot may point at the result.
    it = fieldCache.emplace(handlesKey, MemberHandles{}).first;
    if (type) {
        it->second.field = type->FindField(member);
        it->second.property = type->FindProperty(member);
    }
    return it->second;
}

template <typename Fn>
void SavableComponent::ForEachSlot(Fn&& fn) {
    const std::string prefix = saveKey();
    // A listed name with nothing to read is left alone: read as null it would overwrite the stored
    // value at the next pass.
    auto usable = [](MemberHandles& handles, const std::string& owner, const std::string& name) {
        if (handles.Readable()) return true;
        if (!handles.reportedMissing) {
            handles.reportedMissing = true;
            Qor::D::Error("[SavableComponent] {0} 没有可读的字段或属性 {1}，不保存也不加载", owner, name);
        }
        return false;
    };
    // The slot's texts are built in buffers kept from the last pass.
    Slot slot;
    // The buffers are moved out, not referenced, so a pass set off from inside fn, for instance by
    // a member's setter, cannot overwrite this slot's key.
    slot.key = std::move(passKey);
    slot.owner = std::move(passOwner);
    std::string untypedName;
    for (const SaveField& entry : saveFields) {
        Host::Component* target = entry.targetComponent.Get();
        if (!target) continue;
        const Host::TypeInfo* type = Host::TypeRegistry::Of(typeid(*target));
        const std::string& fullName = type ? type->FullName() : (untypedName = Host::TypeNameOf(typeid(*target)));
        if (type)
            slot.owner = type->Name();
        else
            slot.owner = Host::ShortTypeNameOf(typeid(*target));
        // The cast to void* gives the address of the most derived object, which matches the
        // runtime type looked up above; the Host::Component address can differ under multiple
        // inheritance.
        slot.instance = {type, dynamic_cast<void*>(target)};
        for (const std::string& member : entry.selectedFields) {
            MemberHandles& handles = Handles(type, fullName, member);
            if (!usable(handles, slot.owner, member)) continue;
            // With the prefix Door, the owner Lamp and the member power, the key is
            // Door_Lamp_power. Values saved earlier are found only while this layout stays the
            // same.
            slot.key.assign(prefix).append("_").append(slot.owner).append("_").append(member);
            slot.name = &member;
            slot.handles = &handles;
            fn(static_cast<const Slot&>(slot));
        }
    }
    const Host::TypeInfo* objectType = Host::TypeRegistry::Of<Host::GameObject>();
    for (const GameObjectSaveField& entry : gameObjectSaveFields) {
        Host::GameObject* target = entry.targetGameObject.Get();
        if (!target) continue;
        auto named = cachedGameObjectNames.find(target->GetInstanceID());
        if (named == cachedGameObjectNames.end()) continue;
        slot.owner = named->second;
        slot.object = target;
        slot.instance = {objectType, target};
        for (const std::string& property : entry.selectedGameObjectFields) {
            slot.fixed = FixedOf(property);
            // The Slot is shared by the whole pass, so the pointer left by the previous name must
            // be cleared: Read and Write test handles before fixed.
            slot.handles = nullptr;
            if (slot.fixed == Fixed::None) {
                MemberHandles& handles = Handles(objectType, "Host.GameObject", property);
                if (!usable(handles, slot.owner, property)) continue;
                slot.handles = &handles;
            }
            // The prefix Door, the object Gate and the property layer give
            // Door_GameObject_Gate_layer.
            slot.key.assign(prefix).append("_GameObject_").append(slot.owner).append("_").append(property);
            slot.name = &property;
            fn(static_cast<const Slot&>(slot));
        }
    }
    passKey = std::move(slot.key);
    passOwner = std::move(slot.owner);
}

Host::Any SavableComponent::Read(const Slot& slot) const {
    if (slot.handles) {
        const MemberHandles& h = *slot.handles;
        // The field wins when both exist. Without one the property is readable, since ForEachSlot
        // passes on only handles that are Readable.
        return h.field ? h.field->GetValue(slot.instance) : h.property->GetValue(slot.instance);
    }
    Host::GameObject* go = slot.object;
    switch (slot.fixed) {
        case Fixed::ActiveSelf: return go->activeSelf();
        case Fixed::ActiveInHierarchy: return go->activeInHierarchy();
        case Fixed::IsStatic: return go->isStatic();
        // The cast fixes the stored type to the one that Write accepts for layer and
        // SameWithoutTest compares by value.
        case Fixed::Layer: return static_cast<std::int32_t>(go->layer());
        case Fixed::Tag: return go->tag();
        case Fixed::None: break;
    }
    return {};
}

void SavableComponent::Write(const Slot& slot, const Host::Any& value) const {
    if (slot.handles) {
        const MemberHandles& h = *slot.handles;
        // A property that can be read but not written gives null here, and the stored value is
        // then dropped without an error.
        const Host::MemberInfo* member =
            h.field ? h.field : (h.property && h.property->CanWrite() ? h.property : nullptr);
        if (member && !member->SetValue(slot.instance, value)) ThrowMismatch(value, member->valueType);
        return;
    }
    // Values of another type for activeSelf, layer and tag are ignored; isStatic refuses them as
    // any writable property does, and activeInHierarchy cannot be written.
    Host::GameObject* go = slot.object;
    switch (slot.fixed) {
        case Fixed::ActiveSelf:
            if (const bool* v = Host::As<bool>(value)) go->SetActive(*v);
            break;
        case Fixed::Layer:
            if (const auto* v = Host::As<std::int32_t>(value)) go->SetLayer(*v);
            break;
        case Fixed::Tag:
            if (const auto* v = Host::As<std::string>(value)) go->SetTag(*v);
            break;
        case Fixed::IsStatic:
            if (const bool* v = Host::As<bool>(value))
                go->SetStatic(*v);
            else
                ThrowMismatch(value, typeid(bool));
            break;
        case Fixed::ActiveInHierarchy:
        case Fixed::None: break;
    }
}

// --- Loading, detection and writing -------------------------------------------------------------

void SavableComponent::LoadAllData() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponent_LoadAllDataAsync);
    try {
        Brask::ESDataSave& save = Brask::ESDataSave::Inst();
        // All stored values are read before the first is applied, so side effects of a setter
        // cannot change what this load picks up. A key whose load throws is left out and the rest
        // go on.
        std::unordered_map<std::string, Host::Any> loaded;
        ForEachSlot([&](const Slot& slot) {
            try {
                if (save.KeyExists(slot.key)) loaded[slot.key] = save.Load(slot.key);
            } catch (const std::exception& e) {
                Qor::D::Error("[SavableComponent] 加载数据 {0} 时出错: {1}", slot.key, std::string(e.what()));
            }
        });
        if (loaded.empty()) return;
        ForEachSlot([&](const Slot& slot) {
            auto it = loaded.find(slot.key);
            if (it == loaded.end()) return;
            try {
                Write(slot, it->second);
                // Reached only when Write did not throw. The stored value becomes the baseline
                // even if Write ignored it: a layer stored as text leaves the object's layer
                // alone, and the next pass sees two types and marks the current number for
                // writing.
                lastSavedValues[slot.key] = it->second;
            } catch (const std::exception& e) {
                ReportMemberError(slot, "[SavableComponent] 设置 {0}.{1} 时出错: {2}",
                                  "[SavableComponent] 设置GameObject {0}.{1} 时出错: {2}", e);
            }
        });
    } catch (const std::exception& e) {
        Qor::D::Error("[SavableComponent] 加载数据时出错: {0}", std::string(e.what()));
    }
}

void SavableComponent::DetectChanges() {
    ForEachSlot([&](const Slot& slot) {
        try {
            Host::MemberInfo::Equality equals = nullptr;
            // The equality test has to come from the same member that Read picks. Fixed properties
            // have none and fall back to SameWithoutTest.
            if (slot.handles)
                equals = slot.handles->field ? slot.handles->field->equals : slot.handles->property->equals;
            MarkValue(slot.key, Read(slot), equals);
        } catch (const std::exception& e) {
            ReportMemberError(slot, "[SavableComponent] 检测字段 {0}.{1} 时出错: {2}",
                              "[SavableComponent] 检测GameObject字段 {0}.{1} 时出错: {2}", e);
        }
    });
}

// The baseline is a copy of the value, so a list changed in place differs from it.
void SavableComponent::MarkValue(const std::string& key, Host::Any current, Host::MemberInfo::Equality equals) {
    auto it = lastSavedValues.find(key);
    // A value seen for the first time only becomes the baseline, so a member that never changes is
    // not written to the file.
    if (it == lastSavedValues.end()) {
        lastSavedValues.emplace(key, std::move(current));
        return;
    }
    if (SameValue(it->second, current, equals)) return;
    // With a baseline of 3 and a reading of 5, dirtyFields gets 5 and the baseline stays 3 until
    // SaveDirtyDataOnly moves it. A newer reading replaces one still waiting.
    dirtyFields[key] = std::move(current);
}

// All values of one write go to the file at once: a crash keeps all of them or none.
void SavableComponent::SaveDirtyDataOnly() {
    if (dirtyFields.empty()) return;
    const std::unordered_map<std::string, Host::Any> copy = dirtyFields;
    // The baselines move on before the write. If it fails, an unchanged member no longer counts as
    // different, so the entry left in dirtyFields is what brings the value to the next attempt.
    for (const auto& [key, value] : copy) lastSavedValues[key] = value;
    try {
        try {
            Host::SaveStore::Batch batch;
            Brask::ESDataSave& save = Brask::ESDataSave::Inst();
            for (const auto& [key, value] : copy) save.Save<Host::Any>(key, value);
            batch.End();
        } catch (const std::exception& e) {
            Qor::D::Error("[SavableComponent] 保存时发生错误: " + std::string(e.what()));
            // Rethrown so that the clear below is skipped; the outer handler then ends the error,
            // and the caller goes on.
            throw;
        }
        // Must stay after batch.End: clearing earlier would lose the values of a failed write,
        // since the baselines already match them.
        dirtyFields.clear();
        Qor::D::Log("[SavableComponent] 保存了 {0} 个变化的数据字段", static_cast<int>(copy.size()));
    } catch (const std::exception& e) {
        Qor::D::Error("[SavableComponent] 保存脏数据时出错: {0}", std::string(e.what()));
    }
}

void SavableComponent::DetectAndSave() {
    // Runs at once in the caller and does not wait for the loop, which OnDestroy has already
    // cancelled by this point.
    DetectChanges();
    SaveDirtyDataOnly();
}
