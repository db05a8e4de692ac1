// The camera rig: the switch between virtual cameras, the main target, the pull-back, the combat
// shake with its impulse manager, and the UI camera's field of view.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/Script/Game/Camera/ImpulseManager.h"
#include "game/Script/Game/Camera/UICameraFOVSync.h"
#include "game/tests/CameraFixture.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/render/CameraRig.h"
#include "host/render/NoiseSettings.h"
#include "host/testing/ExpectNear.h"

namespace GameTest {
namespace {

using Host::Testing::ExpectNear;

class LensrigCameraTest : public CameraFixture {};

TEST_F(LensrigCameraTest, EnablingAKindLeavesExactlyOneCameraLiveAndTheSameKindChangesNothing) {
    Host::VirtualCamera* overview = Virtual("Overview", hero);
    // Entry order matters here: Preview is the second entry, so GetCamera(Kind::Preview) must
    // answer the address of virtualCameras[1]. Making the rig already raises the Game entry to
    // 100, before any EnableCamera call.
    MakeRig({{Kind::Game, game}, {Kind::Preview, preview}, {Kind::SceneView, overview}});
    ASSERT_NE(LensrigCameraController::ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(LensrigCameraController::ActiveVirtualCamera()->CameraType(), Kind::Game);
    EXPECT_EQ(LensrigCameraController::MainCamera(), mainCamera);
    EXPECT_EQ(&LensrigCameraController::GetCamera(Kind::Preview),
              &LensrigCameraController::Instance()->virtualCameras[1]);

    // Reads the three priorities afresh on each call, in the order game, preview, overview.
    auto priorities = [&] { return std::vector<int>{game->priority(), preview->priority(), overview->priority()}; };
    EXPECT_EQ(priorities(), (std::vector<int>{100, 0, 0}));
    LensrigCameraController::EnableCamera(Kind::Preview);
    EXPECT_EQ(priorities(), (std::vector<int>{0, 100, 0}));
    // EnableCamera only changes priorities; the brain is asked for its active camera after a frame
    // has run.
    Step();
    EXPECT_EQ(mainCamera->GetComponent<Host::CameraBrain>()->activeVirtualCamera(), preview);

    // The live kind again: nothing is touched, not even a priority changed from outside.
    game->SetPriority(42);
    LensrigCameraController::EnableCamera(Kind::Preview);
    EXPECT_EQ(priorities(), (std::vector<int>{42, 100, 0}));

    // A kind no entry declares is a programming error, found after the priorities went to 0.
    EXPECT_THROW(LensrigCameraController::EnableCamera(Kind::VR), std::out_of_range);
    // The failed switch is not rolled back: the 42 set from outside and Preview's 100 are both
    // gone, and no camera is left raised.
    EXPECT_EQ(priorities(), (std::vector<int>{0, 0, 0}));
    EXPECT_THROW(LensrigCameraController::GetCamera(Kind::Reflection), std::out_of_range);
}

TEST_F(LensrigCameraTest, AMainTargetIsFollowedByEveryCameraAndTheMainCameraJumpsToIt) {
    MakeRig();
    EXPECT_EQ(LensrigCameraController::MainTarget(), nullptr);
    Host::Transform* target = Create("Target")->transform();
    // Placed away from the origin before it becomes the target, so the position check below shows
    // a jump to the target and not a default place.
    target->SetPosition({7, 0, 3});
    LensrigCameraController::SetMainTarget(target);
    EXPECT_EQ(LensrigCameraController::MainTarget(), target);
    for (Host::VirtualCamera* v : {game, preview}) {
        EXPECT_EQ(v->follow(), target);
        EXPECT_EQ(v->lookAt(), target);
    }
    ExpectNear(mainCamera->transform()->position(), {7, 0, 3});
    // The brain drives the main camera from the virtual ones, so it has to be enabled once the
    // jump is done.
    EXPECT_TRUE(mainCamera->GetComponent<Host::CameraBrain>()->enabled());
}

TEST_F(LensrigCameraTest, ExpandDoublesTheOffsetInPointEightSecondsThenReturnsAfterTheWait) {
    // Set before the rig is made: this is the offset the pull-back doubles and later has to
    // restore.
    game->SetFollowOffset({0, 5, -10});
    MakeRig();
    // A negative value means the callback has not run, as a real call stores an elapsed time of 0
    // or more.
    float calledAt = -1;
    const float start = Host::Time::time();
    // The whole run takes 0.8 s out, the 1 s wait given here and 0.8 s back, 2.6 s in all. The
    // callback comes at the end of the way out, when the offset is exactly doubled.
    LensrigCameraController::Expand(1, [&] {
        calledAt = Host::Time::time() - start;
        ExpectNear(game->followOffset(), {0, 10, -20});
    });
    // Stops two frames short of 0.8 s: the offset is already growing, but the callback must not
    // have come yet.
    StepSeconds(0.8f - 2 * kCameraFrame);
    EXPECT_LT(calledAt, 0);
    EXPECT_GT(game->followOffset().y, 5);
    // Ends two frames past 0.8 s, which is why the call time is allowed 2.5 frames of slack.
    StepSeconds(4 * kCameraFrame);
    EXPECT_NEAR(calledAt, 0.8f, 2.5f * kCameraFrame);
    StepSeconds(1.65f);  // about 2.5 s: on the way back
    EXPECT_GT(game->followOffset().y, 5.01f);
    StepSeconds(0.15f);  // past 2.6 s
    ExpectNear(game->followOffset(), {0, 5, -10});
}

TEST_F(LensrigCameraTest, ShakeStrengthMapsToAHorizontalImpulseWithinItsLimits) {
    MakeRig();
    mainCamera->transform()->SetPosition({3, 8, -2});
    // The force is 3 x strength within 0.5 to 4; the impulse 1.5 x the force.
    struct Case {
        float strength, impulse;
    };
    // Traced: 0.1 gives a force of 0.3, raised to 0.5, so 0.75; 1 gives 3, so 4.5; 3 gives 9, cut
    // to 4, so 6; -1 gives -3, raised to 0.5, so 0.75.
    const Case cases[] = {{0.1f, 0.75f}, {1, 4.5f}, {3, 6}, {-1, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        // Seeding twice with one number lets the test draw the vector that Shake will draw. This
        // holds only while Shake's first draw after the seeding is insideUnitSphere.
        Host::Random::InitState(17);
        const Host::Vector3 r = Host::Random::insideUnitSphere();
        Host::Random::InitState(17);
        LensrigCameraController::Shake(0.25f, c.strength, 10);
        Host::ImpulseSource* source = ImpulseManager::Source();
        ASSERT_NE(source, nullptr);
        // The vertical part is dropped without normalising again, so a mostly vertical draw gives
        // a weaker shake.
        ExpectNear(source->lastVelocity(), {c.impulse * r.x, 0, c.impulse * r.z});
        EXPECT_EQ(source->lastVelocity().y, 0);
        // The impulse starts at the camera.
        ExpectNear(source->transform()->position(), {3, 8, -2});
    }
    // The giant's smash leaves its 3 s on the source; a shake of no duration keeps them.
    LensrigCameraController::Shake(3, 3, 10);
    LensrigCameraController::Shake(0, 1, 10);
    ASSERT_NE(Host::CameraRig::Current(), nullptr);
    // The loop's last shake had set 0.25 s, so a duration of 3 can only come from the smash.
    EXPECT_FLOAT_EQ(Host::CameraRig::Current()->impulses().back().definition.duration, 3);

    // The directional shake: flattened and normalised, not scaled or limited.
    ImpulseManager::TriggerDirectionalShake({3, 5, 4}, 20, 0);
    // (3, 5, 4) flattens to (3, 0, 4) of length 5, so the direction is (0.6, 0, 0.8) and times 20
    // gives (12, 0, 16).
    ExpectNear(ImpulseManager::Source()->lastVelocity(), {12, 0, 16});
    // A vertical direction flattens to nothing; normalising must then give zero, not a division by
    // zero.
    ImpulseManager::TriggerDirectionalShake({0, 1, 0}, 20, 0);
    ExpectNear(ImpulseManager::Source()->lastVelocity(), {0, 0, 0});
    ImpulseManager::SetImpulseShape(Host::ImpulseShape::Explosion);
    EXPECT_EQ(ImpulseManager::Source()->definition().shape, Host::ImpulseShape::Explosion);
}

TEST_F(LensrigCameraTest, AManagerMadeOnDemandConfiguresItsOwnSourceAndSurvivesSceneLoads) {
    // Both noise settings exist before the first shake, because the manager configures its source
    // when it is made. The mild one comes first, so picking "6D Shake" shows a choice by name and
    // not by order.
    auto mild = std::make_shared<Host::NoiseSettings>();
    mild->SetName("Handheld_mild");
    auto shake = std::make_shared<Host::NoiseSettings>();
    shake->SetName("6D Shake");
    // The source's channel is expected to follow this mask, 4 in both.
    Create("Listener")->AddComponent<Host::ImpulseListener>()->SetChannelMask(4);
    ImpulseManager::TriggerShake(1, 0);
    ImpulseManager* manager = ImpulseManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "ImpulseManager");
    const Host::ImpulseDefinition& d = ImpulseManager::Source()->definition();
    EXPECT_EQ(d.rawSignal, "6D Shake");
    EXPECT_EQ(d.shape, Host::ImpulseShape::Bump);
    EXPECT_FLOAT_EQ(d.duration, 0.25f);
    EXPECT_EQ(d.type, Host::ImpulseType::Uniform);
    EXPECT_EQ(d.attackShape, (std::vector<Host::Vector2>{{0, 0}, {0.05f, 1}}));
    EXPECT_EQ(d.decayShape, (std::vector<Host::Vector2>{{0, 1}, {1, 0}}));
    EXPECT_FLOAT_EQ(d.dissipationDistance, 100);
    EXPECT_FLOAT_EQ(d.propagationSpeed, -1);
    EXPECT_EQ(d.channel, 4);
    EXPECT_EQ(manager->gameObject()->scene(), world().KeptScene());

    // Once it is gone the next shake makes another.
    world().DestroyImmediate(manager->gameObject());
    // Instance() must answer null for a destroyed manager, not a dangling pointer, or the next
    // shake would not know to make a new one.
    EXPECT_EQ(ImpulseManager::Instance(), nullptr);
    ImpulseManager::TriggerShake(1, 0);
    EXPECT_NE(ImpulseManager::Instance(), nullptr);
}

TEST_F(LensrigCameraTest, AManagerPlacedInTheSceneIsTheOneAndASecondDestroysItsOwnObject) {
    Host::GameObject* placed = Create("PlacedImpulse");
    // Differs from the 0.25 s of a manager made on demand, so an overwritten setting would show.
    placed->AddComponent<Host::ImpulseSource>()->definition().duration = 0.5f;
    auto* first = placed->AddComponent<ImpulseManager>();
    EXPECT_EQ(ImpulseManager::Instance(), first);
    EXPECT_EQ(placed->scene(), world().KeptScene());

    // Held through a Ref, which turns false once the object is destroyed; a raw pointer could not
    // be tested after the step.
    Host::Ref<Host::GameObject> second(Create("SecondImpulse"));
    second->AddComponent<Host::ImpulseSource>();
    second->AddComponent<ImpulseManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(ImpulseManager::Instance(), first);
    // Its own settings stay as the scene gave them.
    ImpulseManager::TriggerShake(1, 0);
    EXPECT_FLOAT_EQ(ImpulseManager::Source()->definition().duration, 0.5f);
    EXPECT_EQ(ImpulseManager::Source()->gameObject(), placed);
}

TEST_F(LensrigCameraTest, TheUiCameraCopiesTheMainFieldOfViewAndNeedsACamera) {
    MakeRig();
    auto* sync = Create("UICamera")->AddComponent<Host::Camera>()->gameObject()->AddComponent<UICameraFOVSync>();
    sync->mainCamera = mainCamera;
    mainCamera->SetFieldOfView(33);
    Step();
    EXPECT_FLOAT_EQ(sync->GetComponent<Host::Camera>()->fieldOfView(), 33);
    // The missing camera is reported as soon as the component is added; no frame is stepped before
    // the check.
    Create("NoCamera")->AddComponent<UICameraFOVSync>();
    EXPECT_TRUE(logs().Contains("本脚本需要挂在带有Camera组件的UI Camera上！"));
}

}  // namespace
}  // namespace GameTest
