// The map zones' fixture: the task chain's fixture whose scene can be built again after a restart
// of the host (a quit and a new start on the same save file), with the views the zones open
// registered as templates, the analytics recorder, the hero's body that walks into and out of a
// zone's trigger volume, and the zones' events recorded one line each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/tests/HudFixture.h"
#include "game/tests/TaskFixture.h"
#include "host/physics/SphereCollider.h"

namespace GameTest {

class ZoneFixture : public TaskFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        Scene();
    }
    void TearDown() override {
        recorder.reset();
        TaskFixture::TearDown();
    }
    // The managers a game scene starts with: map, events, sound, views, progress, analytics.
    void Scene() {
        map = AddConfigured<MapManager>(world(), "Map", [](MapManager&) {});
        Create("Events")->AddComponent<EventManager>();
        Create("Sound")->AddComponent<SoundManager>();
        for (const char* name : {"OnAthenaStatueUpgraded", "ShowSkillBarAnimation", "UpdateSkillBar", "WeaponLevelUp"})
            EventManager::I()->StartListening(name, {this, name, [this, name](EventData*) { raised.push_back(name); }});
        Host::GameObject* uiRoot = Create("UIRoot");
        AddConfigured<UIManager>(world(), "UI", [&](UIManager& u) {
            u.root = uiRoot;
            u.uis = {{"AthenaFix", Template("AthenaFix", "UI_AthenaFix")},
                     {"AthenaUpGrade", Template("AthenaUpGrade", "UI_AthenaUpGrade")},
                     {"AthenaUpgradeSucess", Template("AthenaUpgradeSucess", "UI_AthenaUpgradeSuccess")},
                     {"ToolUpgrade", Template("ToolUpgrade", "UI_WorkshopLevelUp")},
                     {"WeaponUpgrade", Template("WeaponUpgrade", "UI_WorkshopLevelUp")},
                     {"Forge", Template("Forge", "UI_Exchange")},
                     {"ToolUpgradeProgress", Template("ToolUpgradeProgress", "UI_WorkshopUpgradeProgress")},
                     {"WeaponUpgradeProgress", Template("WeaponUpgradeProgress", "UI_WorkshopUpgradeProgress")},
                     {"ForgeProgress", Template("ForgeProgress", "UI_WorkshopUpgradeProgress")},
                     {"WeaponUpgradeSucess", Success("WeaponUpgradeSucess", 2)},
                     {"ToolUpgradeSucess", Success("ToolUpgradeSucess", 1)},
                     {"Pray", Template("Pray", "UI_Pray")},
                     {"Unseal", Template("Unseal", "UI_Unseal")}};
        });
        player = Create("Player")->AddComponent<PlayerManager>();
        data = nullptr;
        recorder = std::make_unique<UserEventRecorder>();
        hero = nullptr;
    }
    // A workshop result view of `workshopType` with its attack and level texts and its rows' root.
    static std::shared_ptr<Host::Template> Success(const char* name, int workshopType) {
        const nlohmann::json text = {{{"type", "Host.Text"}}};
        auto node = [](const char* id, nlohmann::json components = nlohmann::json::array()) {
            return nlohmann::json{{"id", id}, {"name", id}, {"components", components}};
        };
        auto t = std::make_shared<Host::Template>(nlohmann::json{
            {"id", "root"},
            {"name", name},
            {"components",
             {{{"type", "UI_WorkshopUpgradeSuccess"},
               {"fields",
                {{"_workshopType", workshopType},
                 {"_oldDamageText", {{"ref", "Old"}}},
                 {"_newDamageText", {{"ref", "New"}}},
                 {"_levelText", {{"ref", "Level"}}},
                 {"_itemsRoot", {{"ref", "Items"}}}}}}}},
            {"children", {node("Old", text), node("New", text), node("Level", text), node("Items")}}});
        t->SetName(name);
        return t;
    }
    // A quit and a new start on the same save file, with a fresh scene.
    void Restart() {
        recorder.reset();
        RestartHost();
        Scene();
    }
    UIManager& Views() { return *UIManager::I(); }
    // The one open view of `name`'s component, or null.
    template <typename T>
    T* Open(const std::string& name) {
        Host::GameObject* view = Views().GetOpenView(name);
        return view ? view->GetComponent<T>() : nullptr;
    }
    // A trigger volume of radius 1.5 on the zone's object.
    static void Volume(Host::GameObject& g) {
        auto* volume = g.AddComponent<Host::SphereCollider>();
        volume->SetRadius(1.5f);
        volume->SetIsTrigger(true);
    }
    // The hero's body walks to `at` (made far away, tagged "Player", on first use) and a frame runs.
    void WalkTo(Host::Vector3 at) {
        if (!hero) {
            hero = Create("HeroBody");
            hero->SetTag("Player");
            hero->AddComponent<Host::SphereCollider>()->SetRadius(0.4f);
            hero->transform()->SetPosition({50, 0, 50});
            Step();
        }
        hero->transform()->SetPosition(at);
        Step();
    }
    void Leave() { WalkTo({50, 0, 50}); }
    void Raise(const std::string& name, EventData* d = nullptr) { EventManager::I()->TriggerEvent(name, d); }

    std::unique_ptr<UserEventRecorder> recorder;
    Host::GameObject* hero = nullptr;
};

}  // namespace GameTest
