// The task chain's fixture: the map, the event bus, the sound player, the player's progress (no
// screens: the views the chain asks for are seen through GameTest::ViewRequests), a Task table the
// test fills, and a record of the events the chain and its tasks raise, one line each
// ("OnTaskCompleted 3", "PlayTaskAnim TaskFinish", "ShowTaskProgress 1/3").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/tests/MapFixture.h"
#include "host/assets/Template.h"

namespace GameTest {

// Builds a world in which a task chain can run. SetUp makes the parts that the tasks reach for, a
// test then calls SetTasks and, if it wants the runner, Chain. Tests that make single tasks can
// skip both.
class TaskFixture : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The event manager has to exist before the loop below, which registers its listeners
        // through EventManager::I().
        Create("Events")->AddComponent<EventManager>();
        Create("Sound")->AddComponent<SoundManager>();
        // The lambda keeps name as a bare pointer. This works because the names are string
        // literals, which outlive every callback; a name built at run time would not.
        for (const char* name : {"OnTaskCompleted", "PlayTaskAnim", "ShowTaskProgress", "ShowTaskInfo"})
            EventManager::I()->StartListening(name, {this, name, [this, name](EventData* d) { Record(name, d); }});
        player = Create("Player")->AddComponent<PlayerManager>();
    }
    static std::shared_ptr<Host::Template> Template(const char* name, const char* component) {
        auto t = std::make_shared<Host::Template>(
            nlohmann::json{{"name", name}, {"components", nlohmann::json::array({{{"type", component}}})}});
        t->SetName(name);
        return t;
    }
    // The meaning of the three parameters depends on the type. A destroy row is actor, amount; a
    // collect row is actor, resource id, amount, so Row(6, 6, 44, 2, 3) asks for three of resource
    // 2 at actor 44.
    static TaskExcelItem Row(int id, int type, int param1, int param2 = 0, int param3 = 0) {
        TaskExcelItem row;
        row.ID = id;
        row.Task_Type = type;
        row.Task_Param1 = param1;
        row.Task_Param2 = param2;
        row.Task_Param3 = param3;
        return row;
    }
    // The first call creates the data component with the table already set. A later call swaps the
    // table on that same component, so the data pointer stays the same through a test.
    void SetTasks(const std::vector<TaskExcelItem>& rows) {
        auto table = std::make_shared<TaskExcelData>();
        table->items = rows;
        if (!data)
            data =
                AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) { d.SetTaskExcelData(table); });
        else
            data->SetTaskExcelData(table);
        // Runs on both paths, so that a replaced table is initialised as well as the first one.
        data->InitTables();
    }
    // The runner with an arrow template, after its first frame.
    TaskManger* Chain() {
        // The prefab is assigned in the configuring callback, before the first frame below.
        // Callers fill the table with SetTasks before they call this.
        TaskManger* chain = AddConfigured<TaskManger>(world(), "Tasks", [&](TaskManger& t) {
            t._taskArrowPrefab = std::make_shared<Host::Template>(nlohmann::json{{"name", "TaskArrow"}});
        });
        Step();
        return chain;
    }
    int Arrows() {
        int n = 0;
        // Matches by prefix, since rfind with position 0 can only match at the start. Arrows whose
        // names carry a suffix after "TaskArrow" are counted too.
        for (Host::Transform* t : world().FindObjectsOfType<Host::Transform>())
            if (t->gameObject()->name().rfind("TaskArrow", 0) == 0) ++n;
        return n;
    }
    // Hands out the player's own manager by reference, so what a test writes here is what the
    // tasks read.
    Brask::TaskDataManager& Counters() { return player->taskDataManager; }

    // An event without data is recorded by its name alone, and so is ShowTaskInfo even when it
    // carries data. Parameters are read only for the event names that have them.
    void Record(const char* name, EventData* d) {
        std::string line = name;
        if (d && line == "OnTaskCompleted") line += " " + std::to_string(d->GetParameter<int>("taskId"));
        if (d && line == "PlayTaskAnim") line += " " + d->GetParameter<std::string>("animName");
        if (d && line == "ShowTaskProgress") {
            // The cast drops the fraction, so a progress of 1.5 out of 3 would be recorded as
            // "1/3".
            auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
            line +=
                " " + whole(d->GetParameter<float>("progress")) + "/" + whole(d->GetParameter<float>("progressTarget"));
        }
        raised.push_back(line);
    }

    PlayerManager* player = nullptr;
    // Stays null until the first SetTasks, which uses that to choose between creating the
    // component and replacing its table.
    Brask::GameData* data = nullptr;
    // Lines stand in the order the events were raised. A test that checks several phases clears
    // the list between them.
    std::vector<std::string> raised;
};

}  // namespace GameTest
