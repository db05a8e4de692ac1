// AthenaUpgrade: the guardian statue's upgrade zone, on the statue's object. While the task chain
// asks for the statue, the hero walking in opens its repair view (level 0) or upgrade view; when a
// view reports the work done ("AthenaLevelUpEnd") the statue gains a level: new stats, skills,
// model, the workshops from level 1, the Repair mark for the chain, and from level 2 the result
// view. The level itself is the player's (PlayerManager); the zone saves nothing. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Map/ZoneOutlineFrame.h"
#include "host/base/Vector3.h"
#include "host/effects/ParticleSystem.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"

class EventData;
class Unit;

class AthenaUpgrade : public Host::Behaviour {
public:
    // The zone opens only past this task id (or with the chain finished).
    static constexpr int TaskIdThreshold = 20;
    static constexpr int WorkshopIds[] = {20002, 20003, 20004};
    static constexpr int SkillBarLevel = 2;

    // PlayerManager's statue level (0 without one).
    int AthenaLevel() const;
    bool IsMaxLevel() const { return AthenaLevel() >= _maxAthenaLevel; }
    int MaxAthenaLevel() const { return _maxAthenaLevel; }
    // The view this zone opened and has not closed, or null.
    Host::GameObject* AthenaUI() const { return _athenaUI.Get(); }
    const ZoneOutlineFrame& OutlineFrame() const { return _frame; }

    // The collider is on exactly while the chain has passed task 20 (or finished) and the statue
    // does not defend; run on the first frame and every physics step.
    void CheckUpgradeCondition();

    // Set per scene object.
    Host::Ref<Host::GameObject> _athenaUpGradeProgressUI;
    Host::Vector3 _offsetVector;
    Host::Ref<Host::Collider> _collider;
    std::vector<Host::Ref<Host::GameObject>> _athenaList;  // element i is the model of level i
    Host::Ref<Host::ParticleSystem> _particleSystem;
    Host::Ref<Host::Transform> _outlineFrame;
    Host::Ref<Host::MeshRenderer> _outlineRenderer;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void OnAthenaLevelUpEnd(EventData* data);
    void OnShowAthenaLevelUpCountDown(EventData* data);
    void ShowAthena();
    void ShowWorkShop();

    Host::Ref<Host::GameObject> _athenaUI;
    int _maxAthenaLevel = 10;
    ZoneOutlineFrame _frame{"雅典娜"};
    Host::Ref<::Unit> _unit;
};
