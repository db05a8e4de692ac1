// The packaged game scene in its window on a virtual display, played as a person plays it: the
// test's mouse and keyboard reach the game only as SDL events pushed into the window's queue. The
// talk's tap area is clicked through, the joystick dragged walks the hero (the view's drag rig
// staying on him), the right button's two fingers drag the view off him and let go it springs back,
// and text typed into an input field on the game's canvas is held by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Camera/CameraFollowWithDrag.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/DialogueSystem.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/tests/GameSceneFixture.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/testing/WindowEvents.h"
#include "host/ui/Image.h"
#include "host/ui/InputField.h"
#include "host/ui/OnScreenJoystick.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/window/ScreenPresenter.h"
#include "host/window/Window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kFrame = 1.0f / 30;

struct Point {
    int x, y;  // window coordinates, from the top left
};

float Flat(Host::Vector3 a, Host::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class GameWindowPlayTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ::setenv("LP_NUM_THREADS", "0", 0);
        ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        std::string error;
        auto window = Host::Window::Open(engine(), "play", kWidth, kHeight, error);
        ASSERT_NE(window, nullptr) << error;
        presenter_ = Host::ScreenPresenter::InWindow(engine(), std::move(window), error);
        ASSERT_NE(presenter_, nullptr) << error;
        events_ = std::make_unique<Host::Testing::WindowEvents>(presenter_->window()->id());
    }
    void TearDown() override {
        events_.reset();
        presenter_.reset();
        GameSceneFixture::TearDown();
    }
    void Button(Uint32 type, Point at, Uint8 button) { events_->Mouse(type, at.x, at.y, button); }
    void Motion(Point at) { events_->Mouse(SDL_MOUSEMOTION, at.x, at.y); }
    void Key(Uint32 type, SDL_Keycode sym) { events_->Key(type, sym); }
    void Type(const char* text) { events_->Type(text); }
    // A press, a frame, a release, a frame.
    void Click(Point at) {
        Motion(at);
        Button(SDL_MOUSEBUTTONDOWN, at, SDL_BUTTON_LEFT);
        Step(1, kFrame);
        Button(SDL_MOUSEBUTTONUP, at, SDL_BUTTON_LEFT);
        Step(1, kFrame);
    }
    // The window point at the centre of a rectangle of the overlay canvas.
    static Point WindowCentre(const Host::Transform* transform) {
        const auto* rect = dynamic_cast<const Host::RectTransform*>(transform);
        if (!rect) return {-1, -1};
        const auto corners = rect->GetWorldCorners();
        const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
        return {static_cast<int>(x), kHeight - 1 - static_cast<int>(y)};
    }

private:
    std::unique_ptr<Host::ScreenPresenter> presenter_;
    std::unique_ptr<Host::Testing::WindowEvents> events_;
};

TEST_F(GameWindowPlayTest, AMouseAndKeyboardTapTheTalkWalkTheHeroDragTheViewAndTypeIntoAField) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(30));
    ASSERT_TRUE(UIManager::I() && UIManager::I()->IsViewOpen("Dialogue")) << "the opening talk";

    // The talk's tap area, clicked: each click moves the talk on, and it closes.
    Host::GameObject* talk = UIManager::I()->GetOpenView("Dialogue");
    ASSERT_NE(talk, nullptr);
    const Host::Ref<DialogueSystem> talker(talk->GetComponentInChildren<DialogueSystem>());
    ASSERT_TRUE(talker);
    const Host::Transform* touch = talk->transform()->Find("Touch");
    ASSERT_NE(touch, nullptr);
    const Point tap = WindowCentre(touch);
    ASSERT_GE(tap.x, 0);
    std::vector<int> pieces{talker->CurrentPieceIndex()};
    for (int i = 0; i < 20 && UIManager::I()->IsViewOpen("Dialogue"); ++i) {
        Click(tap);
        Step(15, kFrame);
        if (talker) pieces.push_back(talker->CurrentPieceIndex());
    }
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Dialogue")) << "the clicks tapped the talk through";
    EXPECT_GT(pieces.size(), 1u);
    // The tutorial follows over a mask that holds every touch; its button, clicked, puts it away.
    for (int i = 0; i < 300 && !UIManager::I()->IsViewOpen("Tutorial"); ++i) Step(1, kFrame);
    Host::GameObject* tutorial = UIManager::I()->GetOpenView("Tutorial");
    ASSERT_NE(tutorial, nullptr) << "the opening goes on to the tutorial";
    Click(WindowCentre(tutorial->transform()->Find("Touch")));
    Step(5, kFrame);
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Tutorial")) << "the tutorial's button took the click";

    // The joystick dragged up and right: the hero walks off; one finger leaves the view's rig on him.
    PlayerBehaviour* hero = MapManager::I() ? MapManager::I()->player.Get() : nullptr;
    ASSERT_NE(hero, nullptr);
    std::vector<CameraFollowWithDrag*> rigs = world().FindObjectsOfType<CameraFollowWithDrag>();
    ASSERT_EQ(rigs.size(), 1u);
    CameraFollowWithDrag* rig = rigs[0];
    auto* stick = world().FindObjectsOfType<Host::OnScreenJoystick>().at(0);
    const Point centre = WindowCentre(stick->transform());
    const Host::Vector3 start = hero->transform()->position();
    Motion(centre);
    Button(SDL_MOUSEBUTTONDOWN, centre, SDL_BUTTON_LEFT);
    Step(1, kFrame);
    bool held = false;
    for (int i = 1; i <= 30; ++i) {
        Motion({centre.x + std::min(i, 6) * 10, centre.y - std::min(i, 6) * 10});
        Step(1, kFrame);
        held = held || stick->isHeld();
        EXPECT_EQ(rig->DragOffset().Magnitude(), 0.0f) << "one finger is the joystick's only";
    }
    EXPECT_TRUE(held) << "the press at " << centre.x << ", " << centre.y << " took the joystick";
    Button(SDL_MOUSEBUTTONUP, {centre.x + 60, centre.y - 60}, SDL_BUTTON_LEFT);
    Step(10, kFrame);
    const Host::Vector3 walked = hero->transform()->position();
    EXPECT_GT(Flat(walked, start), 1.0f) << "the hero walked off";
    EXPECT_GT(walked.z, start.z) << "up the screen is away from the camera";
    EXPECT_LT(Flat(rig->transform()->position(), walked), 0.01f) << "the rig stays on the hero";

    // The right button is two fingers: dragged to the left, the view follows the drag off the hero.
    const Host::Vector3 seen = Host::Camera::main()->transform()->position() - walked;
    const Point from{kWidth / 2, kHeight / 6};
    Motion(from);
    Button(SDL_MOUSEBUTTONDOWN, from, SDL_BUTTON_RIGHT);
    Step(1, kFrame);
    for (int i = 1; i <= 10; ++i) {
        Motion({from.x - 15 * i, from.y});
        Step(1, kFrame);
    }
    EXPECT_TRUE(rig->IsDragging());
    EXPECT_NEAR(rig->DragOffset().x, 1.5f, 0.01f) << "150 pixels to the left move the view 1.5 units right";
    const Host::Vector3 after = Host::Camera::main()->transform()->position() - hero->transform()->position();
    EXPECT_NEAR(after.x - seen.x, 1.5f, 0.05f) << "the camera went with the rig";
    EXPECT_LT(Flat(hero->transform()->position(), walked), 0.01f) << "two fingers do not walk the hero";
    Button(SDL_MOUSEBUTTONUP, {from.x - 150, from.y}, SDL_BUTTON_RIGHT);
    // Let go, it springs back onto the hero: a tenth of the shift a frame, within three seconds.
    Step(90, kFrame);
    EXPECT_EQ(rig->DragOffset().Magnitude(), 0.0f);
    const Host::Vector3 back = Host::Camera::main()->transform()->position() - hero->transform()->position();
    EXPECT_LT(Flat(back, seen), 0.05f) << "the view is on the hero again";

    // An input field on the game's canvas: clicked, it takes what is typed; backspace takes one off.
    Host::GameObject* box = Create("Field");
    auto* boxRect = box->AddComponent<Host::RectTransform>();
    boxRect->SetParent(UIManager::I()->Canvas()->transform(), false);
    boxRect->SetSizeDelta({600, 120});
    box->AddComponent<Host::Image>();
    auto* field = box->AddComponent<Host::InputField>();
    Host::GameObject* labelObject = Create("Label");
    auto* labelRect = labelObject->AddComponent<Host::RectTransform>();
    labelRect->SetParent(boxRect, false);
    labelRect->SetSizeDelta({560, 100});
    auto* label = labelObject->AddComponent<Host::Text>();
    field->SetTextComponent(label);
    Step(1, kFrame);
    Click(WindowCentre(box->transform()));
    ASSERT_TRUE(field->isFocused());
    Type("Brask ");
    Type("\xE5\x8B\x87\xE8\x80\x85!");
    Step(1, kFrame);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYUP, SDLK_BACKSPACE);
    Step(1, kFrame);
    EXPECT_EQ(field->text(), "Brask \xE5\x8B\x87\xE8\x80\x85");
    EXPECT_EQ(label->text(), field->text());
    EXPECT_LT(Flat(hero->transform()->position(), walked), 0.01f) << "typing does not walk the hero";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

}  // namespace
