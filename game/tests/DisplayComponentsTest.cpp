/*
 * Runs small display components frame by frame in a test world and compares what they show or set
 * with values worked out by hand: turns, sprite scales, overlay texts, a frame rate, a camera axis
 * and ragdoll states. Most checks follow one pattern: add a component with its fields filled in,
 * step some frames, then read the result. Several tests also add a component that is wrongly set
 * up and expect one error or a disabled component. The ragdoll test builds its figures with
 * Character() and checks them with ExpectRagdoll().
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Script/TestScripts/AcceleratingRotator.h"
#include "game/Script/TestScripts/AutoOrbitCamera.h"
#include "game/Script/TestScripts/DisplayBuildVersion.h"
#include "game/Script/TestScripts/FPSDisplay.h"
#include "game/Script/TestScripts/FitSpriteToCamera.h"
#include "game/Script/TestScripts/FrameRateManager.h"
#include "game/Script/TestScripts/RagdollEnabler.h"
#include "game/Script/TestScripts/RagdollRuntimeGUI.h"
#include "game/Script/TestScripts/RuntimeStatsDisplay.h"
#include "game/tests/Configured.h"
#include "host/base/Quaternion.h"
#include "host/device/AppInfo.h"
#include "host/input/InputInjector.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/physics/SphereCollider.h"
#include "host/render/ProfilerRecorder.h"
#include "host/render/Screen.h"
#include "host/render/SpriteRenderer.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/ui/Gui.h"
#include "host/ui/Text.h"

namespace {

using Host::LogType;

using GameTest::AddConfigured;

// A frame lasts 0.25 s unless a step names another length, so four frames make one second. A
// quarter is exact in binary, so adding up frames brings no rounding drift.
class DisplayComponentsTest : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.25f> {};

TEST_F(DisplayComponentsTest, TheRotatorSpeedsUpForNineSecondsThenPausesTwo) {
    auto* rotator = AddConfigured<AcceleratingRotator>(world(), "Spinner", [](AcceleratingRotator&) {});
    // Compares the orientation before and after the frames, so whole turns made in between do not
    // show in the result.
    auto angleAfter = [&](int frames) {
        const Host::Quaternion before = rotator->transform()->rotation();
        Step(frames);
        return Host::Quaternion::Angle(before, rotator->transform()->rotation());
    };
    // Speeds 0, 5, 10 ... degrees per frame: each second turns further than the last.
    const float first = angleAfter(4);
    const float later = angleAfter(4);
    EXPECT_GT(later, first);
    // 4 + 4 + 28 = 36 frames of 0.25 s are the 9 s, so the measurement on the next line starts
    // right where the pause does.
    Step(28);                                // 9 s in all: the final speed is reached
    EXPECT_NEAR(angleAfter(8), 0.0f, 0.1f);  // the 2 s pause
    // The 8 frames before this used up the 2 s pause exactly. A turn equal to the first second's
    // shows that the speed went back to its start value and did not carry on from the final one.
    const float restart = angleAfter(4);     // from rest again: the first second's turn
    EXPECT_GT(restart, 0.0f);
    EXPECT_NEAR(restart, first, 0.1f);

    // With a negative acceleration the speed moves away from its final value and would never
    // arrive. The component must notice this before it turns at all: after 2 s the rotation is
    // still the identity, and the error was logged once, not on each frame.
    auto* wrong = AddConfigured<AcceleratingRotator>(world(), "Wrong",
                                                     [](AcceleratingRotator& r) { r.angularAcceleration = -20; });
    Step(8);
    EXPECT_EQ(wrong->transform()->rotation(), Host::Quaternion::identity());
    EXPECT_EQ(
        logs().Count("角加速度(Angular Acceleration)的方向设置错误！它永远无法让速度从初始值到达最终值。协程已停止。",
                     LogType::Error),
        1);
}

TEST_F(DisplayComponentsTest, ASpriteFillsOrFitsTheView) {
    Host::GameObject* camObject = Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Host::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    cam->SetAspect(1);
    // 200 x 100 pixels at 100 per unit: 2 x 1.
    auto sprite = Host::Sprite::Create(std::make_shared<Host::Texture2D>(200, 100));
    // An orthographic size of 5 gives a view 10 high, and 10 wide at aspect 1. The 2 x 1 sprite
    // needs a factor of 10 / 2 = 5 for the width and 10 / 1 = 10 for the height. Covering takes
    // the larger, giving 20 x 10; fitting takes the smaller, giving 10 x 5. The depth scale stays
    // 1.
    for (const auto& [cover, scale] : {std::pair{true, 10.0f}, std::pair{false, 5.0f}}) {
        auto* fit = AddConfigured<FitSpriteToCamera>(world(), "Backdrop", [&](FitSpriteToCamera& f) {
            f.cover = cover;
            f.gameObject()->AddComponent<Host::SpriteRenderer>()->SetSprite(sprite);
        });
        Step();
        EXPECT_EQ(fit->transform()->localScale(), Host::Vector3(scale, scale, 1)) << cover;
    }
}

TEST_F(DisplayComponentsTest, TheStatsOverlayWaitsThenKeepsItsLastValues) {
    Host::Text* text = Create("Stats")->AddComponent<Host::Text>();
    // One counter that is not available is enough to keep the whole overlay waiting.
    Host::ProfilerCounters::SetAvailable("Vertices Count", false);
    AddConfigured<RuntimeStatsDisplay>(world(), "Overlay", [&](RuntimeStatsDisplay& s) { s.statsText = text; });
    Step(3);
    EXPECT_EQ(text->text(), "Waiting for data...");
    Host::ProfilerCounters::SetAvailable("Vertices Count", true);
    // All counters can be read now but none has a value yet, which has a text of its own, distinct
    // from the waiting one.
    Step(2);
    EXPECT_EQ(text->text(), "Initializing...");
    Host::ProfilerCounters::Set("Draw Calls Count", 12);
    Host::ProfilerCounters::Set("Vertices Count", 3400);
    Host::ProfilerCounters::Set("Triangles Count", 1200);
    Step(2);
    EXPECT_EQ(text->text(), "Draw Calls: 12\nVertices: 3400\nTriangles: 1200\n");
    // Losing a counter after values were shown must not bring the waiting text back: the last
    // numbers stay.
    Host::ProfilerCounters::SetAvailable("Triangles Count", false);
    Step(4);
    EXPECT_EQ(text->text(), "Draw Calls: 12\nVertices: 3400\nTriangles: 1200\n");

    // Without a text to write to, the overlay logs one error and switches itself off.
    auto* bare = AddConfigured<RuntimeStatsDisplay>(world(), "Bare", [](RuntimeStatsDisplay&) {});
    EXPECT_FALSE(bare->enabled());
    EXPECT_EQ(logs().Count("Stats Text UI element is not assigned in the Inspector!", LogType::Error), 1);
}

TEST_F(DisplayComponentsTest, FrameRateBuildAndOrbitTexts) {
    Host::Text* fpsText = Create("Fps")->AddComponent<Host::Text>();
    // A mark the component would never write, so the check below can tell that the text was left
    // alone.
    fpsText->SetText("-");
    auto* fps = AddConfigured<FPSDisplay>(world(), "Fps", [&](FPSDisplay& f) { f.fpsText = fpsText; });
    // Frames of no length: no rate yet, and no invalid number.
    Step(3, 0.0f);
    EXPECT_EQ(fpsText->text(), "-");
    // The average moves a tenth of the way to each new frame time: 0 + (0.25 - 0) * 0.1 = 0.025 s,
    // and 1 / 0.025 = 40. The plain rate of this frame would be 4.
    Step(1, 0.25f);
    EXPECT_EQ(fpsText->text(), "FPS: 40");  // the average is 0.025 s
    EXPECT_FLOAT_EQ(fps->deltaTime, 0.025f);

    Host::Text* version = Create("Version")->AddComponent<Host::Text>();
    AddConfigured<DisplayBuildVersion>(world(), "Build", [&](DisplayBuildVersion& d) { d.versionText = version; });
    AddConfigured<DisplayBuildVersion>(world(), "NoText", [](DisplayBuildVersion&) {});
    Step();
    // Compared with the application's own version and not a fixed text, so a new version number
    // does not break the test.
    EXPECT_EQ(version->text(), "Build: " + Host::AppInfo::Version());
    EXPECT_EQ(logs().Count("Version Text not assigned. Please assign a Text object in the inspector.", LogType::Error),
              1);

    // The rate is read without a step in between: it must be set as soon as the component is
    // added.
    AddConfigured<FrameRateManager>(world(), "Rate", [](FrameRateManager&) {});
    EXPECT_EQ(Host::Time::TargetFrameRate(), 60);

    auto* orbit = AddConfigured<AutoOrbitCamera>(world(), "Rig", [](AutoOrbitCamera& o) {
        o.gameObject()->AddComponent<Host::VirtualCamera>();
        o.orbitInputSpeedX = 0.3f;
    });
    // This rig has no virtual camera on its object, so it disables itself and logs an error, while
    // the other one passes its speed of 0.3 on to the camera's horizontal axis.
    auto* lone = AddConfigured<AutoOrbitCamera>(world(), "Lone", [](AutoOrbitCamera&) {});
    Step();
    EXPECT_FLOAT_EQ(orbit->gameObject()->GetComponent<Host::VirtualCamera>()->xAxis().inputAxisValue, 0.3f);
    EXPECT_FALSE(lone->enabled());
    EXPECT_TRUE(logs().Contains("AutoOrbitCamera: 未在此虚拟摄像机上找到", LogType::Error));
}

// A character whose ragdoll is a hips bone with a spine bone hanging from it, right of the root.
RagdollEnabler* Character(Host::Testing::HostFixture& f, const std::string& name, bool startRagdoll) {
    Host::GameObject* root = f.Create(name);
    // The root stays inactive until the bones, the animator and the fields are in place, so the
    // enabler comes to life with its RagdollRoot and StartRagdoll already set.
    root->SetActive(false);
    Host::GameObject* hips = f.CreateChild("Hips", root);
    // The offset to the right decides the push's direction: the test expects a positive x velocity
    // because the hips lie at x = 0.5 from the root.
    hips->transform()->SetLocalPosition({0.5f, 1, 0});
    auto* hipsBody = hips->AddComponent<Host::Rigidbody>();
    hips->AddComponent<Host::SphereCollider>();
    Host::GameObject* spine = f.CreateChild("Spine", hips);
    spine->AddComponent<Host::Rigidbody>();
    spine->AddComponent<Host::SphereCollider>();
    // The joint sits on the spine and points back to the hips: two bodies and two colliders, but
    // one joint, the counts that ExpectRagdoll() relies on.
    spine->AddComponent<Host::CharacterJoint>()->SetConnectedBody(hipsBody);
    root->AddComponent<Host::Animator>();
    auto* ragdoll = root->AddComponent<RagdollEnabler>();
    ragdoll->RagdollRoot = hips->transform();
    ragdoll->StartRagdoll = startRagdoll;
    root->SetActive(true);
    return ragdoll;
}

// Animator and ragdoll exclude each other: the animator is enabled exactly when gravity,
// collisions and colliders are off.
void ExpectRagdoll(RagdollEnabler* r, bool on) {
    EXPECT_EQ(r->gameObject()->GetComponent<Host::Animator>()->enabled(), !on);
    // The sizes come first because the joint is read by index below. A failed assertion leaves
    // just this helper; the calling test goes on.
    ASSERT_EQ(r->Rigidbodies().size(), 2u);
    ASSERT_EQ(r->Colliders().size(), 2u);
    ASSERT_EQ(r->Joints().size(), 1u);
    for (const auto& b : r->Rigidbodies()) {
        EXPECT_EQ(b->useGravity(), on);
        EXPECT_EQ(b->detectCollisions(), on);
    }
    for (const auto& c : r->Colliders()) EXPECT_EQ(c->enabled(), on);
    EXPECT_EQ(r->Joints()[0]->enableCollision(), on);
}

TEST_F(DisplayComponentsTest, RagdollsSwitchFromTheTestButtonsAndArePushedApart) {
    RagdollEnabler* a = Character(*this, "A", false);
    RagdollEnabler* b = Character(*this, "B", true);
    ExpectRagdoll(a, false);
    ExpectRagdoll(b, true);

    // A fixed screen size, since the clicks below are given in pixels and turned over with the
    // height of 500.
    Host::Screen::SetResolution(1000, 500);
    auto* gui = AddConfigured<RagdollRuntimeGUI>(world(), "Buttons", [&](RagdollRuntimeGUI& g) {
        g.Ragdolls = {a, b};
    });
    Step();
    EXPECT_EQ(Host::Gui::skin()->button.fontSize, 30);
    // Buttons are laid out from the top and the mouse is measured from the bottom: a point 50
    // below the top is at 500 - 50 = 450. Press and release each get a frame of their own, so the
    // buttons see both. The frames have no length, so no simulated time passes during a click.
    auto click = [&](Host::Vector2 topLeft) {
        Host::InputInjector::PressMouseAt({topLeft.x, 500 - topLeft.y});
        Step(1, 0.0f);
        Host::InputInjector::ReleaseMouseButton();
        Step(1, 0.0f);
    };
    click({170, 50});  // "Enable Ragdoll"
    ExpectRagdoll(a, true);
    // No time has passed since the click, so the body is still at rest; the push shows after the
    // two frames that follow.
    EXPECT_EQ(a->Rigidbodies()[0]->velocity(), Host::Vector3(0, 0, 0));
    Step(2);
    // Pushed away from the character, to the right and upwards.
    const Host::Vector3 v = a->Rigidbodies()[0]->velocity();
    EXPECT_GT(v.x, 0.0f);
    // One button switches every listed ragdoll: the second figure began as a ragdoll and goes back
    // to its animator together with the first.
    click({170, 130});  // "Enable Animator"
    ExpectRagdoll(a, false);
    ExpectRagdoll(b, false);
    EXPECT_TRUE(gui->enabled());
}

}  // namespace
