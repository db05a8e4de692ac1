/*
 * Runs whole frames through the fixture and checks where the real camera ends up. SetUp builds a
 * main camera with a brain, a target and one virtual camera following it; the tests then set
 * offsets, axes or impulses on that camera and call Step with a chosen frame length. The shake
 * tests first take a rest position and compare later frames with it, so that only the impulse
 * offset is measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/CameraBrain.h"
#include "host/render/ImpulseSource.h"
#include "host/render/NoiseSettings.h"
#include "host/render/VirtualCamera.h"
#include "host/testing/ExpectNear.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

using Testing::ExpectNear;

// Moves its object late in the frame, as a character controller might.
class LateMover : public Behaviour {
protected:
    // One unit along world x per frame, so the target's x equals the number of frames stepped.
    void LateUpdate() override { transform()->Translate({1, 0, 0}, Space::World); }
};

class CameraRigTest : public Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        GameObject* camGo = Create("Main Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<Camera>();
        brain = camGo->AddComponent<CameraBrain>();
        target = Create("Hero")->transform();
        follow = MakeVirtual("Follow", 10);
    }
    // Follows the shared target, which SetUp must have created before this is called.
    VirtualCamera* MakeVirtual(const char* name, int priority) {
        auto* v = Create(name)->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        v->SetFollow(target);
        return v;
    }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
    VirtualCamera* follow = nullptr;
};

// Covers the order within a frame, the lens being carried over, and the change of live camera in
// both directions.
TEST_F(CameraRigTest, MainCameraFollowsTheLiveVirtualCameraAfterTheFramesUpdates) {
    follow->SetFollowOffset({0, 2, -5});
    follow->SetLookAt(target);
    follow->SetTrackedObjectOffset({0, 2, 0});
    follow->lens().fieldOfView = 40.0f;
    target->gameObject()->AddComponent<LateMover>();
    Step();
    ASSERT_EQ(Camera::main(), camera);
    EXPECT_EQ(brain->activeVirtualCamera(), follow);
    // The hero moved in this frame's LateUpdate and the camera is already behind it.
    ExpectNear(target->position(), {1, 0, 0});
    ExpectNear(camera->transform()->position(), {1, 2, -5});
    // The aim point is (1, 2, 0), the target raised by the tracked offset. Seen from (1, 2, -5) it
    // lies straight ahead, so the view is level although the camera stands 2 above the target.
    ExpectNear(camera->transform()->forward(), {0, 0, 1});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
    Step(2);
    ExpectNear(camera->transform()->position(), {3, 2, -5});

    VirtualCamera* overview = MakeVirtual("Overview", 20);
    overview->SetFollowOffset({0, 30, 0});
    overview->lens().orthographic = true;
    overview->lens().orthographicSize = 12.0f;
    // The fourth frame: the target is at x = 4, and priority 20 beats 10 at once, without a blend.
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), overview);
    ExpectNear(camera->transform()->position(), {4, 30, 0});
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 12.0f);
    // With the higher camera disabled the first one is live again, and its lens replaces the
    // orthographic one.
    overview->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), follow);
    EXPECT_FALSE(camera->orthographic());
}

TEST_F(CameraRigTest, OrbitalInputTurnsTheFollowOffsetAboutUp) {
    follow->SetFollowOffset({0, 0, -10});
    follow->xAxis().maxSpeed = 90.0f;
    follow->xAxis().inputAxisValue = 1.0f;
    Step(2, 0.25f);  // 45 degrees
    EXPECT_FLOAT_EQ(follow->xAxis().value, 45.0f);
    // Turning (0, 0, -10) by 45 degrees about up splits it evenly between -x and -z, about 7.07
    // each.
    const float d = 10.0f * std::sqrt(0.5f);
    ExpectNear(camera->transform()->position(), {-d, 0, -d});
    // Without input the angle holds; it does not drift back to zero.
    follow->xAxis().inputAxisValue = 0.0f;
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(follow->xAxis().value, 45.0f);
}

TEST_F(CameraRigTest, ShakeDecaysToRest) {
    follow->SetFollowOffset({0, 0, -10});
    follow->gameObject()->AddComponent<ImpulseListener>();
    auto* source = Create("Impulse")->AddComponent<ImpulseSource>();
    source->definition().duration = 1.0f;
    Step();
    const Vector3 rest = camera->transform()->position();

    source->GenerateImpulseWithVelocity({2, 0, 0});
    EXPECT_EQ(source->lastVelocity(), Vector3(2, 0, 0));
    // The strength falls in a straight line over the 1 second duration: 2 * (1 - 0.25) = 1.5 after
    // the first step. The last entry lies past the end and must stay at rest.
    const float expected[] = {1.5f, 1.0f, 0.5f, 0.0f, 0.0f};
    for (float x : expected) {
        Step(1, 0.25f);
        ExpectNear(camera->transform()->position() - rest, {x, 0, 0});
    }

    // A dissipating impulse half its reach away is felt at half strength; other channels not at all.
    source->definition().type = ImpulseType::Dissipating;
    // At 10 of 20 units the velocity of 4 counts as 2, and a quarter of the duration later as 1.5.
    source->definition().dissipationDistance = 20.0f;
    source->transform()->SetPosition(rest + Vector3(10, 0, 0));
    source->GenerateImpulseWithVelocity({0, 4, 0});
    // Changed after the first impulse was sent, which must still be felt. Were channel 2 heard,
    // its velocity of 40 would swamp the expected 1.5.
    source->definition().channel = 2;
    source->GenerateImpulseWithVelocity({0, 40, 0});
    Step(1, 0.25f);
    ExpectNear(camera->transform()->position() - rest, {0, 1.5f, 0});
}

TEST_F(CameraRigTest, ShapedEnvelopeRisesThenDecaysAlongItsKeys) {
    follow->SetFollowOffset({0, 0, -10});
    follow->gameObject()->AddComponent<ImpulseListener>();
    auto* source = Create("Impulse")->AddComponent<ImpulseSource>();
    ImpulseDefinition& d = source->definition();
    d.duration = 1.0f;
    d.attackShape = {{0, 0}, {0.5f, 1}};
    d.sustainTime = 0.25f;
    // The decay's keys run over the time left after attack and sustain, 1 - 0.5 - 0.25 = 0.25
    // seconds. The middle key at 0.5 is therefore reached 0.125 seconds into the decay, where 4 *
    // 0.2 = 0.8 is expected.
    d.decayShape = {{0, 1}, {0.5f, 0.2f}, {1, 0}};
    Step();
    const Vector3 rest = camera->transform()->position();
    source->GenerateImpulseWithVelocity({4, 0, 0});
    // 0.25 s: half way up; 0.5 s: full; 0.75 s: the end of the sustain; 0.875 s: half the decay.
    const float expected[] = {2.0f, 4.0f, 4.0f, 0.8f, 0.0f};
    for (float x : expected) {
        // The shorter step lands exactly on the middle key of the decay; the next one goes beyond
        // the end.
        Step(1, x == 0.8f ? 0.125f : 0.25f);
        ExpectNear(camera->transform()->position() - rest, {x, 0, 0});
    }
}

TEST_F(CameraRigTest, NoiseProfilesAreListedInLoadOrderWhileTheyLive) {
    auto first = std::make_shared<NoiseSettings>();
    first->SetName("Handheld_mild");
    auto second = std::make_shared<NoiseSettings>();
    // Sorts before the first name, so a list ordered by name would fail the check below.
    second->SetName("6D Shake");
    EXPECT_EQ(NoiseSettings::Loaded(), (std::vector<NoiseSettings*>{first.get(), second.get()}));
    // Destroying takes the profile off the list although `first` still owns the object; the second
    // leaves it by losing its last owner.
    world().DestroyImmediate(first.get());
    EXPECT_EQ(NoiseSettings::Loaded(), std::vector<NoiseSettings*>{second.get()});
    second.reset();
    EXPECT_TRUE(NoiseSettings::Loaded().empty());
}

}  // namespace
