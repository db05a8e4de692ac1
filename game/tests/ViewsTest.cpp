/*
 * Checks three managers: the one that plays timelines, the one that opens views and the one that
 * makes the device vibrate. Each fixture builds its manager with small assets made in code, and
 * many expectations read the log as well as the state. The view tests share one canvas, root and
 * manager, which the game logic reaches through global domain events instead of a direct call. The
 * vibration tests read recorded platform calls, and there the game clock decides which requests
 * get through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/Script/Game/UI/DialogueSystem.h"
#include "game/Script/Game/UI/UIButtonSoundInterceptor.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/tests/Configured.h"
#include "host/audio/AudioRecorder.h"
#include "host/device/PlatformKind.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/storage/Preferences.h"
#include "host/testing/HostFixture.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Button.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

// A view that keeps the requests it was filled from.
class RecordingView : public Host::Behaviour, public IRequestedView {
public:
    // Keeps a copy, so the test can look at the request after the asking call has returned.
    void OnRequested(const Brask::Domain::ViewRequest& request) override { requests.push_back(request); }
    std::vector<Brask::Domain::ViewRequest> requests;
};
// Makes the type known by name, so that a JSON template can list it as a component. The name has
// to equal the one used in Recording().
const Host::TypeRegistration kRecordingView =
    Host::RegisterType<RecordingView>("Brask.Tests.RecordingView").Base<Host::Behaviour>();

namespace {

using Host::LogType;
using Platform::Android::StandIns;
using Platform::Android::VibratorCall;
using Kind = VibratorCall::Kind;

using GameTest::AddConfigured;

// ---- timelines ----

class TimelineManagerTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        mainDirector = MakeDirector("Main");
        other = MakeDirector("Other");
        timelines = AddConfigured<TimelineManager>(world(), "Timelines", [&](TimelineManager& t) {
            t.mainDirector = mainDirector;
            // Each entry serves a case: a null that searches by name must step over, an Intro
            // listed twice with 4 s and 9 s, and a Boss of no length, for which progress must come
            // out as 0 and not as a division by zero.
            t.assets = {Asset("Intro", 4.0), nullptr, Asset("Boss", 0.0), Asset("Intro", 9.0)};
        });
    }
    Host::PlayableDirector* MakeDirector(const std::string& name) {
        auto* d = Create(name)->AddComponent<Host::PlayableDirector>();
        // Otherwise a director could start by itself, and the tests could not tell that from
        // PlayTimeline.
        d->SetPlayOnAwake(false);
        return d;
    }
    static std::shared_ptr<Host::TimelineAsset> Asset(const std::string& name, double duration) {
        auto a = std::make_shared<Host::TimelineAsset>();
        a->SetName(name);
        a->duration = duration;
        return a;
    }
    Host::PlayableDirector* mainDirector = nullptr;
    Host::PlayableDirector* other = nullptr;
    TimelineManager* timelines = nullptr;
};

TEST_F(TimelineManagerTest, PlayingStopsThePreviousDirectorAndUnknownNamesChangeNothing) {
    // With nothing played yet there is progress 0 and no name, and the controls do nothing.
    EXPECT_EQ(timelines->GetTimelineProgress(), 0.0f);
    EXPECT_FALSE(timelines->GetCurrentTimelineName());
    timelines->PauseTimeline();  // idle: silent
    EXPECT_TRUE(logs().Messages().empty());

    EXPECT_EQ(timelines->GetTimelineDuration("Intro"), 4.0);  // the first of the name
    EXPECT_EQ(timelines->GetTimelineDuration("none"), 0.0);
    // The second argument overrides the main director for this playback.
    timelines->PlayTimeline("Intro", other);
    EXPECT_TRUE(logs().Contains("开始播放Timeline: Intro"));
    // Two steps of 1/8 s make 0.25 s of the 4 s, a progress of 0.0625. An eighth is exact in
    // binary, so the steps add no rounding of their own.
    Step(1, 1.0f / 8);
    Step(1, 1.0f / 8);
    EXPECT_FLOAT_EQ(timelines->GetTimelineProgress(), 0.25f / 4.0f);

    // The name is looked up before anything is stopped: after the error, Intro still plays on the
    // same director.
    timelines->PlayTimeline("Missing");
    EXPECT_EQ(logs().Count("未找到名为 Missing 的Timeline资源！", LogType::Error), 1);
    EXPECT_TRUE(timelines->IsTimelinePlaying());
    EXPECT_EQ(timelines->CurrentPlayingDirector(), other);

    // Another director: the one that played is stopped first.
    timelines->PlayTimeline("Boss");
    // No director was passed for Boss, so it runs on the main one, and the one that played Intro
    // is stopped and not merely paused.
    EXPECT_FALSE(other->IsStarted());
    EXPECT_EQ(timelines->CurrentPlayingDirector(), mainDirector);
    EXPECT_EQ(timelines->GetCurrentTimelineName(), "Boss");
    EXPECT_EQ(timelines->GetTimelineProgress(), 0.0f);  // no duration

    timelines->PauseTimeline();
    EXPECT_TRUE(logs().Contains("Timeline已暂停"));
    EXPECT_FALSE(timelines->IsTimelinePlaying());
    timelines->ResumeTimeline();
    EXPECT_TRUE(logs().Contains("Timeline已恢复播放"));
    // This pair acts on the same current director as PauseTimeline and ResumeTimeline above.
    timelines->PauseCurrentTimeline();
    EXPECT_EQ(mainDirector->state(), Host::PlayState::Paused);
    timelines->ResumeCurrentTimeline();
    EXPECT_TRUE(timelines->IsTimelinePlaying());

    timelines->SetTimelineSpeed(2.0f);
    // The speed is set on the root playable of the director's graph, so that is where it has to be
    // read.
    EXPECT_EQ(mainDirector->playableGraph().GetRootPlayable(0).GetSpeed(), 2.0);
    EXPECT_TRUE(logs().Contains("Timeline播放速度设置为: 2"));
    timelines->SeekTimeline(1.5);
    EXPECT_EQ(mainDirector->time(), 1.5);
    EXPECT_TRUE(logs().Contains("Timeline跳转到时间: 1.5秒"));

    // The name does not select anything: whatever plays now is stopped, even if it is called Boss.
    timelines->StopTimeline("anything");
    EXPECT_FALSE(mainDirector->IsStarted());
}

TEST_F(TimelineManagerTest, WithoutADirectorItIsAnError) {
    // A second manager that knows the asset but has no director, neither its own nor a passed one.
    // The lookup succeeds, and the error is about the director.
    auto* bare =
        AddConfigured<TimelineManager>(world(), "Bare", [&](TimelineManager& t) { t.assets = {Asset("Intro", 4.0)}; });
    bare->PlayTimeline("Intro");
    EXPECT_EQ(logs().Count("未设置PlayableDirector！", LogType::Error), 1);
    EXPECT_FALSE(bare->IsTimelinePlaying());
}

// ---- views ----

class UIManagerTest : public Host::Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        uiRoot = CreateChild("Root", canvas->gameObject());
        // Holds the click sound, the only clip in this scene, which the interceptors play when a
        // button is clicked.
        sound = AddConfigured<SoundManager>(
            world(), "Sound", [](SoundManager& s) { s.soundEffects = {Host::AudioClip::Create("ui_tap", 0.5f)}; });
        ui = AddConfigured<UIManager>(world(), "UI", [&](UIManager& u) {
            u.root = uiRoot;
            u.uis = {{"Shop", Shop()}, {"Dialogue", Dialogue()}, {"Tutorial", Shop()}, {"Record", Recording()}};
            u.canvas = canvas;
        });
        // Runs the first frames of both managers before a test opens a view.
        Step();
    }
    // A root with a button, a panel holding a button that already has the click sound, and a
    // button three levels down.
    static std::shared_ptr<Host::Template> Shop() {
        // Builds a button of 100 by 100 with an image and whatever children it is given.
        auto button = [](const std::string& name, nlohmann::json children = nlohmann::json::array()) {
            return nlohmann::json{{"name", name},
                                  {"transform", {{"rect", {{"sizeDelta", {100, 100}}}}}},
                                  {"components", {{{"type", "Host.Image"}}, {{"type", "Host.Button"}}}},
                                  {"children", children}};
        };
        // The finished tree is Shop > Panel, with Close and Deep below the panel, then Deep >
        // Deeper > Buy. Shop, Close and Buy are buttons.
        nlohmann::json panel = {
            {"name", "Panel"},
            {"components", nlohmann::json::array()},
            {"children",
             {button("Close"),
              {{"name", "Deep"},
               {"components", nlohmann::json::array()},
               {"children",
                {{{"name", "Deeper"}, {"components", nlohmann::json::array()}, {"children", {button("Buy")}}}}}}}}};
        // Child 0 is Close. It brings its own interceptor, so the manager has to notice it and not
        // add another.
        panel["children"][0]["components"].push_back({{"type", "UIButtonSoundInterceptor"}});
        nlohmann::json root = button("Shop", {panel});
        auto t = std::make_shared<Host::Template>(root);
        t->SetName("Shop");
        return t;
    }
    static std::shared_ptr<Host::Template> Recording() {
        auto t = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Record"}, {"components", {{{"type", "Brask.Tests.RecordingView"}}}}});
        t->SetName("Record");
        return t;
    }
    static std::shared_ptr<Host::Template> Dialogue() {
        auto t = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Dialogue"}, {"components", {{{"type", "DialogueSystem"}}}}});
        t->SetName("Dialogue");
        return t;
    }
    Host::GameObject* uiRoot = nullptr;
    SoundManager* sound = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, EveryButtonBelowTheRootGetsExactlyOneClickSound) {
    Host::GameObject* view = ui->OpenView("Shop");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform()->parent(), uiRoot->transform());
    EXPECT_EQ(view->GetComponent<UIButtonSoundInterceptor>(), nullptr);
    for (auto* button : view->GetComponentsInChildren<Host::Button>()) {
        // The root of the view is a button too, but the sounds are for the buttons below it, so it
        // is left out.
        if (button->gameObject() == view) continue;
        EXPECT_EQ(button->gameObject()->GetComponents<UIButtonSoundInterceptor>().size(), 1u)
            << button->gameObject()->name();
    }
    // One on Close and one on Buy. A third would mean that the root got one or that Close was
    // given a second.
    EXPECT_EQ(view->GetComponentsInChildren<UIButtonSoundInterceptor>().size(), 2u);
    EXPECT_EQ(ui->OpenView("Unknown"), nullptr);

    // A click on the deep button plays the click sound at the manager's volume.
    Host::AudioRecorder::Clear();
    Click({500, 250});
    ASSERT_EQ(Host::AudioRecorder::Records().size(), 1u);
    EXPECT_EQ(Host::AudioRecorder::Records()[0].clip, "ui_tap");
    // The volume of 0.8 is the manager's initial one, as no test code has set it.
    EXPECT_FLOAT_EQ(Host::AudioRecorder::Records()[0].volume, 0.8f);
    // Reaches interceptors that are already attached: the view stays open, and the next click adds
    // no record to the one of the first click.
    ui->SetUISoundEnabled(false);
    Step(10);
    Click({500, 250});
    EXPECT_EQ(Host::AudioRecorder::Records().size(), 1u);
}

TEST_F(UIManagerTest, ClosingForgettingAndFindingOpenViews) {
    // The same view may be open more than once, and each copy is tracked separately.
    Host::GameObject* a = ui->OpenView("Shop");
    Host::GameObject* b = ui->OpenView("Shop");
    // Sits below the same root but was not opened by the manager, so CloseView must leave it
    // alone.
    Host::GameObject* foreign = CreateChild("Foreign", uiRoot);
    ui->CloseView(foreign);
    Step();
    EXPECT_TRUE(Host::IsAlive(foreign));
    EXPECT_EQ(ui->OpenedCount(), 2u);

    EXPECT_TRUE(ui->IsViewOpen("Shop"));
    // An inactive view does not count as open, although its object still exists.
    a->SetActive(false);
    EXPECT_TRUE(ui->IsViewOpen("Shop"));  // b still is
    EXPECT_EQ(ui->GetOpenView("Shop"), b);
    EXPECT_EQ(ui->OpenedCount(), 1u);  // the inactive a was dropped
    // Destroyed without telling the manager, which must then drop the entry and not hand out a
    // dead object.
    world().Destroy(b);
    Step();
    EXPECT_FALSE(ui->IsViewOpen("Shop"));
    EXPECT_EQ(ui->GetOpenView("Shop"), nullptr);
    EXPECT_EQ(ui->OpenedCount(), 0u);

    Host::GameObject* c = ui->OpenView("Shop");
    // Forgets the view without destroying it. The later CloseView then no longer knows it, so the
    // object outlives the call.
    ui->RemoveUIReference(c);
    EXPECT_TRUE(logs().Contains("[UIManager] 移除UI引用: " + c->name()));
    ui->CloseView(c);
    Step();
    EXPECT_TRUE(Host::IsAlive(c));
    // Held as a Ref because the object is destroyed during the step, after which a raw pointer
    // could not be tested.
    Host::Ref<Host::GameObject> d = ui->OpenView("Shop");
    ui->CloseView(d.Get());
    Step();
    EXPECT_FALSE(Host::IsAlive(d));
}

// The logic asks for views through its events and reads the screens' facts; the manager answers
// while it is enabled, and its facts go with it.
TEST_F(UIManagerTest, TheLogicsRequestsOpenFillAndCloseViewsWhileTheManagerIsEnabled) {
    using namespace Brask::Domain;
    // Passed as an object and not only as a name, because AskForView also writes the opened view
    // back into it.
    ViewRequest request{.name = "Record", .level = 3, .text = "hi"};
    Host::Ref<Host::GameObject> view = AskForView(request);
    ASSERT_TRUE(view);
    EXPECT_EQ(request.view, view.Get());
    EXPECT_EQ(view->transform()->parent(), uiRoot->transform());
    // The view is filled exactly once, with the level and text of the request, through the
    // IRequestedView interface.
    const auto* recorded = view->GetComponent<RecordingView>();
    ASSERT_EQ(recorded->requests.size(), 1u);
    EXPECT_EQ(recorded->requests[0].level, 3);
    EXPECT_EQ(recorded->requests[0].text, "hi");
    ASSERT_NE(ScreenFacts(), nullptr);
    EXPECT_TRUE(ScreenFacts()->IsViewOpen("Record"));
    EXPECT_EQ(ScreenFacts()->DropCanvas(), canvas);
    EXPECT_EQ(ResourceIcons(), nullptr);  // no HUD
    EXPECT_EQ(AskForView("Unknown"), nullptr);

    // Goes through the event, not through CloseView directly, yet ends the same way: object
    // destroyed and count at 0.
    DismissView(view.Get());
    Step();
    EXPECT_FALSE(Host::IsAlive(view));
    EXPECT_EQ(ui->OpenedCount(), 0u);

    // Disabled, the manager opens nothing but still tells what is open.
    ui->SetEnabled(false);
    // Null here, but ScreenFacts() below still answers: requests stop with the manager's enabled
    // state, the facts only with its destruction.
    EXPECT_EQ(AskForView("Record"), nullptr);
    EXPECT_EQ(ui->OpenedCount(), 0u);
    EXPECT_FALSE(ScreenFacts()->IsViewOpen("Record"));
    ui->SetEnabled(true);
    Host::Ref<Host::GameObject> again = AskForView("Record");
    EXPECT_TRUE(again);

    // The view opened last is not a child of the manager, so it is still there when the final
    // DismissView runs with nobody listening.
    world().Destroy(ui->gameObject());
    Step();
    EXPECT_EQ(ScreenFacts(), nullptr);
    EXPECT_EQ(AskForView("Record"), nullptr);
    DismissView(again.Get());  // no screens: left alone
}

TEST_F(UIManagerTest, TimeScaleZeroStopsGameTime) {
    // Steps still run at scale 0, but game time must not move at all, hence the exact comparison.
    // At scale 1 a single step moves it again.
    ui->SetTimeScale(0);
    const float before = Host::Time::time();
    Step(5);
    EXPECT_EQ(Host::Time::time(), before);
    ui->SetTimeScale(1);
    Step();
    EXPECT_GT(Host::Time::time(), before);
    // Volumes above 1 are brought down to 1.
    ui->SetUIButtonSoundVolume(3);
    EXPECT_EQ(ui->uiButtonSoundVolume, 1.0f);
}

TEST_F(UIManagerTest, TheDialogueViewStartsAKnownGroupAndRefusesAnUnknownOne) {
    auto table = std::make_shared<dialogueExcelData>();
    // The rows sit in an optional, which must be filled before rows can be added.
    table->items.emplace();
    // Deliberately out of order: the dialogue must start with row 10, so the group is sorted by ID
    // and not taken in table order.
    for (int id : {12, 10, 11}) {
        dialogueExcelItem row;
        row.ID = id;
        row.Dialogue_ID = 3;
        table->items->push_back(row);
    }
    // The dialogue looks its rows up in the game data, so the data has to exist before the view
    // opens.
    AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) { d.SetDialogueExcelData(table); });
    ui->OpenDialog(3);
    auto* dialogue = ui->GetOpenView("Dialogue")->GetComponent<DialogueSystem>();
    EXPECT_EQ(dialogue->CurrentDialogueID(), 3);
    EXPECT_EQ(dialogue->CurrentPieceIndex(), 0);
    ASSERT_EQ(dialogue->CurrentLines().size(), 3u);
    EXPECT_EQ(dialogue->CurrentLines()[0].ID, 10);
    // No row has the group 4, which is reported once as an error.
    ui->OpenDialog(4);
    EXPECT_EQ(logs().Count("对话ID不存在: 4", LogType::Error), 1);
}

// ---- vibration ----

class VibrationManagerTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Set before a manager exists, because its first frame connects to the vibrator of the
        // current platform.
        Host::Platform::SetKind(Host::PlatformKind::Android);
    }
    VibrationManager* Make() {
        auto* v = Create("Vibration")->AddComponent<VibrationManager>();
        // A step of zero length runs the manager's first frame without moving the clock, so the
        // timing of the requests stays untouched.
        Step(1, 0.0f);
        return v;
    }
    // The recorded calls without the capability queries, so that the tests count only vibrations
    // and cancels.
    static std::vector<VibratorCall> Calls() {
        std::vector<VibratorCall> out;
        for (const auto& c : StandIns::Records().vibratorCalls)
            if (c.kind != Kind::HasVibrator) out.push_back(c);
        return out;
    }
    // Keeps the recorded platform calls in place for as long as the fixture lives.
    Platform::Android::StandInScope scope_;
};

TEST_F(VibrationManagerTest, TheDebounceKeepsTheStrongerRequest) {
    // Two requests `gap` seconds apart, the milliseconds expected to reach the device, and the log
    // line the debounce must write. A null line means that nothing about it is checked.
    struct Case {
        const char* what;
        std::int64_t first, second;
        float gap;
        std::vector<std::int64_t> vibrated;
        const char* line;
    } cases[] = {
        {"same strength soon after",
         50,
         50,
         0.05f,
         {50},
         "VibrationManager: 跳过震动 50ms (防抖动，已有更强震动 50ms)"},
        {"stronger soon after", 50, 200, 0.05f, {50, 200}, "VibrationManager: 覆盖震动 50ms → 200ms"},
        {"exactly the window later", 50, 50, 0.1f, {50, 50}, nullptr},
    };
    for (const auto& c : cases) {
        // Records and log are emptied for each case, so that the expected counts refer to this
        // case alone.
        StandIns::Reset();
        logs().Clear();
        Step(1, 1.0f / 4);  // away from the last request
        auto* v = Make();
        EXPECT_TRUE(logs().Contains("VibrationManager: 震动服务初始化成功，设备支持震动: True")) << c.what;
        // The clock runs in double, but the window is measured in float time. The step is the
        // distance from here to the float nearest start + gap; adding 0.1 directly could land a
        // hair short and turn the exact case into a skipped one.
        const double start = Host::Time::timeAsDouble();
        v->Vibrate(c.first);
        // Step to exactly `gap` later in float game time.
        Step(1, static_cast<float>(static_cast<double>(static_cast<float>(start + c.gap)) - start));
        v->Vibrate(c.second);
        std::vector<std::int64_t> got;
        for (const auto& call : Calls()) got.push_back(call.milliseconds);
        EXPECT_EQ(got, c.vibrated) << c.what;
        if (c.line) {
            EXPECT_EQ(logs().Count(c.line), 1) << c.what;
        }
        // Removed at once, so that the next case starts with a new manager and its own
        // initialisation line.
        world().DestroyImmediate(v->gameObject());
    }
}

TEST_F(VibrationManagerTest, StrengthsPatternsAndTheSwitch) {
    auto* v = Make();
    // The steps begin at their limit: 9.99 still gives 50 ms, 10 gives 100 ms, and 50 gives 200
    // ms.
    const std::pair<float, std::int64_t> damage[] = {{9.99f, 50}, {10.0f, 100}, {50.0f, 200}};
    for (const auto& [d, ms] : damage) {
        StandIns::Reset();
        // Longer than the 0.1 s window, so the debounce plays no part in the strengths.
        Step(1, 0.25f);
        // A static call: it finds the living manager without being given one.
        VibrationManager::TriggerByDamage(d);
        ASSERT_EQ(Calls().size(), 1u) << d;
        EXPECT_EQ(Calls()[0].milliseconds, ms) << d;
    }
    StandIns::Reset();
    // Comes right after the 200 ms request with no time between, and the pattern still goes out.
    v->VibrateDoubleHit();
    ASSERT_EQ(Calls().size(), 1u);
    // A pattern alternates between waiting and vibrating: no wait, 100 ms on, 50 ms off, 100 ms
    // on. A repeat of -1 plays it once.
    EXPECT_EQ(Calls()[0], (VibratorCall{.kind = Kind::VibratePattern, .pattern = {0, 100, 50, 100}, .repeat = -1}));

    // Off: nothing vibrates, but a cancel still cancels; the switch is stored at once.
    v->SetVibrationEnabled(false);
    // The fallback is 1, so reading 0 proves that the value was really stored.
    EXPECT_EQ(Host::Preferences::GetInt("VibrationEnabled", 1), 0);
    StandIns::Reset();
    Step(1, 0.25f);
    v->VibrateHeavy();
    v->VibrateDoubleHit();
    v->Cancel();
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, Kind::Cancel);

    // The switch is read on the next manager's first frame.
    world().DestroyImmediate(v->gameObject());
    // The new manager was given no switch by the test; it comes up off because of the stored
    // value.
    EXPECT_FALSE(Make()->IsVibrationEnabled());
}

TEST_F(VibrationManagerTest, OffAndroidTheErrorLineAndNoVibrator) {
    // Replaces the Android kind from SetUp and must come before Make(), where the connection is
    // attempted.
    Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
    auto* v = Make();
    EXPECT_EQ(logs().Count("VibrationManager: 初始化震动服务失败: java.lang.ClassNotFoundException", LogType::Error),
              1);
    EXPECT_FALSE(v->HasVibrator());
    v->VibrateHeavy();
    v->Cancel();
    // Looks at the raw records and not at Calls(), so even a capability query would fail this
    // check.
    EXPECT_TRUE(StandIns::Records().vibratorCalls.empty());
}

TEST_F(VibrationManagerTest, AFailingVibratorIsLoggedAndTheGameGoesOn) {
    auto* v = Make();
    // Set only after Make(), so that the initialisation succeeds and the exception hits the
    // vibration itself. The log line joins the class and the message given here.
    Platform::Android::Bridge::Throw("android.os.SystemVibrator", "vibrate", "java.lang.SecurityException", "denied");
    Step(1, 0.25f);
    v->VibrateLight();
    EXPECT_EQ(logs().Count("VibrationManager: 震动失败: java.lang.SecurityException: denied", LogType::Error), 1);
}

}  // namespace
