#include <gtest/gtest.h>

#include <string>

#include "game/Script/TestScripts/AcceleratingRotator.h"
#include "game/Script/TestScripts/AutoOrbitCamera.h"
#include "game/Script/TestScripts/DisplayBuildVersion.h"
#include "game/Script/TestScripts/FPSDisplay.h"
#include "game/Script/TestScripts/FitSpriteToCamera.h"
#include "game/Script/TestScripts/FrameRateManager.h"
#include "game/Script/TestScripts/RuntimeStatsDisplay.h"
#include "host/base/Quaternion.h"
#include "host/device/AppInfo.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/ProfilerRecorder.h"
#include "host/render/SpriteRenderer.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/ui/Text.h"

namespace {

using Host::LogType;

template <typename T, typename Setup>
T* AddConfigured(Host::World& world, const std::string& name, Setup setup) {
    Host::GameObject* g = world.CreateGameObject(name);
    g->SetActive(false);
    T* c = g->AddComponent<T>();
    setup(*c);
    g->SetActive(true);
    return c;
}

class DisplayComponentsTest : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.25f> {};

TEST_F(DisplayComponentsTest, TheRotatorSpeedsUpForNineSecondsThenPausesTwo) {
    auto* rotator = AddConfigured<AcceleratingRotator>(world(), "Spinner", [](AcceleratingRotator&) {});
    auto angleAfter = [&](int frames) {
        const Host::Quaternion before = rotator->transform()->rotation();
        Step(frames);
        return Host::Quaternion::Angle(before, rotator->transform()->rotation());
    };
    // Speeds 0, 5, 10 ... degrees per frame: each second turns further than the last.
    const float first = angleAfter(4);
    const float later = angleAfter(4);
    EXPECT_GT(later, first);
    Step(28);                                // 9 s in all: the final speed is reached
    EXPECT_NEAR(angleAfter(8), 0.0f, 0.1f);  // the 2 s pause
    const float restart = angleAfter(4);     // from rest again: the first second's turn
    EXPECT_GT(restart, 0.0f);
    EXPECT_NEAR(restart, first, 0.1f);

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
    Host::ProfilerCounters::SetAvailable("Vertices Count", false);
    AddConfigured<RuntimeStatsDisplay>(world(), "Overlay", [&](RuntimeStatsDisplay& s) { s.statsText = text; });
    Step(3);
    EXPECT_EQ(text->text(), "Waiting for data...");
    Host::ProfilerCounters::SetAvailable("Vertices Count", true);
    Step(2);
    EXPECT_EQ(text->text(), "Initializing...");
    Host::ProfilerCounters::Set("Draw Calls Count", 12);
    Host::ProfilerCounters::Set("Vertices Count", 3400);
    Host::ProfilerCounters::Set("Triangles Count", 1200);
    Step(2);
    EXPECT_EQ(text->text(), "Draw Calls: 12\nVertices: 3400\nTriangles: 1200\n");
    Host::ProfilerCounters::SetAvailable("Triangles Count", false);
    Step(4);
    EXPECT_EQ(text->text(), "Draw Calls: 12\nVertices: 3400\nTriangles: 1200\n");

    auto* bare = AddConfigured<RuntimeStatsDisplay>(world(), "Bare", [](RuntimeStatsDisplay&) {});
    EXPECT_FALSE(bare->enabled());
    EXPECT_EQ(logs().Count("Stats Text UI element is not assigned in the Inspector!", LogType::Error), 1);
}

TEST_F(DisplayComponentsTest, FrameRateBuildAndOrbitTexts) {
    Host::Text* fpsText = Create("Fps")->AddComponent<Host::Text>();
    fpsText->SetText("-");
    auto* fps = AddConfigured<FPSDisplay>(world(), "Fps", [&](FPSDisplay& f) { f.fpsText = fpsText; });
    // Frames of no length: no rate yet, and no invalid number.
    Step(3, 0.0f);
    EXPECT_EQ(fpsText->text(), "-");
    Step(1, 0.25f);
    EXPECT_EQ(fpsText->text(), "FPS: 40");  // the average is 0.025 s
    EXPECT_FLOAT_EQ(fps->deltaTime, 0.025f);

    Host::Text* version = Create("Version")->AddComponent<Host::Text>();
    AddConfigured<DisplayBuildVersion>(world(), "Build", [&](DisplayBuildVersion& d) { d.versionText = version; });
    AddConfigured<DisplayBuildVersion>(world(), "NoText", [](DisplayBuildVersion&) {});
    Step();
    EXPECT_EQ(version->text(), "Build: " + Host::AppInfo::Version());
    EXPECT_EQ(logs().Count("Version Text not assigned. Please assign a Text object in the inspector.", LogType::Error),
              1);

    AddConfigured<FrameRateManager>(world(), "Rate", [](FrameRateManager&) {});
    EXPECT_EQ(Host::Time::TargetFrameRate(), 60);

    auto* orbit = AddConfigured<AutoOrbitCamera>(world(), "Rig", [](AutoOrbitCamera& o) {
        o.gameObject()->AddComponent<Host::VirtualCamera>();
        o.orbitInputSpeedX = 0.3f;
    });
    auto* lone = AddConfigured<AutoOrbitCamera>(world(), "Lone", [](AutoOrbitCamera&) {});
    Step();
    EXPECT_FLOAT_EQ(orbit->gameObject()->GetComponent<Host::VirtualCamera>()->xAxis().inputAxisValue, 0.3f);
    EXPECT_FALSE(lone->enabled());
    EXPECT_TRUE(logs().Contains("AutoOrbitCamera: 未在此虚拟摄像机上找到", LogType::Error));
}

}  // namespace
