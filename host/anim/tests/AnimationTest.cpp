/*
 * Loads a scene with an Animation component and steps it frame by frame, checking when clip events
 * reach the EventProbe on the same object. One clip that ends and one that loops are played in
 * turn. The probe's call list is never cleared, so later counts build on earlier ones.
 */
#include <gtest/gtest.h>

#include "host/anim/Animation.h"
#include "host/anim/tests/EventProbe.h"
#include "host/loop/Time.h"
#include "host/scene/SceneManager.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"

namespace AnimTest {
namespace {

using namespace Host;

// An eighth of a second is exact in binary, so four steps add up to exactly 0.5.
class AnimationTest : public Testing::Stepped<Testing::ContentFixture, 0.125f> {};

TEST_F(AnimationTest, TheDefaultClipPlaysFromTheSceneAndItsEndEventCallsTheObject) {
    WriteContent("Scenes/Panel.json", R"({"objects": [{"name": "Panel", "components": [
        {"type": "AnimTest.EventProbe"},
        {"type": "Host.Animation", "fields": {"clip": "TaskStart", "clips": [
            {"name": "TaskStart", "length": 0.5, "events": [{"time": 0.5, "functionName": "OpenDialog", "intParameter": 7}]},
            {"name": "Idle", "length": 0.25, "loop": true, "events": [{"time": 0.125, "functionName": "Scale", "floatParameter": 1.5}]}
        ]}}]}]})");
    SceneManager::RegisterFile("Panel", "Scenes/Panel.json");
    ASSERT_TRUE(SceneManager::LoadScene("Panel"));
    GameObject* panel = GameObject::Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* anim = panel->GetComponent<Animation>();
    auto* probe = panel->GetComponent<EventProbe>();
    ASSERT_TRUE(anim && probe);
    EXPECT_TRUE(anim->IsPlaying("TaskStart"));  // plays automatically

    Step(3);
    EXPECT_TRUE(probe->calls.empty());
    Step();  // clip time reaches its length on frame 4: the end event, then it stops
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].method, "OpenDialog");
    EXPECT_EQ(probe->calls[0].argument, "7");
    EXPECT_EQ(probe->calls[0].frame, 4);
    EXPECT_FALSE(anim->isPlaying());
    // Four more frames would be a second pass of the 0.5 s clip if it had not stopped.
    Step(4);
    EXPECT_EQ(probe->calls.size(), 1u);

    // Scaled time drives it: a paused game holds the loop.
    ASSERT_TRUE(anim->Play("Idle"));
    // Half a second is two passes of the 0.25 s loop, which meet the event at 0.125 and 0.375.
    Step(4);
    EXPECT_EQ(probe->Frames("Scale").size(), 2u);
    EXPECT_EQ(probe->calls.back().argument, std::to_string(1.5f));
    Time::SetTimeScale(0.0f);
    // At normal scale these eight frames would add four more calls.
    Step(8);
    EXPECT_EQ(probe->Frames("Scale").size(), 2u);
    EXPECT_TRUE(anim->isPlaying());

    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(logs().Contains("Animation on 'Panel': no clip 'Nope'", LogType::Warning));
}

}  // namespace
}  // namespace AnimTest
