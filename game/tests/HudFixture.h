// The in-game HUD's fixture: the task chain's fixture with the view manager (a "Drop" view) and a
// HUD whose scene parts all exist (the resource bar, the task panel with its companion, sub-panels
// and three material slots, the task buttons, the hand hint, the skill icons and the statue bar),
// a camera rig with a preview camera, and an analytics recorder behind the services layer's
// statistics module.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/SDK/SDKManager.h"
#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIParticle.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/UI/UI_Task.h"
#include "game/tests/TaskFixture.h"
#include "host/anim/Animation.h"
#include "host/render/Camera.h"
#include "host/render/CameraBrain.h"
#include "host/render/VirtualCamera.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "integration/Script/Analytics/KinesisAnalytics.h"
#include "integration/Script/Analytics/Records/AnalyticsRecords.h"
#include "integration/Script/Analytics/SDKStatistics.h"

namespace GameTest {

// The user events the statistics module puts to the stream while it lives: it registers the
// module with the adapter registry and starts the stream's pipeline with a sender that keeps
// each record and reports it stored.
class UserEventRecorder {
public:
    // One kept user event, copied out of the record, so it can be read after the record itself is
    // gone.
    struct Event {
        std::string name, parameter;
        std::vector<std::string> attributes;  // "attribute1" onwards
    };
    // Registers the module before the pipeline starts. The sender captures this recorder by
    // address, which is why copying is deleted below.
    UserEventRecorder() {
        statistics_ = std::make_shared<Qor::SDKStatistics>();
        Qor::SDKManager::Register(statistics_);
        Qor::KinesisAnalytics::Pipeline()->Start(
            [this](const std::string&, const std::string&, const Qor::Proto::IMessage& msg,
                   Qor::RecordPipeline::SendDone done) {
                // Records of other types are not kept, but they are still reported stored further
                // down.
                if (const auto* e = dynamic_cast<const Qor::UserEvent*>(&msg)) {
                    // The key must match the record's own spelling letter for letter.
                    Event event{e->EventName(), e->JsonAttrs().At("EventParamter"), {}};
                    // Counts up from "attribute1" and stops at the first number missing: with
                    // attributes 1, 2 and 4, only the first two are kept.
                    for (int i = 1; e->JsonAttrs().Contains("attribute" + std::to_string(i)); ++i)
                        event.attributes.push_back(e->JsonAttrs().At("attribute" + std::to_string(i)));
                    events.push_back(std::move(event));
                }
                // Every record is answered at once as stored, so the pipeline sees no failed send
                // from here.
                done({.stored = true, .error = {}});
            },
            false);
    }
    // The body runs before the members are destroyed, so the pointer handed over still refers to a
    // living module.
    ~UserEventRecorder() { Qor::SDKManager::Unregister(statistics_.get()); }
    UserEventRecorder(const UserEventRecorder&) = delete;
    UserEventRecorder& operator=(const UserEventRecorder&) = delete;

    std::vector<Event> events;

private:
    std::shared_ptr<Qor::SDKStatistics> statistics_;
};

// Set-up builds the scene parts but not the HUD itself. A test first prepares its tables, stored
// amounts or camera rig, and then calls Hud() to create the HUD over them; Text, Shown and the
// button clicks work only after that.
class HudFixture : public TaskFixture {
protected:
    using ResourceId = Brask::GameEnum::ResourceId;

    void SetUp() override {
        TaskFixture::SetUp();
        Host::GameObject* uiRoot = Create("UIRoot");
        AddConfigured<UIManager>(world(), "UI", [&](UIManager& u) {
            u.root = uiRoot;
            u.uis = {{"Drop", Template("Drop", "UI_Drop")}};
        });
        // Created before any HUD exists, so events sent during the HUD's own start are caught too.
        recorder = std::make_unique<UserEventRecorder>();
        // Both listeners append their event's name to one list, so tests can check the order of
        // arrival as well as the number.
        for (const char* name : {"OnEnterGame", "ShowTaskTips"})
            EventManager::I()->StartListening(name, {this, name, [this, name](EventData*) { heard.push_back(name); }});
        father = Create("Bar");
        container = Create("Icons");
        container->transform()->SetParent(father->transform());

        taskRoot = Create("TaskPanel");
        resRoot = CreateChild("Materials", taskRoot);
        toolRoot = CreateChild("Tool", taskRoot);
        progressRoot = CreateChild("Progress", taskRoot);
        // The order of creation fixes the indices: "Slot0" becomes the HUD's first cost item, and
        // SeenSlots reports in the same order.
        for (int i = 0; i < 3; ++i) slots.push_back(Slot("Slot" + std::to_string(i), resRoot));
        toolFinish = CreateChild("ToolDone", toolRoot);
        tips = TextOn("Tips", taskRoot);
        progressText = TextOn("ProgressText", progressRoot);
        toolLevel = TextOn("ToolLevel", toolRoot);
        hudToolLevel = TextOn("HudToolLevel", nullptr);
        weaponLevel = TextOn("WeaponLevel", nullptr);
        progressBar = CreateChild("Bar", progressRoot)->AddComponent<Host::Image>();
        taskIcon = CreateChild("TaskIcon", taskRoot)->AddComponent<Host::Image>();
        taskToolIcon = CreateChild("ToolIcon", toolRoot)->AddComponent<Host::Image>();
        toolIcon = Create("HudToolIcon")->AddComponent<Host::Image>();
        // The names' order matters, because Hud() hands these buttons out by index: 0 to the task,
        // 1 to the resources and 2 to the tool.
        for (const char* name : {"TaskBtn", "TaskResBtn", "TaskToolBtn"}) {
            buttons.push_back(CreateChild(name, taskRoot)->AddComponent<Host::Button>());
            // Reads the hud member at the click, not here, so the buttons can be wired before the
            // HUD exists. A click before Hud() would go through a null pointer.
            buttons.back()->onClick().Add([this] { hud->FindNearestActor(); });
        }
        showAll = Create("ShowAll");
        hand = Create("Hand");
        handClips = Clips(hand, {"Point"});
        // Starts hidden, so a test that finds the hand active knows that something turned it on.
        hand->SetActive(false);
        statueBar = Create("StatueBar");
        for (int id = 1; id <= 3; ++id) {
            Host::GameObject* icon = Create("Skill" + std::to_string(id));
            CreateChild("LockMark", icon);
            CreateChild("SkillIcon", icon)->AddComponent<Host::Image>();
            // Starts hidden like the hand, so an icon seen later was shown by the code under test.
            icon->SetActive(false);
            skillIcons.push_back(icon);
        }
        skillBarClips = Clips(Create("SkillBar"), {"Show"});
        skillClips = Clips(Create("SkillFlash"), {"Flash"});
        // Turned off so that a clip found playing was started by a call and not by its object
        // becoming active.
        for (Host::Animation* a : {skillBarClips, skillClips}) a->SetPlayAutomatically(false);
        emitter = Create("MaterialFx")->AddComponent<UIParticle>();
        taskClips = Clips(taskRoot, {"TaskStart", "TaskFinish"});
        taskClips->SetPlayAutomatically(false);
        // Shares the panel's object with its animation, and is given the same roots and clips that
        // the HUD gets, so both act on one set of objects.
        auto* companion = taskRoot->AddComponent<UI_Task>();
        companion->_taskResRoot = resRoot;
        companion->_taskToolRoot = toolRoot;
        companion->_taskAnimation = taskClips;
    }
    void TearDown() override {
        // Ends the recorder first, so its module leaves the registry before the base fixture takes
        // the rest down.
        recorder.reset();
        TaskFixture::TearDown();
    }

    // Stores `amount` of `id` without announcing it.
    void Store(ResourceId id, int amount) { player->resourceManager.GetResourceById(id)->amount = amount; }
    // The HUD past its first frame, every scene part set.
    UI_InGame* Hud(int showMax = 3) {
        hud = AddConfigured<UI_InGame>(world(), "HUD", [&](UI_InGame& h) {
            // The icon template's text child; its id "num" is what the "numText" field refers to,
            // so the two must change together.
            nlohmann::json label = {{"id", "num"}, {"name", "Num"}, {"components", {{{"type", "Host.Text"}}}}};
            h._resourceIconPrefab = std::make_shared<Host::Template>(nlohmann::json{
                {"name", "ResIcon"},
                {"components",
                 {{{"type", "ResourceIcon"}, {"fields", {{"numText", {{"ref", "num"}, {"component", 0}}}}}}}},
                {"children", nlohmann::json::array({label})}});
            h._resourceContainer = container->transform();
            h._resourceContainerFather = father;
            h._taskResShowNumMax = showMax;
            h._taskResShowBtn = showAll;
            h._taskRoot = taskRoot;
            h._taskResRoot = resRoot;
            h._taskToolRoot = toolRoot;
            h._taskProgressRoot = progressRoot;
            // Wraps the slots in index order, so the HUD's cost item i is the slot that SeenSlots
            // lists at i.
            for (ResourceIcon* slot : slots) h._costResItems.emplace_back(slot->gameObject());
            h._taskTips = tips;
            h._taskProgress = progressBar;
            h._taskProgressText = progressText;
            h._taskIcon = taskIcon;
            h._taskToolIcon = taskToolIcon;
            h._taskToolFinishIcon = toolFinish;
            h._taskToolLevelText = toolLevel;
            h._ToolLevelText = hudToolLevel;
            h._toolIcon = toolIcon;
            h._weaponLevelText = weaponLevel;
            h._taskBtn = buttons[0];
            h._taskResBtn = buttons[1];
            h._taskToolBtn = buttons[2];
            h._handTipObject = hand;
            h._handTipAnimation = handClips;
            h._athenaHealthBar = statueBar;
            for (Host::GameObject* icon : skillIcons) h._skillIconList.emplace_back(icon);
            h._skillBarAnimation = skillBarClips;
            h._skill1Animation = skillClips;
            h._toolTipsParticle = emitter;
        });
        Step();
        return hud;
    }
    // Sends the event without changing the stored amount, so a test can announce a figure that
    // differs from the store. The data lives on the stack and ends with this call, so a listener
    // may use the pointer only while it is being called.
    void Announce(ResourceId id, int amount) {
        EventData d;
        d.AddParameter("resourceId", id);
        d.AddParameter("amount", amount);
        EventManager::I()->TriggerEvent("UpdateResource", &d);
    }
    std::string Text(ResourceId id) {
        return hud->_resourceItems.at(id)->GetComponent<ResourceIcon>()->numText->text();
    }
    // Visibility in the HUD's own display order. With three resources of which the last is hidden,
    // the result is {true, true, false}.
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (ResourceId id : hud->ResourceOrder()) shown.push_back(hud->_resourceItems.at(id)->activeSelf());
        return shown;
    }

    // One material slot: its icon image, its count text "Num" and its finish mark "Done".
    ResourceIcon* Slot(const std::string& name, Host::GameObject* parent) {
        Host::GameObject* g = CreateChild(name, parent);
        auto* icon = g->AddComponent<ResourceIcon>();
        // The image is on the slot's own object, while the count and the mark are children that
        // can be switched separately. Seen relies on that.
        icon->icon = g->AddComponent<Host::Image>();
        icon->numText = TextOn("Num", g);
        icon->finishIcon = CreateChild("Done", g);
        return icon;
    }
    Host::Text* TextOn(const std::string& name, Host::GameObject* parent) {
        // Without a parent the text becomes an object of its own at the top of the scene.
        return (parent ? CreateChild(name, parent) : Create(name))->AddComponent<Host::Text>();
    }
    // Needs at least one name, since the first becomes the default clip. Each clip lasts 0.5 s and
    // doesn't loop, so it ends by itself after that time.
    static Host::Animation* Clips(Host::GameObject* g, std::initializer_list<const char*> names) {
        auto* a = g->AddComponent<Host::Animation>();
        for (const char* name : names) a->AddClip({.name = name, .length = 0.5f, .loop = false, .events = {}});
        a->SetClip(*names.begin());
        return a;
    }
    // A slot as the player sees it: "-" hidden, "done" marked, else its count.
    static std::string Seen(const ResourceIcon* slot) {
        if (!slot->gameObject()->activeSelf()) return "-";
        const bool done = slot->finishIcon->activeSelf(), counted = slot->numText->gameObject()->activeSelf();
        // Equal flags mean that the mark and the count are both visible or both hidden. Either way
        // the slot breaks the rule of showing exactly one, and "both" makes a comparison with a
        // count or "done" fail.
        if (done == counted) return "both";
        return done ? "done" : slot->numText->text();
    }
    std::vector<std::string> SeenSlots() const {
        std::vector<std::string> seen;
        for (const ResourceIcon* slot : slots) seen.push_back(Seen(slot));
        return seen;
    }

    // A Task row with the panel's columns.
    static TaskExcelItem PanelRow(int id, int type, int actor, int param2,
                                  const std::function<void(TaskExcelItem&)>& more = {}) {
        // Builds on the base fixture's row and derives the texts from the id: row 7 reads "Task 7"
        // with the icon "task7".
        TaskExcelItem row = Row(id, type, actor, param2);
        row.TaskText = "Task " + std::to_string(id);
        row.Task_Icon = "task" + std::to_string(id);
        // Runs last, so the callback can override any column set above.
        if (more) more(row);
        return row;
    }
    // Sets tables beside the Task table and indexes them all again.
    void Tables(const std::function<void(Brask::GameData&)>& set) {
        // The other tables live in the same data object, so an empty Task table is set first when
        // a test has none. The callback would otherwise have nothing to write to.
        if (!data) SetTasks({});
        set(*data);
        // Must follow the changes: the rows are indexed here, and rows added afterwards wouldn't
        // be in the index until the next call.
        data->InitTables();
    }

    // The camera rig over a Game camera following the hero's spot and a Preview camera following
    // its own target.
    void MakeRig() {
        previewTarget = Create("PreviewTarget")->transform();
        Host::Transform* spot = Create("HeroSpot")->transform();
        // Makes both cameras alike, so that they differ only in name and in the transform they
        // follow.
        auto virtualCamera = [this](const std::string& name, Host::Transform* follow) {
            auto* v = Create(name)->AddComponent<Host::VirtualCamera>();
            v->SetFollow(follow);
            return v;
        };
        Host::VirtualCamera* game = virtualCamera("GameCamera", spot);
        Host::VirtualCamera* preview = virtualCamera("PreviewCamera", previewTarget);
        Host::GameObject* g = Create("Main Camera");
        // Kept inactive while its components are added and the rig's fields are filled, so the rig
        // doesn't go live with an empty camera list; the activation at the end starts it complete.
        g->SetActive(false);
        g->SetTag("MainCamera");
        g->AddComponent<Host::Camera>();
        g->AddComponent<Host::CameraBrain>();
        auto* rig = g->AddComponent<LensrigCameraController>();
        // The rig starts on the Game camera, so a move to the Preview camera has to be asked for.
        rig->firstCamera = Host::CameraType::Game;
        rig->virtualCameras.push_back({Host::CameraType::Game, game});
        rig->virtualCameras.push_back({Host::CameraType::Preview, preview});
        g->SetActive(true);
    }

    // Held by pointer so that set-up can create it once the base is ready and tear-down can end it
    // before the base goes.
    std::unique_ptr<UserEventRecorder> recorder;
    Host::GameObject* father = nullptr;
    Host::GameObject* container = nullptr;
    Host::GameObject *taskRoot = nullptr, *resRoot = nullptr, *toolRoot = nullptr, *progressRoot = nullptr;
    Host::GameObject *toolFinish = nullptr, *showAll = nullptr, *hand = nullptr, *statueBar = nullptr;
    std::vector<ResourceIcon*> slots;
    Host::Text *tips = nullptr, *progressText = nullptr, *toolLevel = nullptr, *hudToolLevel = nullptr,
               *weaponLevel = nullptr;
    Host::Image *progressBar = nullptr, *taskIcon = nullptr, *taskToolIcon = nullptr, *toolIcon = nullptr;
    std::vector<Host::Button*> buttons;
    std::vector<Host::GameObject*> skillIcons;
    Host::Animation *handClips = nullptr, *taskClips = nullptr, *skillBarClips = nullptr, *skillClips = nullptr;
    UIParticle* emitter = nullptr;
    Host::Transform* previewTarget = nullptr;
    // Null until Hud() is called; the helpers that read the HUD use it unchecked.
    UI_InGame* hud = nullptr;
    std::vector<std::string> heard;
};

}  // namespace GameTest
