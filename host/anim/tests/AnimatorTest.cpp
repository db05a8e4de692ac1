/*
 * Steps Animator components through controllers written as JSON and checks their states,
 * normalised clip times, warnings and the frames on which events arrive. Most tests start from
 * Hero(), which builds an object from the template SetUp writes and points probe and animator at
 * its components. From there a test sets parameters or calls Play, then steps, and the expected
 * values follow from 1/8 s frames and the clip lengths in kHero. The last tests write small
 * controllers of their own for names that lead nowhere, events without a receiver and an object
 * that vanishes during delivery.
 */
#include <gtest/gtest.h>

#include "host/anim/Animator.h"
#include "host/anim/tests/EventProbe.h"
#include "host/assets/Resources.h"
#include "host/scene/Instantiate.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"

namespace AnimTest {
namespace {

using namespace Host;

// Frames of 1/8 s, so clip times add up exactly.
constexpr const char* kHero = R"({"asset": "Host.AnimatorController", "fields": {
  "parameters": [
    {"name": "MoveSpeed", "type": "Float"},
    {"name": "Attack", "type": "Trigger"},
    {"name": "IsDead", "type": "Bool"},
    {"name": "AttackIndex", "type": "Int", "defaultInt": 1}
  ],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Attack", "tag": "Attack", "length": 0.5, "events": [
        {"time": 0.5, "functionName": "ShootEnd"},
        {"time": 0.25, "functionName": "OpenToolCollider", "intParameter": 2},
        {"time": 0, "functionName": "ShootBegin"}]},
      {"name": "Run", "length": 0.5, "loop": true, "events": [{"time": 0.25, "functionName": "PlayFootstepSound"}]},
      {"name": "Die", "length": 1}
    ], "transitions": [
      {"from": "Any State", "to": "Die", "conditions": [{"parameter": "IsDead", "mode": "If"}]},
      {"from": "Any State", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
      {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1},
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "MoveSpeed", "mode": "Greater", "threshold": 0.1}]},
      {"from": "Run", "to": "Idle", "duration": 0.25, "conditions": [{"parameter": "MoveSpeed", "mode": "Less", "threshold": 0.1}]}
    ]},
    {"name": "UpperBody", "defaultWeight": 0, "states": [
      {"name": "Wave", "length": 0.5, "loop": true, "events": [{"time": 0.25, "functionName": "Say", "stringParameter": "hi"}]}
    ]}
  ]}})";

class AnimatorTest : public Testing::Stepped<Testing::ContentFixture, 0.125f> {
protected:
    void SetUp() override {
        // The fixture is set up before the first WriteContent call. The controller and the
        // template that refers to it are both written here, before a test loads either.
        ContentFixture::SetUp();
        WriteContent("Resources/Anim/Hero.json", kHero);
        WriteContent("Resources/prefab/Hero.json", R"({"template": {"name": "Hero", "components": [
            {"type": "AnimTest.EventProbe"},
            {"type": "Host.Animator", "fields": {"controller": {"asset": "Anim/Hero"}, "applyRootMotion": true}}]}})");
    }
    // A hero built from its template, as a scene would hold it.
    GameObject* Hero() {
        // Load takes the path below Resources without the extension, so this is the file written
        // as Resources/prefab/Hero.json.
        auto t = Resources::Load<Template>("prefab/Hero");
        EXPECT_NE(t, nullptr);
        GameObject* g = Instantiate(*t);
        probe = g->GetComponent<EventProbe>();
        animator = g->GetComponent<Animator>();
        EXPECT_TRUE(probe && animator);
        return g;
    }
    // Reads through animator, which is null until Hero() has run, so a test calls Hero() first.
    std::string State(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).name; }

    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggeredStateFiresItsEventsAtClipTimesThenLeavesAtItsExitTime) {
    Hero();
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_TRUE(animator->applyRootMotion());
    Step();  // frame 1
    EXPECT_EQ(State(), "Idle");
    // Idle is 1 s long, so one frame of 0.125 s is also 0.125 of its length.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);

    animator->SetTrigger("Attack");
    // GetBool reads a trigger too: true from SetTrigger until a transition uses it up.
    EXPECT_TRUE(animator->GetBool("Attack"));
    Step();  // frame 2: enters Attack at clip time 0 and plays to 0.125
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_TRUE(info.IsTag("Attack"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // Normalised time is clip time over length: 0.125 / 0.5 = 0.25. The frame that enters a state
    // also advances it.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FALSE(animator->GetBool("Attack"));  // the transition consumed it

    Step(4);  // frames 3-6: clip time 0.25 at frame 3, 0.5 at frame 5; exit time 1 reached
    ASSERT_EQ(probe->calls.size(), 3u);
    // The controller lists these events as 0.5, 0.25 and 0, yet they arrive in order of clip time.
    // The one at time 0 fires on the entering frame.
    EXPECT_EQ(probe->calls[0].method, "ShootBegin");
    EXPECT_EQ(probe->calls[0].frame, 2);
    EXPECT_EQ(probe->calls[1].method, "OpenToolCollider");
    EXPECT_EQ(probe->calls[1].frame, 3);
    EXPECT_EQ(probe->calls[1].argument, "2");
    EXPECT_EQ(probe->calls[2].method, "ShootEnd");
    EXPECT_EQ(probe->calls[2].frame, 5);
    // Frame 5 brings the clip to 0.5, which is exit time 1, and still delivers ShootEnd; the
    // transition is taken on the frame after.
    EXPECT_EQ(State(), "Idle");  // left at frame 6
    Step(8);
    EXPECT_EQ(State(), "Idle");  // no trigger left to go back
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(AnimatorTest, ConditionsOnParametersMoveBetweenStatesAndBlendsFireBothClips) {
    Hero();
    animator->SetFloat("MoveSpeed", 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 2.0f);
    EXPECT_EQ(animator->GetInteger("AttackIndex"), 1);  // the controller's default
    Step();                                             // frame 1: Idle -> Run, clip time 0.125
    EXPECT_EQ(State(), "Run");
    Step(7);  // a looping clip of 0.5 s meets its footstep at 0.25 and 0.75
    // Run stands at 0.125 after frame 1, so it reaches 0.25 on frame 2 and 0.75, the same event
    // one loop later, on frame 6.
    EXPECT_EQ(probe->Frames("PlayFootstepSound"), (std::vector<int>{2, 6}));

    animator->SetFloat("MoveSpeed", 0.0f);
    Step();  // frame 9: a 0.25 s blend to Idle starts
    EXPECT_TRUE(animator->IsInTransition(0));
    // During a blend the current state is still the one being left; the one being entered shows
    // only through GetNextAnimatorStateInfo. The blend covers 0.125 s on this frame and its full
    // 0.25 s on the next.
    EXPECT_EQ(State(), "Run");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Idle");
    Step();  // frame 10: Run reaches 1.25 (a footstep while blending out); the blend ends
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(probe->Frames("PlayFootstepSound"), (std::vector<int>{2, 6, 10}));
    // With no transition under way there is no next state, and its info has an empty name.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "");

    animator->SetBool("IsDead", true);
    // IsDead stays true, so the Any State transition to Die holds on every frame. Were it taken
    // again each time, the clip would keep returning to 0; instead ten frames bring it to 1.25,
    // past its 1 s length.
    Step(10);
    EXPECT_EQ(State(), "Die");  // entered once, not again every frame
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, PlaySpeedAndLayerWeights) {
    Hero();
    // The last argument is a normalised time: 0.5 of a 0.5 s clip starts it at 0.25 s, exactly on
    // the OpenToolCollider event. State() shows the change at once, before a step.
    animator->Play("Attack", 0, 0.5f);
    EXPECT_EQ(State(), "Attack");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Step();  // clip time 0.25 -> 0.375: the event at 0.25 is where it started
    // (meanwhile the silent upper-body layer went 0 -> 0.125)
    EXPECT_EQ(probe->Frames("OpenToolCollider"), (std::vector<int>{1}));
    animator->Play("Attack");  // already playing: goes on
    // 0.375 / 0.5 = 0.75; a restart would read 0 here.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);

    animator->SetSpeed(0.0f);  // frozen
    Step(4);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    animator->SetSpeed(2.0f);
    Step();
    // Speed 2 turns the 0.125 s frame into 0.25 s of clip time: 0.375 + 0.25 = 0.625, and 0.625 /
    // 0.5 = 1.25. The state has passed its exit time but is left only on the next frame.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);

    // The upper-body layer plays without a say while it weighs nothing.
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(State(1), "Wave");
    // The frame at speed 2 took Wave from 0.125 to 0.375, past its event at 0.25, so the silence
    // comes from the weight of 0 and not from the timing. The event missed that way is not made up
    // for once the layer gains weight.
    EXPECT_TRUE(probe->Frames("Say").empty());
    animator->SetLayerWeight(1, 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    Step(2);  // at speed 2 the wave goes 0.375 -> 0.875 and meets 0.75 on frame 8
    EXPECT_EQ(probe->Frames("Say"), (std::vector<int>{8}));
    EXPECT_EQ(probe->calls.back().argument, "hi");
}

TEST_F(AnimatorTest, EnabledAgainItStartsOverFromTheDefaults) {
    GameObject* g = Hero();
    animator->SetFloat("MoveSpeed", 2.0f);
    animator->SetSpeed(0.5f);
    Step(2);
    EXPECT_EQ(State(), "Run");
    // Switching the object off and on disables and enables the component again. No step follows,
    // so the checks below see what enabling alone resets.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);  // the component's own setting stays
}

TEST_F(AnimatorTest, UnknownNamesWarnNamingTheObjectAndTheName) {
    Hero();
    // Some of these names exist but not in the way asked for: MoveSpeed is a float, IsDead a bool,
    // and Wave a state of layer 1 rather than 0. A lookup by name alone would let them through.
    struct Case {
        std::function<void()> call;
        std::string warning;
    } cases[] = {
        {[&] { animator->SetFloat("Nope", 1); }, "Animator on 'Hero(Clone)': no float parameter 'Nope'"},
        {[&] { animator->SetInteger("MoveSpeed", 1); }, "Animator on 'Hero(Clone)': no int parameter 'MoveSpeed'"},
        {[&] { EXPECT_FALSE(animator->GetBool("Ghost")); }, "no bool parameter 'Ghost'"},
        {[&] { animator->SetTrigger("IsDead"); }, "no trigger parameter 'IsDead'"},
        {[&] { animator->Play("Nowhere"); }, "Animator on 'Hero(Clone)': no state 'Nowhere'"},
        {[&] { animator->Play("Wave", 0); }, "no state 'Wave' in layer 0"},
        {[&] { EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(4).name, ""); }, "no layer 4"},
    };
    for (auto& c : cases) {
        // Cleared for each case, so that a warning left by an earlier one cannot satisfy this
        // check.
        logs().Clear();
        c.call();
        EXPECT_TRUE(logs().Contains(c.warning, LogType::Warning)) << c.warning;
    }
    // None of the failed calls may have changed a parameter or state, so the hero is still in Idle
    // after a frame.
    Step();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AControllerWhoseNamesLeadNowhereIsWarnedAboutOnce) {
    WriteContent("Resources/Anim/Broken.json", R"({"asset": "Host.AnimatorController", "fields": {
        "parameters": [{"name": "Go", "type": "Bool"}],
        "layers": [{"name": "Base", "defaultState": "Sleep", "states": [{"name": "Idle"}], "transitions": [
            {"from": "Idle", "to": "Runn", "conditions": [{"parameter": "Goo", "mode": "If"}]},
            {"from": "Walk", "to": "Idle"}]}]}})");
    auto broken = Resources::Load<AnimatorController>("Anim/Broken");
    ASSERT_NE(broken, nullptr);
    // Two animators share one controller, so a count of 1 below shows that the warnings come once
    // per controller, not once per animator.
    auto* a = Create("Unit")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(broken);
    Create("Other")->AddComponent<Animator>()->SetRuntimeAnimatorController(broken);
    for (const char* w : {"Animator controller 'Broken': layer 'Base' starts from 'Sleep', which is no state of it",
                          "Animator controller 'Broken': a transition leads to 'Runn', which is no state",
                          "Animator controller 'Broken': a transition tests 'Goo', which is no parameter",
                          "Animator controller 'Broken': a transition leaves 'Walk', which is no state"})
        EXPECT_EQ(logs().Count(w, LogType::Warning), 1) << w;
    // Go is a real parameter, but the transition tests Goo, so setting it moves nothing. Idle
    // plays although the layer names Sleep as its default.
    a->SetBool("Go", true);
    Step(3);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");  // plays what is there
}

TEST_F(AnimatorTest, AnEventNoComponentReceivesWarnsOncePerEventAndObject) {
    WriteContent("Resources/Anim/Loop.json", R"({"asset": "Host.AnimatorController", "fields": {"layers": [
        {"states": [{"name": "Spin", "length": 0.25, "loop": true, "events": [
            {"time": 0.125, "functionName": "Missing"}, {"time": 0.125, "functionName": "Lost"}]}]}]}})");
    auto controller = Resources::Load<AnimatorController>("Anim/Loop");
    ASSERT_NE(controller, nullptr);
    for (const char* name : {"A", "B"})
        Create(name)->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    Step(8);  // four passes each
    // Eight frames are 1 s, or four passes of the 0.25 s loop, so each event comes up four times
    // on each object. Two events on two objects leave four warnings instead of sixteen.
    EXPECT_EQ(logs().Count("no component of the object has that method", LogType::Warning), 4);
    EXPECT_EQ(logs().Count("Animation event 'Missing' of 'Spin' on 'A'", LogType::Warning), 1);
    EXPECT_EQ(logs().Count("Animation event 'Lost' of 'Spin' on 'B'", LogType::Warning), 1);
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsTheDelivery) {
    WriteContent("Resources/Anim/Vanish.json", R"({"asset": "Host.AnimatorController", "fields": {"layers": [
        {"states": [{"name": "Go", "events": [
            {"time": 0, "functionName": "Vanish"}, {"time": 0, "functionName": "ShootBegin"}]}]}]}})");
    // Both events sit at time 0, so ShootBegin is due in the very delivery in which Vanish
    // destroys the object.
    GameObject* g = Create("Ghost");
    g->AddComponent<EventProbe>();
    g->AddComponent<Animator>()->SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Anim/Vanish"));
    // The raw pointer g must not be used after the object is gone; the Ref can still be asked and
    // then reads as empty.
    Ref<GameObject> ref(g);
    Step(3);
    EXPECT_FALSE(ref);
    // The counter is static because the probe goes with its object and its call list can no longer
    // be read. For the same reason the log is searched for any trace of ShootBegin.
    EXPECT_EQ(EventProbe::vanished, 1);
    EXPECT_FALSE(logs().Contains("ShootBegin"));
}

}  // namespace
}  // namespace AnimTest
