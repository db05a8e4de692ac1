// The harvest tests' fixture: a map with the Res_Actor, MC_Tool and text tables, the player's
// progress, a pool, and a hero carrying a hammer (with its trigger volume) and an idle hammer.
// Resources are map units of the table's ids, tagged and with a trigger ball.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/tests/MapFixture.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/SphereCollider.h"

namespace GameTest {

// Res_Actor rows: id, level, health, task mark and type, and the three drops (item id, amount).
struct ActorRow {
    int id, level, hp, taskMark, taskType;
    int res1, num1, res2, num2, res3, num3;
};

// The hammer with its contact handler reachable, as the physics step reaches it.
class ProbeTool : public Tool {
public:
    using Tool::OnTriggerEnter;
};

class HarvestFixture : public MapFixture {
protected:
    // Wood 2, Stone 3, Iron 4.
    static constexpr ActorRow kActors[] = {
        {101, 1, 10, 0, 0, 2, 1, 3, 2, 4, 3},  // a box paying 1 wood, 2 stone, 3 iron
        {102, 3, 10, 0, 0, 2, 1, 0, 0, 0, 0},  // a rock the hammer of level 3 breaks
        {103, 1, 10, 1, 3, 0, 0, 0, 0, 0, 0},  // a task-marked one (explore)
        {104, 1, 10, 2, 3, 0, 0, 0, 0, 0, 0},  // marked other than 1
        {105, 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0},
    };

    void SetUp() override {
        MapFixture::SetUp();
        Create("Events")->AddComponent<EventManager>();
        AddConfigured<Brask::GameData>(world(), "Data", [](Brask::GameData& d) {
            auto actors = std::make_shared<Res_ActorExcelData>();
            actors->items.emplace();
            for (const ActorRow& a : kActors) {
                Res_ActorExcelItem row;
                row.ID = a.id;
                row.Level = a.level;
                row.Actor_HP = a.hp;
                row.Res_Type = 2;
                row.Task_Mark = a.taskMark;
                row.Task_Type = a.taskType;
                row.Res1_ItemID = a.res1;
                row.Res1_Num = a.num1;
                row.Res2_ItemID = a.res2;
                row.Res2_Num = a.num2;
                row.Res3_ItemID = a.res3;
                row.Res3_Num = a.num3;
                actors->items->push_back(row);
            }
            d.SetResActorExcelData(actors);
            auto tools = std::make_shared<MC_ToolExcelData>();
            tools->items.emplace();
            for (auto [level, attack] : {std::pair{1, 5}, {2, 15}, {3, 45}}) {
                MC_ToolExcelItem row;
                row.ID = level;
                row.Level = level;
                row.Attack = attack;
                tools->items->push_back(row);
            }
            d.SetMCToolExcelData(tools);
            auto text = std::make_shared<TextExcelData>();
            text->items.emplace();
            TextExcelItem tip;
            tip.ID = 1;
            tip.info = "ToolLevelTips";
            tip.EN_Text = "Hammer level {0} needed";
            text->items->push_back(tip);
            d.SetTextExcelData(text);
        });
        player = Create("Player")->AddComponent<PlayerManager>();
        pools = Create("Pools")->AddComponent<ObjectPoolManager>();
        MakeUnit(
            Type::Player,
            [&](Host::GameObject& g) {
                AddAttribute(g, 100);
                animator = AddAnimator(g);
                hero = g.AddComponent<PlayerBehaviour>();
            },
            "Hero");
        map->player = hero;
        Host::GameObject* hammer = CreateChild("Hammer", hero->gameObject());
        tool = hammer->AddComponent<ProbeTool>();
        tool->_playerBehaviour = hero;
        auto* volume = hammer->AddComponent<Host::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetEnabled(false);
        hammer->SetActive(false);
        hero->hummer = hammer;
        hero->idlehummer = CreateChild("IdleHammer", hero->gameObject());
        hero->toolCollider = volume;
    }

    // A resource of the table's `id` at `at`, within the hero's harvest list when `listed`.
    ResourceBehavicour* Rock(int id, Host::Vector3 at, const std::string& name = "Rock", bool listed = true) {
        Host::GameObject* g = Create(name);
        g->SetActive(false);
        g->SetTag("Resource");
        g->AddComponent<Host::SphereCollider>()->SetIsTrigger(true);
        g->transform()->SetPosition(at);
        Unit* unit = g->AddComponent<Unit>();
        unit->unitType = Type::Resource;
        unit->SetID(id);
        g->SetActive(true);
        auto* rock = dynamic_cast<ResourceBehavicour*>(unit->Behaviour());
        if (listed) hero->OnResourceInRange(rock);
        return rock;
    }
    static float Health(ResourceBehavicour* r) { return r->Unit()->attribute->Health(); }
    // The hero standing still where the movement control leaves it.
    void Rest() { static_cast<Behaviour*>(hero)->ChangeBaseState(Brask::GameEnum::UnitState::Idle); }
    // The hero facing `degrees` away from straight ahead (+z).
    void Face(float degrees) { hero->transform()->SetRotation(Host::Quaternion::Euler(0, degrees, 0)); }

    PlayerManager* player = nullptr;
    ObjectPoolManager* pools = nullptr;
    PlayerBehaviour* hero = nullptr;
    Host::Animator* animator = nullptr;
    ProbeTool* tool = nullptr;
};

}  // namespace GameTest
