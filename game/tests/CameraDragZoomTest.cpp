// Camera drag, glide, zoom with its sticky limits, follow with two fingers' shift, and bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Script/Game/Camera/CameraBoundsController.h"
#include "game/Script/Game/Camera/CameraFollowWithDrag.h"
#include "game/Script/Game/Camera/CameraInertiaController.h"
#include "game/Script/Game/Camera/CameraZoomController.h"
#include "game/tests/CameraFixture.h"
#include "host/input/InputInjector.h"
#include "host/render/Screen.h"
#include "host/testing/ExpectNear.h"

namespace GameTest {
namespace {

using Host::InputInjector;
using Host::Testing::ExpectNear;

class CameraDragZoomTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        Host::Screen::SetResolution(1000, 500);
    }
    // An orthographic camera of size 10 ten units above the ground, looking straight down (screen
    // right is +x, screen up is +z; 25 pixels are 1 unit).
    CameraInertiaController* Inertia() {
        Host::GameObject* g = Create("Main Camera");
        g->SetActive(false);
        g->SetTag("MainCamera");
        g->transform()->SetPosition({0, 10, 0});
        g->transform()->SetRotation(Host::Quaternion::Euler(90, 0, 0));
        auto* camera = g->AddComponent<Host::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(10);
        auto* inertia = g->AddComponent<CameraInertiaController>();
        g->SetActive(true);
        return inertia;
    }
    // Scrolls by `wheel` notches for `frames` frames (one notch zooms 0.5 at the default speed).
    void Scroll(float wheel, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            InputInjector::Scroll({0, wheel});
            Step();
        }
    }
};

TEST_F(CameraDragZoomTest, ZoomSticksAtItsLimitsSwitchesToPerspectiveAtTheSmallestAndNeedsInputToLeave) {
    game->lens().orthographic = true;
    game->lens().orthographicSize = 10;
    auto* zoom = Create("Zoom")->AddComponent<CameraZoomController>();
    zoom->virtualCamera = game;
    ASSERT_FLOAT_EQ(zoom->TargetOrthographicSize(), 10);

    // Out past 20: stuck there, the size held where it was when the limit was reached.
    Scroll(-1, 25);
    EXPECT_FLOAT_EQ(zoom->TargetOrthographicSize(), 20);
    EXPECT_TRUE(zoom->IsStuckAtMax());
    const float held = game->lens().orthographicSize;
    // Back in by 0.2 a frame: only the frame that passes 0.5 moves, by its own 0.2.
    Scroll(0.4f, 2);
    EXPECT_FLOAT_EQ(zoom->TargetOrthographicSize(), 20);
    EXPECT_FLOAT_EQ(game->lens().orthographicSize, held);
    Scroll(0.4f);
    EXPECT_FLOAT_EQ(zoom->TargetOrthographicSize(), 19.8f);
    EXPECT_FALSE(zoom->IsStuckAtMax());

    // In to 5: perspective at 60 degrees; out by more than 0.5 in all: orthographic at 5 + that.
    Scroll(2, 15);
    EXPECT_TRUE(zoom->IsStuckAtMin());
    EXPECT_FLOAT_EQ(zoom->TargetOrthographicSize(), 5);
    EXPECT_FALSE(game->lens().orthographic);
    EXPECT_FLOAT_EQ(game->lens().fieldOfView, 60);
    Scroll(-0.4f, 2);
    EXPECT_FALSE(game->lens().orthographic);
    Scroll(-0.4f);
    EXPECT_TRUE(game->lens().orthographic);
    EXPECT_NEAR(zoom->TargetOrthographicSize(), 5.6f, 1e-5f);
    // Free again: the size follows the target.
    Step(64);
    EXPECT_NEAR(game->lens().orthographicSize, 5.6f, 1e-3f);
}

TEST_F(CameraDragZoomTest, TwoFingersLockTheZoomControllerUntilAllAreLifted) {
    game->lens().orthographicSize = 10;
    auto* zoom = Create("Zoom")->AddComponent<CameraZoomController>();
    ASSERT_EQ(zoom->virtualCamera.Get(), game);  // the first one found
    InputInjector::BeginTouch(1, {400, 250});
    InputInjector::BeginTouch(2, {600, 250});
    Step();
    EXPECT_TRUE(zoom->IsInputLocked());
    EXPECT_TRUE(logs().Contains("🔒 锁定缩放模式"));
    InputInjector::MoveTouch(1, {300, 250});
    InputInjector::MoveTouch(2, {700, 250});
    Step();  // spread by 200 pixels: 200 x 0.5 x 0.01 in
    EXPECT_NEAR(zoom->TargetOrthographicSize(), 9, 1e-4f);
    InputInjector::EndTouch(2);
    Step();
    EXPECT_TRUE(zoom->IsInputLocked());
    InputInjector::EndTouch(1);
    Step(2);  // a lifted finger still counts in the frame it ends
    EXPECT_FALSE(zoom->IsInputLocked());
    EXPECT_TRUE(logs().Contains("🔓 解锁操作状态"));
}

TEST_F(CameraDragZoomTest, AReleasedDragGlidesOnWithDampingUntilTheStepIsTiny) {
    CameraInertiaController* inertia = Inertia();
    Host::Transform* cam = inertia->transform();
    InputInjector::PressMouseAt({500, 250});
    Step();
    EXPECT_TRUE(inertia->IsDragging());
    InputInjector::MoveMouse({525, 250});
    Step();  // the ground stays under the pointer: one unit the other way
    ExpectNear(cam->position(), {-1, 10, 0});
    InputInjector::ReleaseMouseButton();
    float expected = 1, x = cam->position().x;
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        EXPECT_NEAR(x - cam->position().x, expected, 1e-4f);
        x = cam->position().x;
        expected *= 0.95f;
    }
    Step(200);
    EXPECT_EQ(inertia->MoveVelocity(), Host::Vector3());
    const float rest = cam->position().x;
    EXPECT_NEAR(rest, -1 - (1 - 0.001f) / 0.05f, 0.05f);  // the whole series, to its cut-off
    Step();
    EXPECT_EQ(cam->position().x, rest);
    EXPECT_FLOAT_EQ(cam->position().y, 10);
}

TEST_F(CameraDragZoomTest, ASecondFingerTurnsADragIntoAPinchAndALeftoverFingerDoesNotDrag) {
    using State = CameraInertiaController::TouchState;
    CameraInertiaController* inertia = Inertia();
    InputInjector::BeginTouch(1, {500, 250});
    Step();
    EXPECT_EQ(inertia->CurrentTouchState(), State::Dragging);
    EXPECT_TRUE(inertia->IsDragging());
    InputInjector::BeginTouch(2, {700, 250});
    Step();
    EXPECT_EQ(inertia->CurrentTouchState(), State::Pinching);
    EXPECT_FALSE(inertia->IsDragging());
    InputInjector::MoveTouch(2, {800, 250});
    Step();  // spread by 100 pixels: 100 x 0.5 x 0.1 in, from 10 down to the smallest size
    EXPECT_FLOAT_EQ(inertia->TargetOrthographicSize(), 5);
    EXPECT_TRUE(inertia->IsStuckAtMin());
    EXPECT_FALSE(inertia->GetComponent<Host::Camera>()->orthographic());
    InputInjector::EndTouch(2);
    InputInjector::MoveTouch(1, {400, 250});
    Step(2);
    EXPECT_EQ(inertia->CurrentTouchState(), State::Pinching);
    EXPECT_FALSE(inertia->IsDragging());
    ExpectNear(inertia->transform()->position(), {0, 10, 0});
    InputInjector::EndTouch(1);
    Step(2);
    EXPECT_EQ(inertia->CurrentTouchState(), State::None);
}

TEST_F(CameraDragZoomTest, TwoFingersShiftTheFollowWithinItsLimitsAndLetGoItSpringsBack) {
    auto* follow = Create("Rig")->AddComponent<CameraFollowWithDrag>();
    follow->target = hero;
    follow->followSmoothness = 1;
    follow->returnSmoothness = 0.5f;
    // Two fingers land together and move side by side; the first one's movement is the drag's.
    InputInjector::BeginTouch(1, {500, 250});
    InputInjector::BeginTouch(2, {600, 250});
    Step();
    EXPECT_TRUE(follow->IsDragging());
    InputInjector::MoveTouch(1, {300, 350});  // 200 left, 100 up: +2 on x, -1 on z
    InputInjector::MoveTouch(2, {400, 350});
    Step();
    ExpectNear(follow->DragOffset(), {2, 0, -1});
    ExpectNear(follow->transform()->position(), {2, 0, -1});
    InputInjector::MoveTouch(1, {-2000, 350});
    Step();
    EXPECT_FLOAT_EQ(follow->DragOffset().x, 10);
    InputInjector::MoveTouch(1, {-3000, 350});
    Step();
    EXPECT_FLOAT_EQ(follow->DragOffset().x, 10) << "at the limit, more dragging changes nothing";
    // Held still, the shift stays; a smooth follow covers its share of the way each frame.
    follow->followSmoothness = 0.5f;
    hero->SetPosition({0, 4, 0});
    Step();
    ExpectNear(follow->transform()->position(), {10, 2, -1});

    // One finger lifted ends the drag: the shift springs back, half of it each frame, to nothing.
    follow->followSmoothness = 1;
    InputInjector::EndTouch(2);
    Step();
    EXPECT_FALSE(follow->IsDragging());
    ExpectNear(follow->DragOffset(), {5, 0, -0.5f});
    // The finger left down moves nothing.
    InputInjector::MoveTouch(1, {500, 250});
    Step();
    ExpectNear(follow->DragOffset(), {2.5f, 0, -0.25f});
    InputInjector::EndTouch(1);
    Step(14);
    EXPECT_EQ(follow->DragOffset().Magnitude(), 0.0f);
    ExpectNear(follow->transform()->position(), {0, 4, 0});
}

TEST_F(CameraDragZoomTest, OneFingerOrAHeldFingerWithASecondBesideItLeavesTheFollowOnItsTarget) {
    auto* follow = Create("Rig")->AddComponent<CameraFollowWithDrag>();
    follow->target = hero;
    follow->followSmoothness = 1;
    // One finger (the joystick's) moves nothing.
    InputInjector::BeginTouch(1, {100, 100});
    Step();
    InputInjector::MoveTouch(1, {300, 200});
    Step();
    EXPECT_FALSE(follow->IsDragging());
    ExpectNear(follow->DragOffset(), {0, 0, 0});
    // Held past the moment fingers count as landing together, a second finger does not make it a
    // drag, whichever of them moves.
    Step(static_cast<int>(CameraFollowWithDrag::kFingersTogether / kCameraFrame) + 2);
    InputInjector::BeginTouch(2, {700, 300});
    Step();
    InputInjector::MoveTouch(1, {100, 100});
    InputInjector::MoveTouch(2, {500, 200});
    Step();
    EXPECT_FALSE(follow->IsDragging());
    ExpectNear(follow->DragOffset(), {0, 0, 0});
    ExpectNear(follow->transform()->position(), {0, 0, 0});
    // All lifted, two landing a few frames apart drag again.
    InputInjector::EndTouch(1);
    InputInjector::EndTouch(2);
    Step(2);
    InputInjector::BeginTouch(3, {500, 250});
    Step(3);
    InputInjector::BeginTouch(4, {600, 250});
    Step();
    InputInjector::MoveTouch(3, {400, 250});
    InputInjector::MoveTouch(4, {500, 250});
    Step();
    EXPECT_TRUE(follow->IsDragging());
    ExpectNear(follow->DragOffset(), {1, 0, 0});
}

TEST_F(CameraDragZoomTest, BoundsPutTheObjectBackInsideTheRectangle) {
    auto* bounds = Create("Camera")->AddComponent<CameraBoundsController>();
    bounds->transform()->SetPosition({25, 3, -30});
    Step();
    ExpectNear(bounds->transform()->position(), {20, 3, -20});
}

}  // namespace
}  // namespace GameTest
