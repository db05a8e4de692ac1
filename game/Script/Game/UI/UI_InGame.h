// UI_InGame: the in-game HUD on the HUD root object (the UI manager's scene HUD, where other
// screens find it). On its first frame it sends "EnterGameMap", builds the task panel, the
// resource bar, the skill bar and the levels from the stored state, listens to the game events it
// redraws on and, 0.1 s later, raises "OnEnterGame". It offers the other screens the position of
// a resource's bar icon (and publishes it for the logic's drops while it lives), a search for the
// nearest scene object of a kind and a camera preview of a world point. It holds no game rules.
// Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/EventData.h"
#include "game/Script/Game/UI/UIParticle.h"
#include "host/anim/Animation.h"
#include "host/assets/Template.h"
#include "host/base/TypeName.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class UI_InGame : public Host::Behaviour, public Brask::Domain::IResourceIcons {
public:
    using ResourceId = Brask::GameEnum::ResourceId;
    UI_InGame();
    // The lower bound and toggle value of the visible icon count.
    static constexpr int MIN_RES_SHOW_NUM = 3;
    // Seconds the camera preview holds at the point.
    static constexpr float kPreviewFreezeTime = 2;
    // The Building row of a statue upgrade task is this plus the task's Task_Param2.
    static constexpr int kStatueRowBase = 21000;
    // The Item row whose Nav_Target names the workshop that makes copper.
    static constexpr int kCopperItemRow = 7;

    // ---- services to other screens ----
    // The transform of `resourceId`'s bar icon, or the resource container when it has none (null
    // without either).
    Host::Transform* GetResourceIconTransform(ResourceId resourceId) const;
    Host::Transform* IconOf(ResourceId resourceId) const override { return GetResourceIconTransform(resourceId); }
    // The hammer level of the hero's tool: 0 without the hero, its hammer or the tool on it.
    static int HeroHammerLevel();
    // The object of the nearest active T (object active in the hierarchy) that passes `filter`,
    // by squared distance from the hero (from the origin without one), the first found on ties.
    // None, with a warning, when the scene has no T or none passes.
    template <typename T>
    Host::GameObject* GetNearestObject(const std::function<bool(T*)>& filter = {}) const;
    // A camera preview of `position` (2 s hold); while it runs the task buttons and the hero's
    // movement are off.
    void PreviewCameraFocus(Host::Vector3 position);
    // Bound to the task buttons: previews the lacking material's source or the task's target.
    void FindNearestActor();
    // Switches the bar between 3 icons and all of them; with 3 icons or fewer nothing changes.
    void ToggleResShowNum();

    // ---- hand hint and statue bar ----
    // Shows the hand hint once, also while the HUD object is inactive (for scene bindings).
    void TriggerHandTip();
    void StartHandTip();
    // Hides the hint and stops the repeating timer.
    void StopHandTip();
    // Hides the hint; the timer keeps running.
    void HideHandTip();
    void ShowAthenaHealthBar();
    void HideAthenaHealthBar();
    // Called after every resource-bar change; nothing to do.
    void UpdateTaskResShowBtnVisibility() {}

    // ---- redraws (each also the handler of its event) ----
    void ShowTaskInfo();
    void ShowTaskProgress();
    void ShowTaskCostRes();
    void ShowWorkshopLevelUpRes();
    void UpdateToolInfo();
    void WeaponLevelUp();
    void ShowSkillAnimation();
    void ShowSkillBarAnimation();
    void UpdateSkillBar();

    // The bar's icons' ids in drawing order (sibling index).
    std::vector<ResourceId> ResourceOrder() const;
    int CurrentResShowNum() const { return _currentResShowNum; }
    // The material the current task still lacks (None when nothing is lacking).
    ResourceId NeedCostResourceId() const { return _needCostResourceId; }
    // The running hand-hint timer, when one runs.
    const Host::RoutineHandle& HandTipCoroutine() const { return _handTipCoroutine; }

    // The bar's icons, one per resource kind shown; each icon object carries a ResourceIcon.
    std::map<ResourceId, Host::Ref<Host::GameObject>> _resourceItems;
    // Set per scene object.
    std::vector<Host::Ref<Host::GameObject>> _costResItems;
    std::shared_ptr<Host::Template> _resourceIconPrefab;
    Host::Ref<Host::Transform> _resourceContainer;
    Host::Ref<Host::GameObject> _resourceContainerFather;
    Host::Ref<Host::Image> _toolIcon;
    Host::Ref<UIParticle> _toolTipsParticle;
    Host::Ref<Host::GameObject> _taskRoot;
    Host::Ref<Host::GameObject> _taskProgressRoot;
    Host::Ref<Host::GameObject> _taskResRoot;
    Host::Ref<Host::GameObject> _taskToolRoot;
    Host::Ref<Host::GameObject> _weaponRoot;
    Host::Ref<Host::Image> _taskIcon;
    Host::Ref<Host::Text> _taskTips;
    Host::Ref<Host::Image> _taskProgress;
    Host::Ref<Host::Text> _taskProgressText;
    Host::Ref<Host::Image> _taskToolIcon;
    Host::Ref<Host::GameObject> _taskToolFinishIcon;
    Host::Ref<Host::Text> _taskToolLevelText;
    Host::Ref<Host::Text> _ToolLevelText;
    Host::Ref<Host::Button> _taskBtn;
    Host::Ref<Host::Button> _taskResBtn;
    Host::Ref<Host::Button> _taskToolBtn;
    int _taskResShowNumMax = 3;
    Host::Ref<Host::GameObject> _taskResShowBtn;
    Host::Ref<Host::Text> _weaponLevelText;
    std::vector<Host::Ref<Host::GameObject>> _skillIconList;
    Host::Ref<Host::Animation> _skillBarAnimation;
    Host::Ref<Host::Animation> _skill1Animation;
    Host::Ref<Host::GameObject> _handTipObject;
    Host::Ref<Host::Animation> _handTipAnimation;
    float _handTipDisplayDuration = 3;  // seconds
    // The statue health bar's object, a child of the HUD.
    Host::Ref<Host::GameObject> _athenaHealthBar;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    using Handler = void (UI_InGame::*)(EventData*);
    struct Listener {
        const char* eventName;
        Handler handler;
    };
    // The eleven events, in subscription order.
    static const Listener kListeners[11];

    void Init();
    void UpdateResource(EventData* data);
    void ShowTips(EventData* data);
    // The redraws as event handlers (no event data needed).
    template <void (UI_InGame::*Redraw)()>
    void On(EventData*) {
        (this->*Redraw)();
    }

    // ---- resource bar ----
    void InitResource();
    void CreateResourceIcon(ResourceId id, int amount);
    void UpdateResourceAmount(ResourceId id, int amount);
    void RemoveResourceIcon(ResourceId id);
    void SortResourcesWithPriority(ResourceId first);
    void SortRemainingResources();
    void ApplyOrder(std::vector<ResourceId> ids);
    void UpdateResourceVisibility();

    // ---- task panel ----
    void UpdateCostResItem(int index, ResourceId resourceId, int required);
    void ControlHandTip(int taskId);
    void StartHandTipTimer(float interval);
    Host::Routine HandTipTimerCoroutine(float interval);
    Host::Routine AutoHideHandTipAfterDelay(float delay);
    void SetTaskButtonsInteractable(bool on);

    // Starts `routine` only while the HUD object is active in the hierarchy; otherwise a warning
    // and an empty handle.
    Host::RoutineHandle StartCoroutineSafely(Host::Routine routine);
    Host::Routine DelayedShowTaskInfo();
    Host::Routine ShowEnterGameTimeLine();
    static void LogNoneFound(const std::string& line);
    // The hero's position, the origin without a hero.
    static Host::Vector3 HeroPosition();

    int _currentResShowNum = 0;
    ResourceId _needCostResourceId = ResourceId::None;
    Host::RoutineHandle _handTipCoroutine;
    int _currentTaskId = -1;
    bool subscribed_ = false;
};

template <typename T>
Host::GameObject* UI_InGame::GetNearestObject(const std::function<bool(T*)>& filter) const {
    const std::vector<T*> all = gameObject()->world().template FindObjectsOfType<T>();
    const std::string kind = Host::ShortTypeNameOf<T>();
    if (all.empty()) {
        LogNoneFound("No " + kind + " components found in scene");
        return nullptr;
    }
    const Host::Vector3 from = HeroPosition();
    Host::GameObject* nearest = nullptr;
    float best = 0;
    for (T* candidate : all) {
        if (!candidate->gameObject()->activeInHierarchy() || (filter && !filter(candidate))) continue;
        const float d = (candidate->transform()->position() - from).SqrMagnitude();
        if (!nearest || d < best) {
            nearest = candidate->gameObject();
            best = d;
        }
    }
    if (!nearest) LogNoneFound("No valid " + kind + " found with filter");
    return nearest;
}
