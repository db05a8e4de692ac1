// The talk cut-in and the small screens on the map zones' scene: the hero's prayer cut-in with
// its camera and task mark, the villager's, a cut-in destroyed while its bubble types, the
// floating tip with its facing and scale, the drop view, the defeat view's analytics, the tutorial
// and the start-wave panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "game/Script/Game/Loader/GameResourceManager.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/Marker/BubbleTip.h"
#include "game/Script/Game/UI/PlayCutScene.h"
#include "game/Script/Game/UI/UI_CommonTips.h"
#include "game/Script/Game/UI/UI_Defeat.h"
#include "game/Script/Game/UI/UI_Drop.h"
#include "game/Script/Game/UI/UI_Pray.h"
#include "game/Script/Game/UI/UI_StartWave.h"
#include "game/Script/Game/UI/UI_Tutorial.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/ZoneFixture.h"
#include "host/anim/Animation.h"
#include "host/anim/PlayableDirector.h"
#include "host/loop/Time.h"
#include "host/render/Camera.h"
#include "host/render/CameraBrain.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace {

using GameTest::AddConfigured;
using GameTest::ZoneFixture;
using State = Brask::GameEnum::UnitState;
// Serves both as the type of the task row and as the key given to IsTriggered, so the task and the
// mark it waits for must share this number.
constexpr int kPrayType = 13;

class StoryScreensTest : public ZoneFixture {
protected:
    // The base class goes first because Views() is used right after it. Each entry pairs a name
    // with a template, and OpenView finds the view by that exact name, odd spelling included.
    void SetUp() override {
        ZoneFixture::SetUp();
        Views().uis.push_back({"PlayCutScene", Template("PlayCutScene", "PlayCutScene")});
        Views().uis.push_back({"Tutorial", Template("Tutorial", "UI_Tutorial")});
        Views().uis.push_back({"Defeat", Template("Defeat", "UI_Defeat")});
        // Built from JSON because this view needs two components, the tip and a Host.Animation,
        // while the Template helper above is given a single type.
        auto tip = std::make_shared<Host::Template>(nlohmann::json{
            {"name", "CommonlTips"}, {"components", {{{"type", "UI_CommonTips"}}, {{"type", "Host.Animation"}}}}});
        tip->SetName("CommonlTips");
        Views().uis.push_back({"CommonlTips", tip});
    }
    // The game camera at a field of view of 40 on a rig.
    void Rig() {
        // The rest value of 40 is what the cut-in has to return to; the tests read it back through
        // Fov().
        vcam = Create("GameCam")->AddComponent<Host::VirtualCamera>();
        vcam->lens().fieldOfView = 40;
        Host::GameObject* g = Create("Main Camera");
        // The object stays inactive while its tag, brain and controller are added and the camera
        // list is filled, so nothing that runs on activation meets a half-built rig.
        g->SetActive(false);
        g->SetTag("MainCamera");
        g->AddComponent<Host::Camera>();
        g->AddComponent<Host::CameraBrain>();
        g->AddComponent<LensrigCameraController>()->virtualCameras.push_back({Host::CameraType::Game, vcam});
        g->SetActive(true);
    }
    // Builds a fresh table from (key, English text) pairs and hands it to the data manager in one
    // go, so a second call supplies a new table and does not add to the old one.
    void Texts(std::vector<std::pair<std::string, std::string>> rows) {
        auto table = std::make_shared<TextExcelData>();
        // The list sits behind an optional, so it has to be created before push_back can reach
        // through it.
        table->items.emplace();
        for (auto& [key, text] : rows) {
            TextExcelItem row;
            row.info = key;
            row.EN_Text = text;
            table->items->push_back(row);
        }
        data->SetTextExcelData(table);
    }
    // The text sits on an object of its own and not under the unit, so it can still be read after
    // a view has closed.
    BubbleTip* BubbleOn(Host::GameObject& unit) {
        auto* bubble = CreateChild("Bubble", &unit)->AddComponent<BubbleTip>();
        bubble->bubbleText = Create("BubbleText")->AddComponent<Host::Text>();
        bubble->bubbleRoot = bubble->gameObject();  // the cut-in shows the bubble a villager hid
        return bubble;
    }
    // The hero's cut-in during a Pray task on actor 3005, through the prayer view's button.
    PlayCutScene* PrayCutIn(const std::string& line) {
        // Order matters here: the tasks are set before the chain is built, and the chain, text,
        // rig, hero and bubble all exist before the view opens. The text key carries the actor id,
        // so the row for 3005 is "Task_3005". The result is null when no cut-in opened, which is
        // why callers assert on it first.
        SetTasks({Row(1, kPrayType, 3005)});
        chain = Chain();
        Texts({{"Task_3005", line}});
        Rig();
        hero_ = Hero();
        bubble = BubbleOn(*hero_->gameObject());
        Step();
        // The click must close the prayer view and open the cut-in within the same call; no frame
        // passes between it and the two lookups below.
        Views().OpenView("Pray")->GetComponent<UI_Pray>()->OnClickPray();
        EXPECT_EQ(Views().GetOpenView("Pray"), nullptr);
        Host::GameObject* view = Views().GetOpenView("PlayCutScene");
        return view ? view->GetComponent<PlayCutScene>() : nullptr;
    }
    // Reads the virtual camera's lens, which Rig() set, and not the Host::Camera on the main
    // camera object.
    float Fov() const { return vcam->lens().fieldOfView; }

    // These stay null until PrayCutIn() and its call to Rig() fill them. The world owns the
    // objects, so the pointers go stale once a test destroys them.
    Host::VirtualCamera* vcam = nullptr;
    PlayerBehaviour* hero_ = nullptr;
    BubbleTip* bubble = nullptr;
    TaskManger* chain = nullptr;
};

TEST_F(StoryScreensTest, TheHeroCutInNarrowsTypesWidensClosesAndMarksThePrayTask) {
    PlayCutScene* cut = PrayCutIn("Gods, hear me");  // 12 letters: 0.6 s
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetBehaviour(), hero_);
    // The Ref turns false when the view is destroyed. The raw pointer gives no such sign and must
    // not be used after the loop.
    const Host::Ref<PlayCutScene> alive(cut);
    const float start = Host::Time::time();
    std::vector<std::pair<float, float>> fovs;  // (seconds since the view opened, fov)
    // Samples the lens once per 0.05 s frame. The 4 s limit makes a cut-in that never closes fail
    // at the assert below and not hang the run.
    while (alive && Host::Time::time() - start < 4) {
        Step(1, 0.05f);
        fovs.emplace_back(Host::Time::time() - start, Fov());
    }
    EXPECT_EQ(bubble->bubbleText->text(), "Gods, hear me");
    // Gives the first sample at or after t. The small tolerance absorbs rounding in the summed
    // 0.05 s steps, and -1 marks a time past the last sample, which matches no expected value.
    const auto at = [&](float t) {
        for (auto& [when, fov] : fovs)
            if (when >= t - 1e-4f) return fov;
        return -1.0f;
    };
    // Going from 40 to 30 in half a second is 20 per second, so 0.25 s gives 35. One 0.05 s frame
    // moves the value by 1, and the tolerance allows for one such frame.
    EXPECT_NEAR(at(0.25f), 35, 1.01f);
    EXPECT_FLOAT_EQ(at(0.55f), 30);
    // Typing and widening end at about 1.1 s, so by 1.3 s the lens is back at rest while the view
    // is still open.
    EXPECT_FLOAT_EQ(at(1.3f), 40);
    // Closed 1 s after the widening ended (0.6 s of typing, 0.5 s of widening).
    ASSERT_FALSE(alive);
    // The last sample was taken on the frame in which the view went away: 0.6 + 0.5 + 1 = 2.1 s,
    // with about three frames of slack.
    EXPECT_NEAR(fovs.back().first, 2.1f, 0.16f);
    EXPECT_TRUE(Counters().IsTriggered(kPrayType, 3005));
    // The mark alone does not end the task. The chain holds it until the next frame tests the
    // condition, and with a single row that finishes the chain.
    ASSERT_NE(chain->CurrentTask(), nullptr);
    Step();
    EXPECT_TRUE(chain->IsFinish());
}

TEST_F(StoryScreensTest, ADestroyedCutInNeverPlaysOutAndAVillagerCutInSendsItAlong) {
    PlayCutScene* cut = PrayCutIn("A long prayer line");
    ASSERT_NE(cut, nullptr);
    // At 0.3 s the line is still being typed, so both the bubble's callback and the camera move
    // are cut off midway.
    StepSeconds(0.3f);
    Views().CloseView(cut->gameObject());
    Step();
    // The bubble outlives the view, so the view has to take its handler off; a handler left behind
    // would fire into a destroyed object when the typing ends.
    EXPECT_TRUE(bubble->onTypewriterComplete.Empty());
    // Whatever value the lens had when the view went is the one it must keep. The comparison is
    // exact because nothing may write to it in the next 3 s.
    const float fov = Fov();
    StepSeconds(3);
    EXPECT_EQ(Fov(), fov);
    EXPECT_FALSE(Counters().IsTriggered(kPrayType, 3005));

    NpcBehaviour* villager = MakeVillager(10);
    villager->bubbleTip = BubbleOn(*villager->gameObject());
    Step();
    auto* talk = Views().OpenView("PlayCutScene")->GetComponent<PlayCutScene>();
    // The speaker is set after opening but before the first Step, so the villager is in place when
    // the cut-in's first frame runs.
    talk->SetBehaviour(villager);
    const Host::Ref<PlayCutScene> alive(talk);
    // At most 80 steps of 0.05 s, that is 4 s, nearly twice the length of the hero's cut-in timed
    // above.
    for (int i = 0; i < 80 && alive; ++i) Step(1, 0.05f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(villager->CurrentState(), State::NavPath);
}

TEST_F(StoryScreensTest, ATargetedTipFloatsInItsOwnWorldCanvasAndClosesAfterThreeAndAHalfSeconds) {
    Host::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Host::Canvas>();
    Views().root = canvas;
    Host::GameObject* rock = Create("Rock");
    rock->transform()->SetPosition({3, 1, 4});
    struct Case {
        Host::Vector3 offset;
        float height;
    };
    // A zero offset stands for the default height of 2, while any other offset here is taken as
    // given. With the rock at y = 1 the canvas lands at 3 in the first case and at 2 in the
    // second.
    for (const Case& c : {Case{{0, 0, 0}, 2}, Case{{0, 1, 0}, 1}}) {
        Host::GameObject* view = Views().OpenView("CommonlTips");
        auto* tip = view->GetComponent<UI_CommonTips>();
        tip->SetWorldTarget(rock->transform(), c.offset);
        EXPECT_EQ(Views().GetOpenView("CommonlTips"), nullptr);  // no longer a view of the list
        Host::Transform* wrapper = view->transform()->parent();
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->gameObject()->name(), "WorldSpaceCanvas_" + view->name());
        EXPECT_EQ(wrapper->position(), Host::Vector3(3, 1 + c.height, 4));
        // Holds the wrapper and not the view, so the checks below prove that the canvas made for
        // the tip is destroyed too and does not pile up in the scene.
        const Host::Ref<Host::GameObject> held(wrapper->gameObject());
        // 3.4 s and then 3.6 s in total bracket the 3.5 s life from both sides.
        StepSeconds(3.4f);
        EXPECT_TRUE(held);
        StepSeconds(0.2f);
        EXPECT_FALSE(held);
    }
}

// A floating tip turns its face to the camera every frame (its back to the target's far side),
// follows a moved camera, stops turning without a camera, and takes its world scale at once.
// The cut-in hides the HUD and the joystick from its first frame and gives them back at its close;
// a cut-in closed early leaves them as they stood.
TEST_F(StoryScreensTest, ACutInHidesTheHudAndJoystickUntilItsCloseGivesThemBack) {
    // The first round lets the cut-in run to its own end; the second closes it after one frame.
    // Only the first may give the HUD and joystick back, so the final state of both equals
    // playOut.
    for (const bool playOut : {true, false}) {
        SCOPED_TRACE(playOut);
        Host::GameObject* hud = Create("Hud");
        Host::GameObject* stick = Create("Joystick");
        Views().scence = hud;
        Views().joystick = stick;
        PlayCutScene* cut = PrayCutIn("Gods, hear me");
        ASSERT_NE(cut, nullptr);
        const Host::Ref<PlayCutScene> alive(cut);
        Step(1, 0.05f);
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_FALSE(stick->activeSelf());
        if (!playOut) {
            Views().CloseView(cut->gameObject());
            Step();
            EXPECT_FALSE(hud->activeSelf()) << "closed early: left as it was";
        }
        // In the early-close round the view is already gone, so this loop does not run at all.
        for (int i = 0; i < 80 && alive; ++i) {
            Step(1, 0.05f);
            // Checked again after the step because the frame that closes the view also shows the
            // HUD again.
            if (alive) {
                EXPECT_FALSE(hud->activeSelf()) << "hidden all through the cut-in";
            }
        }
        EXPECT_FALSE(alive);
        EXPECT_EQ(hud->activeSelf(), playOut);
        EXPECT_EQ(stick->activeSelf(), playOut);
        // The next round builds its own chain, hero and rig, so this round's must be gone at once
        // or there would be two of each. The bubble goes with the hero, being its child.
        for (Host::GameObject* g : {hud, stick, chain->gameObject(), hero_->gameObject(), vcam->gameObject()})
            world().DestroyImmediate(g);
        // Looked up by name because Rig() keeps no pointer to this object.
        world().DestroyImmediate(world().Find("Main Camera"));
        Step();
    }
}

TEST_F(StoryScreensTest, ATipFacesTheCameraEveryFrameAndTakesItsWorldScaleAtOnce) {
    Host::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Host::Canvas>();
    Views().root = canvas;
    Host::GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Host::Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    Host::GameObject* rock = Create("Rock");
    rock->transform()->SetPosition({3, 1, 4});
    Host::GameObject* view = Views().OpenView("CommonlTips");
    auto* tip = view->GetComponent<UI_CommonTips>();
    tip->SetWorldTarget(rock->transform(), {0, 0, 0});
    Host::Transform* wrapper = view->transform()->parent();
    ASSERT_NE(wrapper, nullptr);
    // A canvas is read by looking along its forward axis, so that axis has to point away from the
    // eye. A dot product above 0.9999 allows an error of less than one degree.
    const auto facesAwayFrom = [&](Host::Vector3 eye) {
        const Host::Vector3 away = (wrapper->position() - eye).Normalized();
        return Host::Vector3::Dot(wrapper->forward(), away) > 0.9999f;
    };
    Step();
    EXPECT_TRUE(facesAwayFrom(cam->transform()->position())) << "the canvas's front is seen from the camera";
    cam->transform()->SetPosition({-8, 3, 6});
    Step();
    EXPECT_TRUE(facesAwayFrom({-8, 3, 6}));

    const Host::Vector3 scale = wrapper->localScale();
    EXPECT_EQ(scale, Host::Vector3::one() * UI_CommonTips::DEFAULT_WORLD_SCALE);
    // No Step follows, so the scale has to be applied inside the call. It goes to the wrapper
    // alone; the view inside stays at one, or the two scales would multiply.
    tip->SetWorldSpaceScale(0.02f);
    EXPECT_EQ(wrapper->localScale(), Host::Vector3::one() * 0.02f);
    EXPECT_EQ(view->transform()->localScale(), Host::Vector3::one());
    // The rock is moved first so that the new place, 0 plus the default height of 2, can only come
    // from the scale call, as no frame runs in between.
    rock->transform()->SetPosition({0, 0, 0});
    tip->SetWorldSpaceScale(0.01f);
    EXPECT_EQ(wrapper->position(), Host::Vector3(0, 2, 0)) << "a new scale places the tip again";

    const Host::Quaternion turned = wrapper->rotation();
    // With its object inactive the tagged camera can no longer be found, and the tip has to keep
    // its last rotation.
    cam->SetActive(false);
    Step();
    EXPECT_EQ(wrapper->rotation(), turned) << "no camera: no turn";
    // The camera comes back before the target is cleared, so the missing target is the one reason
    // left for the tip to stand still.
    cam->SetActive(true);
    tip->ClearTarget();
    cam->transform()->SetPosition({9, 0, 0});
    Step();
    EXPECT_EQ(wrapper->rotation(), turned) << "no target: no turn";
    tip->SetWorldSpaceScale(0.5f);
    EXPECT_EQ(wrapper->localScale(), Host::Vector3::one() * 0.01f) << "no target: the scale waits";
}

// The drop view sounds its pick-up on its first frame and shows the icon of the item it is given,
// playing its clip.
TEST_F(StoryScreensTest, TheDropViewSoundsOnItsFirstFrameAndShowsTheItemsIcon) {
    if (!GameResourceManager::I()) Create("Resources")->AddComponent<GameResourceManager>();
    GameTest::CallRecorder calls;
    Host::Image* icon = nullptr;
    Host::Animation* clip = nullptr;
    // The callback fills the icon and clip fields while the component is being set up, so they are
    // ready before InitUI and before the first frame.
    UI_Drop* drop = AddConfigured<UI_Drop>(world(), "Drop", [&](UI_Drop& d) {
        icon = CreateChild("Icon", d.gameObject())->AddComponent<Host::Image>();
        clip = d.gameObject()->AddComponent<Host::Animation>();
        Host::AnimationClip show;
        show.name = "Show";
        show.length = 0.5f;
        clip->AddClip(show);
        clip->SetClip("Show");
        d._Image = icon;
        d._Animation = clip;
    });
    // Picks the sound names out of the recorded calls. The pointer form of any_cast yields null
    // for an argument of another type, so such a call is passed over and does not throw.
    const auto sounds = [&] {
        std::vector<std::string> names;
        for (const GameTest::CallRecorder::Call& c : calls.calls)
            if (c.number == Brask::HotFix::PatchNo::SoundManager_PlaySoundEffect && !c.args.empty())
                if (const auto* name = std::any_cast<std::string>(&c.args[0])) names.push_back(*name);
        return names;
    };
    // Creating the view must stay silent; the sound belongs to its first frame and, as the last
    // check shows, is not repeated on the second.
    EXPECT_TRUE(sounds().empty());
    drop->InitUI(Brask::GameEnum::ResourceId::RedGem);
    ASSERT_NE(icon->sprite(), nullptr);
    // The enum member and the number 106 must lead to the same sprite.
    EXPECT_EQ(icon->sprite(), GameUtil::LoadResourceSprite(106));
    EXPECT_TRUE(clip->isPlaying());
    Step();
    EXPECT_EQ(sounds(), std::vector<std::string>{"ui_GetItem"});
    Step();
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(StoryScreensTest, TheDefeatButtonSendsTheDefeatOfTheCurrentTaskAndAlwaysCloses) {
    MakeUnit(Unit::UnitType::Athena, [&](Host::GameObject& g) {
        AddAttribute(g, 100);
        g.AddComponent<AthenaBehaviour>();
    })->SetID(70);
    Hero();
    struct Case {
        std::vector<TaskExcelItem> tasks;
        std::vector<std::string> sent;
    };
    // A type 10 task naming statue 70 reports the statue's defeat, another type reports the
    // player's death even though it carries the same id, and an empty chain sends nothing. The
    // view has to close in all three cases.
    const std::vector<Case> cases = {
        {{Row(1, 10, 0, 70)}, {"AthenaDefeat"}}, {{Row(1, 3, 70)}, {"PlayerDieDefeat"}}, {{}, {}}};
    for (const Case& c : cases) {
        // The recorder is shared by the cases, so events of the case before must be dropped first.
        recorder->events.clear();
        SetTasks(c.tasks);
        Chain();
        Host::GameObject* view = Views().OpenView("Defeat");
        // Opening the view freezes the game and marks the map as defeated. The click must set the
        // time scale back to 1 even when there is no event to send, or the game would stay frozen.
        EXPECT_EQ(Host::Time::TimeScale(), 0);
        EXPECT_TRUE(map->IsDefeat());
        view->GetComponent<UI_Defeat>()->OnClickTouchBtn();
        EXPECT_EQ(Host::Time::TimeScale(), 1);
        EXPECT_EQ(Views().GetOpenView("Defeat"), nullptr);
        std::vector<std::string> sent;
        for (const auto& e : recorder->events) {
            sent.push_back(e.name);
            EXPECT_EQ(e.parameter, "Defeat");
        }
        EXPECT_EQ(sent, c.sent);
        Step();
    }
}

TEST_F(StoryScreensTest, TheTutorialHoldsTheTimelineUntilATapAndTheWaveButtonMarksActivate) {
    auto* director = Create("Director")->AddComponent<Host::PlayableDirector>();
    // With play on awake off, the director starts through PlayTimeline and not by itself.
    director->SetPlayOnAwake(false);
    auto intro = std::make_shared<Host::TimelineAsset>();
    intro->SetName("Intro");
    // Ten seconds is far longer than the few frames stepped here, so a stop can only come from the
    // tutorial and not from the timeline running out.
    intro->duration = 10;
    auto* timelines = AddConfigured<TimelineManager>(world(), "Timelines", [&](TimelineManager& t) {
        t.mainDirector = director;
        t.assets = {intro};
    });
    timelines->PlayTimeline("Intro");
    Step();
    Views().OpenView("Tutorial");
    Step();
    EXPECT_EQ(director->state(), Host::PlayState::Paused);
    EXPECT_TRUE(player->StartTimeLine());
    // The tap resumes the director and closes the view within the call; no frame is stepped before
    // the checks.
    Views().GetOpenView("Tutorial")->GetComponent<UI_Tutorial>()->OnTouchClick();
    EXPECT_EQ(director->state(), Host::PlayState::Playing);
    EXPECT_EQ(Views().GetOpenView("Tutorial"), nullptr);

    auto* panel = Create("StartWave")->AddComponent<UI_StartWave>();
    panel->SetActorId(42);
    // The click hides the panel and sets the mark of type 9 for the panel's own actor id, so
    // SetActorId has to come first.
    panel->HandleButtonClick();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Counters().IsTriggered(9, 42));
}

}  // namespace
