/*
 * Checks the camera's conversions between world, viewport and screen, and the choice of the main
 * camera. The conversion tests fix the screen resolution first, because aspect and pixel positions
 * follow from it, and use views whose edges fall on whole numbers.
 */
#include "host/render/Camera.h"

#include <gtest/gtest.h>

#include "host/base/Plane.h"
#include "host/render/Screen.h"
#include "host/testing/ExpectNear.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

using Testing::ExpectNear;

class CameraTest : public Testing::HostFixture {
protected:
    Camera* MakeCamera(const char* tag = "MainCamera") {
        GameObject* g = Create("Camera");
        g->SetTag(tag);
        return g->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PerspectiveWorldToScreenAndBack) {
    Screen::SetResolution(1000, 500);
    Camera* cam = MakeCamera();
    cam->SetFieldOfView(90.0f);  // half height at distance 1 is 1
    cam->transform()->SetPosition({0, 0, -10});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {500, 250, 10});
    // At distance 10 the view is 20 high and 40 wide.
    ExpectNear(cam->WorldToViewportPoint({20, 10, 0}), {1, 1, 10});
    // A quarter of the 40 x 20 view left of and below the centre gives viewport (0.25, 0.25),
    // which is pixel (250, 125). The z of 10 is the distance from the camera, and the way back
    // needs it.
    ExpectNear(cam->WorldToScreenPoint({-10, -5, 0}), {250, 125, 10});
    ExpectNear(cam->ScreenToWorldPoint({250, 125, 10}), {-10, -5, 0});
    // A ray through the screen centre hits the ground plane under a camera looking down.
    cam->transform()->SetPosition({0, 10, 0});
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    const Ray ray = cam->ScreenPointToRay({500, 250, 0});
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::up(), Vector3::zero()).Raycast(ray, enter));
    ExpectNear(ray.GetPoint(enter), {0, 0, 0});
}

TEST_F(CameraTest, OrthographicAndViewportRect) {
    Screen::SetResolution(800, 600);
    Camera* cam = MakeCamera();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(3.0f);  // 6 high, 8 wide on a 4:3 screen
    ExpectNear(cam->WorldToViewportPoint({4, 3, 5}), {1, 1, 5});
    cam->SetRect({0.5f, 0, 0.5f, 1});  // right half of the screen: 2:3
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_NEAR(cam->aspect(), 400.0f / 600.0f, 1e-5f);
    ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {400, 0, 0});
    // Pixel 600 is the middle of the right half, which spans 400 to 800. An orthographic ray runs
    // along the camera's forward.
    const Ray ray = cam->ScreenPointToRay({600, 300, 0});
    ExpectNear(ray.direction, Vector3::forward());
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Untagged");
    Camera* main = MakeCamera();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is the one still listed: a disabled camera leaves the list, and a
    // missing tag only keeps a camera from being main.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
