// UI_InGame: the in-game HUD on the HUD root object (the UI manager's scene HUD, where other
// screens find it). On its first frame it sends "EnterGameMap", builds the resource bar from the
// store, listens to the game events it redraws on and, 0.1 s later, raises "OnEnterGame". It
// offers the other screens the position of a resource's bar icon. It holds no game rules. Main
// thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/EventData.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/assets/Template.h"

class UI_InGame : public Host::Behaviour {
public:
    using ResourceId = Brask::GameEnum::ResourceId;
    // The lower bound and toggle value of the visible icon count.
    static constexpr int MIN_RES_SHOW_NUM = 3;

    // The transform of `resourceId`'s bar icon, or the resource container when it has none (null
    // without either).
    Host::Transform* GetResourceIconTransform(ResourceId resourceId) const;
    // Switches the bar between 3 icons and all of them; with 3 icons or fewer nothing changes.
    void ToggleResShowNum();
    // Called after every resource-bar change; nothing to do.
    void UpdateTaskResShowBtnVisibility() {}

    // The bar's icons' ids in drawing order (sibling index).
    std::vector<ResourceId> ResourceOrder() const;
    int CurrentResShowNum() const { return _currentResShowNum; }

    // The bar's icons, one per resource kind shown; each icon object carries a ResourceIcon.
    std::map<ResourceId, Host::Ref<Host::GameObject>> _resourceItems;
    // Set per scene object.
    std::shared_ptr<Host::Template> _resourceIconPrefab;
    Host::Ref<Host::Transform> _resourceContainer;
    Host::Ref<Host::GameObject> _resourceContainerFather;
    int _taskResShowNumMax = 3;
    Host::Ref<Host::GameObject> _taskResShowBtn;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void Init();
    void UpdateResource(EventData* data);
    void InitResource();
    void CreateResourceIcon(ResourceId id, int amount);
    void UpdateResourceAmount(ResourceId id, int amount);
    void RemoveResourceIcon(ResourceId id);
    void SortResourcesWithPriority(ResourceId first);
    void SortRemainingResources();
    void ApplyOrder(std::vector<ResourceId> ids);
    void UpdateResourceVisibility();
    // Starts `routine` only while the HUD object is active in the hierarchy; otherwise a warning
    // and an empty handle.
    Host::RoutineHandle StartCoroutineSafely(Host::Routine routine);
    Host::Routine DelayedShowTaskInfo();
    Host::Routine ShowEnterGameTimeLine();
    void ShowTaskInfo(EventData* data);

    int _currentResShowNum = 0;
    bool subscribed_ = false;
};
