// SavableComponent: keeps chosen members of other components, and a few properties of chosen scene
// objects, in the game's save file without code of their own. It restores them when it is created
// and each time it is enabled, compares them with their baselines (copies of the values last
// loaded, saved or first seen) once a second of game time, and writes only the changed ones, all
// of one pass in one store batch; disabling and destroying run one last pass before their write.
// Keys: "<prefix>_<Type>_<member>" and "<prefix>_GameObject_<name>_<property>", the prefix being
// the id the scene stored for it in the registry, else its object's name. Main thread.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/base/Any.h"
#include "host/base/CancellationToken.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/routine/Task.h"

class SavableComponent : public Host::Behaviour {
public:
    // Members of one component, by field or property name.
    struct SaveField {
        Host::Ref<Host::Component> targetComponent;
        std::vector<std::string> selectedFields;
    };
    // Properties of one scene object: "activeSelf", "activeInHierarchy", "isStatic", "layer",
    // "tag", or a member the object's registered type has.
    struct GameObjectSaveField {
        Host::Ref<Host::GameObject> targetGameObject;
        std::vector<std::string> selectedGameObjectFields;
    };

    // Seconds of game time between two change-detection passes.
    static constexpr float DETECTION_INTERVAL = 1.0f;

    std::vector<SaveField> saveFields;
    std::vector<GameObjectSaveField> gameObjectSaveFields;
    // The key prefix once computed. A scene may carry one; InitializeCaches replaces it.
    std::string cachedSaveKey;

    // Computes the key prefix afresh and records the listed objects' names (their keys keep these
    // names whatever the objects are called later).
    void InitializeCaches();
    // Loads every listed member that the save file holds and applies it; never fails (errors are
    // logged). Completes within the call.
    Host::Task<> LoadAllDataAsync();
    // LoadAllDataAsync, then marks the component initialised (for components of inactive objects,
    // which the host never starts).
    Host::Task<> ForceLoadAsync();
    // One change-detection pass, then writes what changed. Completes within the call.
    Host::Task<> ForceSaveAsync();

    // The key prefix, computed on first use.
    std::string saveKey();
    int DirtyFieldCount() const;
    bool IsInitialized() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The members of one name on one runtime type (either may be absent).
    struct MemberHandles {
        const Host::MemberInfo* field = nullptr;
        const Host::MemberInfo* property = nullptr;
        bool reportedMissing = false;
        bool Readable() const { return field || (property && property->CanRead()); }
    };
    // One listed member as a pass sees it.
    struct Slot;

    // Calls `fn` for every listed member that can be read, in list order (component members
    // first); members that do not exist are skipped, and logged once.
    template <typename Fn>
    void ForEachSlot(Fn&& fn);
    MemberHandles& Handles(const Host::TypeInfo* type, const std::string& typeFullName, const std::string& member);
    Host::Any Read(const Slot& slot) const;
    // Throws when the value does not fit the member.
    void Write(const Slot& slot, const Host::Any& value) const;
    static void ReportMemberError(const Slot& slot, std::string_view memberLine, std::string_view objectLine,
                                  const std::exception& e);

    void LoadAllData();
    void DetectChanges();
    void MarkValue(const std::string& key, Host::Any current, Host::MemberInfo::Equality equals);
    void SaveDirtyDataOnly();
    // The pass and the write of a disable, a destroy and a forced save.
    void DetectAndSave();
    void ForceLoad();
    void ForceSave();
    void StartDetection();
    Host::Task<> DetectionLoop();

    std::unordered_map<int, std::string> cachedGameObjectNames;  // by the object's instance id
    std::unordered_map<std::string, MemberHandles> fieldCache;
    // Text buffers kept between passes: a slot's save key and owner, a member-handle lookup key.
    std::string passKey, passOwner, handlesKey;
    std::unordered_map<std::string, Host::Any> lastSavedValues;
    std::unordered_map<std::string, Host::Any> dirtyFields;
    std::shared_ptr<Host::CancellationSource> detectionCancellationTokenSource;
    bool isInitialized = false;
};
