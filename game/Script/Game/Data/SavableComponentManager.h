// SavableComponentManager: the registry of the loaded scenes' savable components, each under an id
// "SC_yyyyMMddHHmmss_NNNN". The list comes stored with the scene, so those ids are the same at
// every start; one frame after the registry is created it scans the scenes, registers what it does
// not know yet and loads the components of inactive objects, which the host never starts. A
// component takes its id as key prefix only when the scene stored it. Main thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "game/Script/Game/Data/SavableComponent.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/base/TypeName.h"
#include "host/object/Object.h"
#include "host/routine/Routine.h"

class SavableComponentManager : public Qor::SingletonMonoBehaviour<SavableComponentManager> {
public:
    struct ComponentReference {
        std::string uniqueId;
        Host::Ref<SavableComponent> component;
        std::string gameObjectName;  // when registered or last updated
        std::string componentType;   // the simple name of its runtime type
        bool isActive = false;       // its object active in the scene when registered or last updated
        // Made by this run rather than stored with the scene (not stored itself).
        bool madeThisRun = false;
    };

    bool autoScanOnStart = true;
    bool enableDebugLog = true;
    std::vector<ComponentReference> componentReferences;
    int nextUniqueId = 1;

    std::span<const ComponentReference> ComponentReferences() const;
    int RegisteredComponentCount() const;

    // Registers the savable components of the loaded scenes (inactive objects included) that the
    // list lacks, refreshes the ones it has, and loads those of inactive objects.
    void ScanAllSavableComponents();
    // The id of the component's first reference; none when it has none.
    std::optional<std::string> GetComponentUniqueId(const SavableComponent* component) const;
    // The component of the first reference with that id, or null.
    SavableComponent* GetComponentById(const std::string& uniqueId) const;
    // Appends a reference under a new id (also for a component already listed); none for a
    // missing component.
    std::optional<std::string> AddComponentToReferences(SavableComponent* component);
    // Removes every reference carrying the id of the component's first one; false only for a
    // missing component.
    bool RemoveComponentFromReferences(SavableComponent* component);
    void UpdateComponentReference(SavableComponent* component);
    void ClearAllReferences();
    void CleanupInvalidReferences();
    // By the active flag recorded at registration or the last update.
    std::vector<ComponentReference> GetActiveComponentReferences() const;
    // The references whose component is a T or derives from it, in list order; a new list.
    template <typename T>
    std::vector<ComponentReference> GetComponentReferencesByType() const;
    void ForceLoadHiddenComponentsData();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class SavableComponent;

    // True when the component's first reference was made by this run: its id differs at every
    // start, so it is no key prefix.
    bool MadeThisRun(const SavableComponent* component) const;
    const ComponentReference* FirstReference(const SavableComponent* component) const;
    std::string GenerateUniqueId();
    Host::Routine ScanNextFrame();
    void Info(const std::string& line) const;
};

template <typename T>
std::vector<SavableComponentManager::ComponentReference> SavableComponentManager::GetComponentReferencesByType() const {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::SavableComponentManager_GetComponentReferencesByType,
                     std::vector<ComponentReference>, Host::ShortTypeNameOf<T>());
    std::vector<ComponentReference> out;
    for (const ComponentReference& reference : componentReferences)
        if (dynamic_cast<const T*>(reference.component.Get())) out.push_back(reference);
    return out;
}
