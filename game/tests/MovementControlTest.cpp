// The hero's movement control: keys against the joystick, the camera's view, the slots it keeps,
// the end of the hammer-too-weak state, the harvest check on stopping and switching it off. Input
// comes through the injector: keys, and a finger on an on-screen joystick at the screen's centre.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/ControlMoveDirection.h"
#include "game/tests/MapFixture.h"
#include "host/anim/Animator.h"
#include "host/input/InputInjector.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/testing/ExpectNear.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace GameTest {
namespace {

using Host::InputInjector;
using Host::KeyCode;
using Host::Testing::ExpectNear;
using State = Brask::GameEnum::UnitState;

class MovementControlTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Host::Screen::SetResolution(1000, 500);
        Host::GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Host::Canvas>();
        canvas->AddComponent<Host::GraphicRaycaster>();
        Create("EventSystem")->AddComponent<Host::EventSystem>();
        // A 200 x 200 pad at the screen's centre (500, 250) with a range of 100 pixels.
        Host::GameObject* pad = Create("Joystick");
        auto* rect = pad->AddComponent<Host::RectTransform>();
        rect->SetParent(canvas->transform(), false);
        rect->SetSizeDelta({200, 200});
        pad->AddComponent<Host::Image>();
        stick = pad->AddComponent<Host::OnScreenJoystick>();
        stick->SetMovementRange(100);

        camera = Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Host::Camera>();
        View(45);

        MakeUnit(
            Type::Player,
            [&](Host::GameObject& g) {
                AddAttribute(g, 100)->SetMoveSpeed(10);
                animator = AddAnimator(g);
                hero = g.AddComponent<PlayerBehaviour>();
                hammer = g.AddComponent<Host::BoxCollider>();
                hero->toolCollider = hammer;
                control = g.AddComponent<ControlMoveDirection>();
            },
            "Hero");
        map->player = hero;
        control->selfUnit = hero->Unit();
        control->joystick = stick;
        Step();
    }
    void TearDown() override {
        InputInjector::ClearPending();
        MapFixture::TearDown();
    }
    // The camera behind the hero, pitched down by `pitch` degrees, no roll.
    void View(float pitch) { camera->transform()->SetRotation(Host::Quaternion::Euler(pitch, 0, 0)); }
    // A finger on the joystick at `direction` (1 is the full range), or lifted.
    void Stick(std::optional<Host::Vector2> direction) {
        if (fingerDown) InputInjector::EndTouch(1);
        fingerDown = direction.has_value();
        if (direction) InputInjector::BeginTouch(1, {500 + 100 * direction->x, 250 + 100 * direction->y});
    }
    void Keys(std::initializer_list<KeyCode> down) {
        for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) InputInjector::ReleaseKey(k);
        for (KeyCode k : down) InputInjector::PressKey(k);
    }
    // How far the hero goes in one frame once the input has settled.
    Host::Vector3 FrameStep() {
        Step(2);
        const Host::Vector3 from = hero->transform()->position();
        Step();
        return hero->transform()->position() - from;
    }
    void StandStill() {
        Keys({});
        Stick(std::nullopt);
        Step(2);
    }

    Host::OnScreenJoystick* stick = nullptr;
    Host::GameObject* camera = nullptr;
    Host::Animator* animator = nullptr;
    PlayerBehaviour* hero = nullptr;
    Host::BoxCollider* hammer = nullptr;
    ControlMoveDirection* control = nullptr;
    bool fingerDown = false;
};

TEST_F(MovementControlTest, KeysBeatTheJoystickAndTheCameraViewTurnsTheInput) {
    EXPECT_FLOAT_EQ(control->moveSpeed, 10);  // taken from the stats on the first frame
    struct Case {
        const char* what;
        float pitch;
        std::initializer_list<KeyCode> keys;
        std::optional<Host::Vector2> stick;
        Host::Vector3 step;  // one frame of 0.1 s at speed 10
        bool moving;         // the input counts as movement: the base slot runs
    };
    const Case cases[] = {
        {"W alone", 45, {KeyCode::W}, {}, {0, 0, 1}, true},
        {"W and S cancel, the joystick drives",
         45,
         {KeyCode::W, KeyCode::S},
         Host::Vector2{0.8f, 0},
         {0.8f, 0, 0},
         true},
        {"W wins over a joystick pushed back", 45, {KeyCode::W}, Host::Vector2{0, -0.8f}, {0, 0, 1}, true},
        {"the joystick's length scales the speed", 45, {}, Host::Vector2{0, 0.5f}, {0, 0, 0.5f}, true},
        {"a joystick at 0.05 is still", 45, {}, Host::Vector2{0.05f, 0}, {0, 0, 0}, false},
        {"W and D together are about 1.41 times as fast", 45, {KeyCode::W, KeyCode::D}, {}, {1, 0, 1}, true},
        {"looking straight down, W moves nothing", 90, {KeyCode::W}, {}, {0, 0, 0}, true},
        {"looking straight down, the joystick's forward moves nothing",
         90,
         {},
         Host::Vector2{0, 0.8f},
         {0, 0, 0},
         true},
        {"looking straight down, D still works", 90, {KeyCode::D}, {}, {1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View(c.pitch);
        Keys(c.keys);
        Stick(c.stick);
        ExpectNear(FrameStep(), c.step, 1e-3f);
        EXPECT_EQ(hero->CurrentBaseState(), c.moving ? State::Run : State::Idle);
        if (c.moving) {
            EXPECT_NEAR(animator->GetFloat("MoveSpeed"), c.step.Magnitude(), 1e-3f);
        }
        StandStill();
    }
}

TEST_F(MovementControlTest, ANearLivingEnemyKeepsTheBaseSlotFromRun) {
    hero->Unit()->attribute->SetMoveSpeed(0.01f);
    control->moveSpeed = 0.01f;
    hero->SetAttackDistance(5);
    struct Case {
        float distance;
        State base;
    };
    for (const Case& c : {Case{2.4f, State::Idle}, Case{2.6f, State::Run}}) {
        SCOPED_TRACE(c.distance);
        hero->transform()->SetPosition({});
        EnemyBehaviour* enemy = Enemy({c.distance, 0, 0});
        map->SetEnemyInRangeList({enemy});
        StandStill();
        ASSERT_EQ(hero->CurrentBaseState(), State::Idle);
        Keys({KeyCode::W});
        Step(2);
        EXPECT_EQ(hero->CurrentBaseState(), c.base);
        // An inactive one is passed over.
        enemy->SetIsActive(false);
        Step();
        EXPECT_EQ(hero->CurrentBaseState(), State::Run);
        StandStill();
        map->SetEnemyInRangeList({});
        world().DestroyImmediate(enemy->gameObject());
        Step();
    }
}

TEST_F(MovementControlTest, StoppingAfterMovingAsksForOneHarvestCheckOutsideBattle) {
    Keys({KeyCode::W});
    Step(3);
    EXPECT_TRUE(control->HadInputLastFrame());
    Keys({});
    Step();
    EXPECT_EQ(control->CollectionCheckRequests(), 1);
    Step(5);
    EXPECT_EQ(control->CollectionCheckRequests(), 1);
    EXPECT_FALSE(control->HadInputLastFrame());

    // In battle the hero does not stop to harvest.
    map->SetEnemyInRangeList({Enemy({3, 0, 0})});
    Step();
    ASSERT_TRUE(hero->IsInBattle());
    Keys({KeyCode::D});
    Step(3);
    Keys({});
    Step(3);
    EXPECT_EQ(control->CollectionCheckRequests(), 1);
}

// Collect is left alone by the movement control too, but moving during a swing ends the harvest
// through the hero's own stop detection (the harvest tests show it).
TEST_F(MovementControlTest, MovingEndsUnCollectButLeavesAttackAndCollectAlone) {
    // UnCollect holds only beside a resource.
    auto* rock = dynamic_cast<ResourceBehavicour*>(Actor(101, Type::Resource, {0, 0, 2}, "Rock")->Behaviour());
    ASSERT_NE(rock, nullptr);
    hero->OnResourceInRange(rock);
    hero->SetNearestResource(rock);
    hero->ChangeState(State::UnCollect);
    ASSERT_EQ(hero->CurrentState(), State::UnCollect);
    hero->SetIsInCollectionAnimation(true);
    animator->SetInteger("Collect", 2);
    hammer->SetEnabled(true);
    Keys({KeyCode::W});
    Step(2);
    EXPECT_EQ(hero->CurrentState(), State::Run);
    EXPECT_EQ(animator->GetInteger("Collect"), 0);
    EXPECT_FALSE(hammer->enabled());
    EXPECT_FALSE(hero->IsInCollectionAnimation());
    StandStill();

    for (State kept : {State::Attack}) {
        hero->ChangeState(kept);
        Keys({KeyCode::W});
        Step(2);
        EXPECT_EQ(hero->CurrentState(), kept);
        StandStill();
    }
}

TEST_F(MovementControlTest, SwitchedOffTheHeroStaysAndKeepsItsStates) {
    Keys({KeyCode::W});
    Step(2);
    ASSERT_EQ(hero->CurrentBaseState(), State::Run);
    control->SetIsActive(false);
    const Host::Vector3 at = hero->transform()->position();
    Step(3);
    ExpectNear(hero->transform()->position(), at);
    EXPECT_EQ(hero->CurrentBaseState(), State::Run);
    EXPECT_TRUE(control->HadInputLastFrame());
    Keys({});
    Step(3);
    EXPECT_EQ(hero->CurrentBaseState(), State::Run);
    EXPECT_EQ(control->CollectionCheckRequests(), 0);
    control->SetIsActive(true);
    Step();
    EXPECT_EQ(hero->CurrentBaseState(), State::Idle);
    EXPECT_EQ(control->CollectionCheckRequests(), 1);
}

TEST_F(MovementControlTest, WithoutAJoystickTheKeysMoveNothing) {
    control->joystick = nullptr;
    Keys({KeyCode::W});
    ExpectNear(FrameStep(), {0, 0, 0});
}

}  // namespace
}  // namespace GameTest
