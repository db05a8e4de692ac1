// Visibility culling: the view test (box and position), the occluders, the check interval and
// renderers destroyed since the first frame.
#include <gtest/gtest.h>

#include "game/Script/Game/Camera/VisibilityController.h"
#include "game/tests/CameraFixture.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Renderer.h"
#include "host/render/Screen.h"

namespace GameTest {
namespace {

// Culled shifts this number into a mask, 1 << 8 = 256, so an object with the default mask is
// occluded by the walls made here.
constexpr int kWallLayer = 8;

class VisibilityTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // The fixed size gives the view a 2:1 aspect, so what counts as in view does not rest on
        // the host's default resolution.
        Host::Screen::SetResolution(1000, 500);
        Host::GameObject* g = Create("Main Camera");
        g->SetTag("MainCamera");
        g->AddComponent<Host::Camera>();  // at the origin, looking along +z
    }
    // A culled object at `at` whose renderer spans `size` around it.
    VisibilityController* Culled(Host::Vector3 at, float size = 1, int occlusion = 1 << kWallLayer) {
        Host::GameObject* g = Create("Culled");
        g->transform()->SetPosition(at);
        g->AddComponent<Host::MeshRenderer>()->SetLocalBounds({{}, {size, size, size}});
        auto* culled = g->AddComponent<VisibilityController>();
        culled->occlusionLayers = occlusion;
        return culled;
    }
    Host::BoxCollider* Wall(Host::Vector3 at, Host::GameObject* parent = nullptr) {
        Host::GameObject* g = parent ? CreateChild("Wall", parent) : Create("Wall");
        g->transform()->SetPosition(at);
        g->SetLayer(kWallLayer);
        auto* box = g->AddComponent<Host::BoxCollider>();
        box->SetSize({4, 4, 0.5f});
        return box;
    }
    static bool Drawn(VisibilityController* c) { return c->GetComponent<Host::Renderer>()->enabled(); }
};

TEST_F(VisibilityTest, AnObjectIsShownOnlyWhenItsBoxAndItsPositionAreInView) {
    struct Case {
        const char* what;
        Host::Vector3 at;
        float size;
        bool shown;
    };
    // In the last case the box, centred at x 40 with size 100, reaches past x = 0 straight ahead
    // of the camera. Its box would pass, but its position is out of view, so the object stays
    // hidden.
    const Case cases[] = {
        {"in front", {0, 0, 10}, 1, true},
        {"behind the camera", {0, 0, -10}, 1, false},
        {"off to the side", {40, 0, 10}, 1, false},
        {"off to the side with a box reaching into the view", {40, 0, 10}, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisibilityController* culled = Culled(c.at, c.size);
        // One frame has to be enough: a new object gets its first check at once, not after a full
        // interval.
        Step();
        EXPECT_EQ(Drawn(culled), c.shown);
        EXPECT_EQ(culled->IsVisible(), c.shown);
        world().DestroyImmediate(culled->gameObject());
    }
}

TEST_F(VisibilityTest, AnOccluderOnAListedLayerHidesTheObjectButItsOwnCollidersDoNot) {
    VisibilityController* unlisted = Culled({0, 0, 10}, 1, 0);
    VisibilityController* listed = Culled({0.5f, 0, 10}, 1);
    // The object's own child stands between it and the camera.
    Wall({0.5f, 0, 9}, listed->gameObject());
    Step();
    EXPECT_TRUE(Drawn(listed));
    // The wall spans x -2 to 2 at z 5, and the line from the camera to the object at (0.5, 0, 10)
    // crosses it at x 0.25.
    Host::BoxCollider* wall = Wall({0, 0, 5});
    // A quarter second is longer than the 0.2 s check interval, so at least one new check has run.
    StepSeconds(0.25f);
    EXPECT_FALSE(Drawn(listed));
    EXPECT_TRUE(Drawn(unlisted));  // no occlusion layers: nothing occludes
    world().DestroyImmediate(wall->gameObject());
    StepSeconds(0.25f);
    EXPECT_TRUE(Drawn(listed));
}

TEST_F(VisibilityTest, AChangeIsAppliedWithinOneIntervalAndDestroyedRenderersAreSkipped) {
    VisibilityController* culled = Culled({0, 0, 10});
    Host::GameObject* part = CreateChild("Part", culled->gameObject());
    part->AddComponent<Host::MeshRenderer>();
    Host::GameObject* gone = CreateChild("Gone", culled->gameObject());
    gone->AddComponent<Host::MeshRenderer>();
    Step(5);
    // The renderer goes away after five frames, so the coming switch has to pass over it and still
    // reach the one on Part.
    world().DestroyImmediate(gone);
    culled->transform()->SetPosition({0, 0, -10});
    int frames = 0;
    // The cap ends the loop if the object is never hidden, and the checks below then fail.
    while (Drawn(culled) && frames < 64) {
        Step();
        ++frames;
    }
    // A change is seen on a frame boundary, so one frame is allowed on top of the 0.2 s interval.
    EXPECT_LE(frames * kCameraFrame, 0.2f + kCameraFrame);
    EXPECT_FALSE(Drawn(culled));
    EXPECT_FALSE(part->GetComponent<Host::Renderer>()->enabled());
}

}  // namespace
}  // namespace GameTest
