// WorkshopUpgrade: a workshop's upgrade zone, on an Object-type map unit that the map finds by the
// unit's actor id. The hero walking in opens the kind's upgrade or exchange view; a confirmed
// request opens the countdown view, which reports the time left back here to be saved under the
// actor id, so a countdown survives a restart and reopens at once; the countdown's level-up
// button raises the hammer or weapon level. While an upgrade is under way no new view opens.
// Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Map/ZoneOutlineFrame.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"

class EventData;
class Unit;

class WorkshopUpgrade : public Host::Behaviour {
public:
    using WorkshopType = Brask::GameEnum::WorkshopType;

    // An upgrade is under way: counting down, or finished and not yet taken.
    bool CanLevelUp() const { return levelUpTime > 0 || isLevelUp; }
    // Opens the kind's countdown view with `time` seconds left; the cost and amount of an
    // exchange are saved with it, so that a resumed countdown gets them back.
    void ShowProgress(float time, int actorId, int exchangeCost, int exchangeAmount);
    // The countdown view's report of the seconds left: saved at once. At or below 0 the upgrade is
    // ready (0 and ready are saved), so a quit between two reports loses no paid upgrade.
    void ChangeLevelUpTime(float time);
    // "ToolUpgrade", "WeaponUpgrade", "Forge"; empty for another kind.
    std::string GetUpgradeUIName() const;
    // The countdown view's name of the kind; empty for another kind.
    std::string GetProgressUIName() const;

    WorkshopType Type() const { return _workshopType; }
    bool InRange() const { return _inRange; }
    Host::GameObject* LevelUpUI() const { return _levelUpUI.Get(); }
    Host::GameObject* CountDownUI() const { return _countDownUI.Get(); }
    const ZoneOutlineFrame& OutlineFrame() const { return _frame; }

    // Set per scene object.
    WorkshopType _workshopType = WorkshopType::Tool;
    Host::Ref<Host::Transform> _outlineFrame;
    Host::Ref<Host::MeshRenderer> _outlineRenderer;
    Host::Vector3 _offectVector;
    Host::Ref<Host::GameObject> _root;  // the point the views are placed over

    // The upgrade's state, loaded on the first frame and saved as it changes.
    float levelUpTime = 0;  // seconds left; 0 when none runs
    bool isLevelUp = false;
    int actorId = 0;
    // An exchange's cost and amount; the saved ones replace these on the first frame.
    int exchangeCost = 0;
    int exchangeAmount = 0;

protected:
    void Start() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerStay(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;
    void Update() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void HandlePlayerInRange(Host::Collider* other);
    void OnShowLevelUpCountDown(EventData* data);
    void OnShowExchangeLevelUpCountDown(EventData* data);
    void OnWorkshopLevelUpEnd(EventData* data);
    // The analytics event `event` with the parameter "LevelUp" and the base information.
    void SendLevelUpEvent(const char* event) const;

    Host::Ref<Host::GameObject> _levelUpUI;
    Host::Ref<Host::GameObject> _countDownUI;
    Host::Ref<::Unit> _unit;
    bool _inRange = false;
    ZoneOutlineFrame _frame{""};
};
