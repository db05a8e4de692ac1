// The window on a virtual display: its size, the mouse and keyboard events SDL delivers reaching
// the input as fingers, keys and typing, a resize turning the screen, a close quitting, and the
// screenshot of the last frame (also offscreen).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/gpu/OffscreenContext.h"
#include "host/input/Input.h"
#include "host/loop/Application.h"
#include "host/render/Camera.h"
#include "host/render/ImageFormats.h"
#include "host/render/Screen.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/TempFolder.h"
#include "host/testing/UiFixture.h"
#include "host/testing/WindowEvents.h"
#include "host/ui/InputField.h"
#include "host/ui/Text.h"
#include "host/window/ScreenPresenter.h"
#include "host/window/Window.h"

namespace {

using namespace Host;

// Twice as wide as high, so that a mix-up of the two axes shows in the expected positions.
constexpr int kWidth = 1000;
constexpr int kHeight = 500;

// What a game script reads of the fingers, the mouse and a few keys in each frame's Update.
class Probe : public Behaviour {
public:
    // A copy of the touch's values, so that earlier frames stay readable after the input has moved
    // on.
    struct Finger {
        int id;
        TouchPhase phase;
        Vector2 position;
    };
    // One entry per Update in each of these lists, so back() is the latest frame and the same
    // index means the same frame in all of them.
    std::vector<std::vector<Finger>> fingers;
    std::vector<bool> mouseDown, mouseUp;
    std::vector<std::string> keys;

protected:
    void Update() override {
        std::vector<Finger> now;
        for (const Touch& t : Input::touches()) now.push_back({t.fingerId, t.phase, t.position});
        // Pushed even when no finger is down, so an empty entry means a frame without touches.
        fingers.push_back(now);
        mouseDown.push_back(Input::GetMouseButtonDown(0));
        mouseUp.push_back(Input::GetMouseButtonUp(0));
        std::string held;
        // The order of this list, not the order of pressing, sets the order of the letters: S and
        // W held together always read "WS".
        for (auto [key, name] : {std::pair{KeyCode::W, 'W'},
                                 {KeyCode::A, 'A'},
                                 {KeyCode::S, 'S'},
                                 {KeyCode::D, 'D'},
                                 {KeyCode::Space, '_'},
                                 {KeyCode::Escape, 'E'},
                                 {KeyCode::LeftArrow, '<'}})
            if (Input::GetKey(key)) held += name;
        keys.push_back(held);
    }
};

// Opens a real window for each test, hands it to a presenter and adds a Probe to the scene. Tests
// queue SDL events through the helpers below, call Step to run a frame, and then read what the
// Probe noted.
class WindowTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::string error;
        auto window = Window::Open(engine(), "test", kWidth, kHeight, error);
        ASSERT_NE(window, nullptr) << error;
        // The presenter takes over the window, so from here on it is reached through
        // presenter->window().
        presenter = ScreenPresenter::InWindow(engine(), std::move(window), error);
        ASSERT_NE(presenter, nullptr) << error;
        probe = Create("Probe")->AddComponent<Probe>();
        // Needs the window's id, so it comes after the presenter.
        events = std::make_unique<Testing::WindowEvents>(presenter->window()->id());
    }
    void TearDown() override {
        // The presenter and its window were made with the fixture's engine, so they go before
        // UiFixture::TearDown. This also runs when an ASSERT stopped SetUp halfway, and resetting
        // an empty pointer does nothing.
        events.reset();
        presenter.reset();
        UiFixture::TearDown();
    }
    Window& window() { return *presenter->window(); }

    static void Push(SDL_Event e) { Testing::WindowEvents::Push(e); }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) { events->Mouse(type, x, y, button); }
    void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) { events->Key(type, sym, repeat); }
    void Type(const char* text) { events->Type(text); }
    void WindowEvent(Uint8 what) { events->WindowEvent(what); }
    // The fingers of the last frame.
    const std::vector<Probe::Finger>& Fingers() const { return probe->fingers.back(); }

    std::unique_ptr<ScreenPresenter> presenter;
    std::unique_ptr<Testing::WindowEvents> events;
    Probe* probe = nullptr;
};

TEST_F(WindowTest, TheWindowOpensAtTheAskedSizeAndTheScreenTakesIt) {
    EXPECT_EQ(window().width(), kWidth);
    EXPECT_EQ(window().height(), kHeight);
    // Clears the size left by the fixture's window, so that the 320x200 below can only have come
    // from the second one.
    Screen::Reset();
    std::string error;
    auto other = Window::Open(engine(), "other", 320, 200, error);
    ASSERT_NE(other, nullptr) << error;
    EXPECT_EQ(other->width(), 320);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);
    // 320x200 is wider than it is high, hence landscape.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    // 9000 is over the limit of 8192 for a side, so Open gives null and puts the reason in error.
    EXPECT_EQ(Window::Open(engine(), "huge", 9000, 200, error), nullptr);
    EXPECT_EQ(error, "a window of 9000x200 pixels cannot be opened (each side from 1 to 8192)");
}

TEST_F(WindowTest, TheLeftButtonIsOneFingerThroughItsPhases) {
    // Window positions count from the top left, the screen's from the bottom left.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Began);
    Testing::ExpectNear(Fingers()[0].position, {100, kHeight - 1 - 100});
    EXPECT_TRUE(probe->mouseDown.back()) << "the finger is also the primary button";
    Mouse(SDL_MOUSEMOTION, 150, 120);
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Moved);
    Testing::ExpectNear(Fingers()[0].position, {150, kHeight - 1 - 120});
    Testing::ExpectNear(Vector2(Input::mousePosition().x, Input::mousePosition().y), {150, kHeight - 1 - 120});
    // A frame without new events: the finger is still down but has not moved, so its phase becomes
    // Stationary.
    Step();
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Stationary);
    Mouse(SDL_MOUSEBUTTONUP, 150, 120);
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(probe->mouseUp.back());
    // Ended is reported for one frame, and in the next the touch is gone.
    Step();
    EXPECT_TRUE(Fingers().empty());

    // The wheel scrolls (up is positive, as the zoom's axis reads it).
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window().id();
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    Step();
    EXPECT_EQ(Input::mouseScrollDelta().y, 2.0f);
    EXPECT_GT(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    // A press and its release in one frame: the release waits for the next, so the press is seen.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    // Queued behind the release that has to wait, so it shows whether later events keep their
    // place.
    Key(SDL_KEYDOWN, SDLK_w);
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Began);
    EXPECT_EQ(probe->keys.back(), "") << "what came after the release waits with it";
    // No new events are pushed: BeginFrame replays the waiting release and then the W key, so both
    // show in this frame.
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(probe->keys.back(), "W");
}

// Runs the same press, drag and release for both ways of getting two fingers, then checks that
// each button lifts just the fingers it put down.
TEST_F(WindowTest, TheRightButtonOrCtrlWithTheLeftGivesASecondFingerMirroredThroughTheCentre) {
    struct Case {
        const char* how;
        bool ctrl;
        Uint8 button;
    } cases[] = {{"Ctrl and left", true, SDL_BUTTON_LEFT}, {"right", false, SDL_BUTTON_RIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.ctrl) Key(SDL_KEYDOWN, SDLK_LCTRL);
        Mouse(SDL_MOUSEBUTTONDOWN, 400, 200, c.button);
        Step();
        ASSERT_EQ(Fingers().size(), 2u);
        EXPECT_EQ(Fingers()[1].id, 1);
        EXPECT_EQ(Fingers()[1].phase, TouchPhase::Began);
        const Vector2 first{400, kHeight - 1 - 200};
        Testing::ExpectNear(Fingers()[0].position, first);
        // The first finger is at (400, 299), so the mirrored one is at (999 - 400, 499 - 299) =
        // (599, 200).
        Testing::ExpectNear(Fingers()[1].position, {kWidth - 1 - first.x, kHeight - 1 - first.y});
        // Moving away from the centre spreads the fingers: a pinch outwards.
        Mouse(SDL_MOUSEMOTION, 300, 150);
        Step();
        ASSERT_EQ(Fingers().size(), 2u);
        EXPECT_EQ(Fingers()[0].phase, TouchPhase::Moved);
        EXPECT_EQ(Fingers()[1].phase, TouchPhase::Moved);
        const float spread = Fingers()[1].position.x - Fingers()[0].position.x;
        // The fingers are now at x 300 and 699, which is 399 apart; at the press they were at 400
        // and 599, 199 apart.
        EXPECT_FLOAT_EQ(spread, (kWidth - 1 - 300.0f) - 300.0f);
        // Ctrl goes up before the button and yet both fingers end below: Ctrl counts only at the
        // moment of the press, and after that both fingers belong to the left button.
        if (c.ctrl) Key(SDL_KEYUP, SDLK_LCTRL);
        Mouse(SDL_MOUSEBUTTONUP, 300, 150, c.button);
        Step();
        ASSERT_EQ(Fingers().size(), 2u);
        EXPECT_EQ(Fingers()[0].phase, TouchPhase::Ended);
        EXPECT_EQ(Fingers()[1].phase, TouchPhase::Ended);
        Step();
        EXPECT_TRUE(Fingers().empty());
    }
    // The right button while the left holds the first finger adds the second and lifts only it.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Step();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
    Step();
    ASSERT_EQ(Fingers().size(), 2u);
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(Fingers()[1].phase, TouchPhase::Began);
    Mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT);
    // The first step reports the second finger as Ended, and the next one no longer lists it.
    Step();
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    EXPECT_EQ(Fingers()[0].id, 0);
}

// Checks the key table first, then held, repeated and released keys, and last what the loss of
// focus, minimising and restoring do to the input and to the application's state.
TEST_F(WindowTest, KeysReachTheInputAndALostFocusLetsGoOfThem) {
    EXPECT_EQ(WindowInput::KeyOf(SDLK_AC_BACK), KeyCode::Escape) << "the phone's back key";
    EXPECT_EQ(WindowInput::KeyOf(SDLK_F5), KeyCode::F5);
    EXPECT_EQ(WindowInput::KeyOf(SDLK_KP_ENTER), KeyCode::Return);
    EXPECT_EQ(WindowInput::KeyOf(SDLK_CAPSLOCK), KeyCode::None);
    for (SDL_Keycode k : {SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_SPACE, SDLK_ESCAPE, SDLK_LEFT}) Key(SDL_KEYDOWN, k);
    Step();
    // All seven keys are held, so every letter of the Probe's list appears, with '_' for space,
    // 'E' for escape and '<' for the left arrow.
    EXPECT_EQ(probe->keys.back(), "WASD_E<");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Key(SDL_KEYDOWN, SDLK_w, true);  // a repeat of a held key is no new press
    Key(SDL_KEYUP, SDLK_a);
    Step();
    EXPECT_EQ(probe->keys.back(), "WSD_E<");
    // W is still held, as the line above shows, but the repeat did not count as going down again.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    // Their releases would go to another window; the host lets go of them, and is unfocused.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Step();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_EQ(probe->keys.back(), "");
    ASSERT_EQ(Fingers().size(), 1u);
    // Canceled, not Ended: the finger was not lifted by the player, so ReleaseAll cancels the
    // touch.
    EXPECT_EQ(Fingers()[0].phase, TouchPhase::Canceled);
    EXPECT_FALSE(Application::IsFocused());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Pushed in the same frame as the regained focus to show that focus and pause are kept apart:
    // the application is focused and paused at once.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Step();
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused()) << "a minimised app is in the background";
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    Step();
    EXPECT_FALSE(Application::IsPaused());
}

TEST_F(WindowTest, TextTypedIntoAFocusedInputFieldEditsIt) {
    // Placed at the canvas's centre, 300x60 in size, so the click at the window's centre lands on
    // it.
    Image* box = MakeImage("Field", canvas->transform(), {}, {300, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* label = MakeRect("Label", box->transform(), {}, {280, 50})->gameObject()->AddComponent<Text>();
    field->SetTextComponent(label);
    field->SetText("ab");
    Type("x");
    Step();
    EXPECT_EQ(field->text(), "ab") << "typing reaches only a focused field";
    // A click at the field's centre (the canvas's) focuses it.
    Mouse(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight / 2);
    // Press and release are stepped separately; pushed together, the release would wait for the
    // second frame anyway.
    Step();
    Mouse(SDL_MOUSEBUTTONUP, kWidth / 2, kHeight / 2);
    Step();
    ASSERT_TRUE(field->isFocused());
    // A letter of two UTF-8 bytes in the middle of the typing, to show that text arrives whole and
    // in order.
    Type("c\xC3\xA9");
    Type("d");
    Step();
    // The last letter is a 'd' written as \x64, because a plain d after \xA9 would be read as one
    // more hex digit of that escape.
    EXPECT_EQ(field->text(), "abc\xC3\xA9\x64");
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held: it repeats
    Key(SDL_KEYUP, SDLK_BACKSPACE);
    Step();
    // Two deletions, one for the key going down and one for its repeat: the first takes the 'd',
    // the second takes both bytes of the accented letter. Cutting just one byte would leave broken
    // UTF-8.
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(label->text(), "abc");
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Key(SDL_KEYUP, SDLK_RETURN);
    Step();
    EXPECT_FALSE(field->isFocused()) << "return ends a single-line field's editing";
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(WindowTest, AResizeChangesTheScreenAndItsSafeArea) {
    // The safe area starts 50 pixels in from the left and is 950 wide.
    Screen::SetSafeArea(Rect(50, 0, kWidth - 50, kHeight));  // a notch on the left
    SDL_SetWindowSize(SDL_GetWindowFromID(window().id()), 400, 600);
    // The window system answers in its own time: frames run until the new size has come.
    EXPECT_TRUE(StepUntil([] { return Screen::width() == 400; })) << Screen::width();
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(window().width(), 400);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    const Rect safe = Screen::safeArea();
    // Turned to 400x600, the 50 pixels are cut from the height, 600 - 50 = 550. y stays 0 because
    // the screen counts from the bottom, so the gap is at the top.
    EXPECT_EQ((std::vector<float>{safe.x, safe.y, safe.width, safe.height}), (std::vector<float>{0, 0, 400, 550}))
        << "the notch is on the top in portrait";
    // The mouse maps onto the new size.
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    Step();
    ASSERT_EQ(Fingers().size(), 1u);
    // The window's top left corner is the screen's (0, 600 - 1 - 0). With the old height it would
    // have been 499.
    Testing::ExpectNear(Fingers()[0].position, {0, 599});
}

// Notes the quit notifications a component and plain code receive.
class QuitListener : public Behaviour {
public:
    // Points to the test's own list, which has to be set before the quit notification comes.
    std::vector<std::string>* heard = nullptr;

protected:
    void OnApplicationQuit() override { heard->push_back("OnApplicationQuit"); }
};

TEST_F(WindowTest, ClosingTheWindowQuitsWithTheQuitNotifications) {
    std::vector<std::string> heard;
    Create("Listener")->AddComponent<QuitListener>()->heard = &heard;
    Application::Quitting().Add([&] { heard.push_back("Quitting"); });
    engine().loop().AddHook(LoopPhase::Update, 0, [&] {
        // Pushed during the Update of frame 3, after that frame's events were taken, so frame 4 is
        // the one that handles it.
        if (Time::FrameCount() == 3) WindowEvent(SDL_WINDOWEVENT_CLOSE);
    });
    // The run ends by the close event, long before the 100 given here, and with the exit code 0.
    EXPECT_EQ(engine().Run(100), 0);
    EXPECT_EQ(Time::FrameCount(), 4) << "the frame that saw the close was the last";
    // One shared list, so the order is checked too: components hear of the quit before the plain
    // handlers.
    EXPECT_EQ(heard, (std::vector<std::string>{"OnApplicationQuit", "Quitting"}));
}

// Decodes a PNG file; its pixels top row first.
DecodedImage ReadPngFile(const std::string& path) {
    DecodedImage image;
    const auto bytes = ReadWholeFile(path);
    // EXPECT and not ASSERT, since ASSERT works only in functions that return void. On failure the
    // image comes back as it is, and the caller's size checks fail as well.
    EXPECT_TRUE(bytes) << path;
    if (!bytes) return image;
    std::string error;
    EXPECT_TRUE(ImageFormats::ReadPng(ToBytes(*bytes), ImageLimits{}, true, image, error)) << error;
    return image;
}

// The screenshot, in a window and offscreen: the last frame, the camera's clear colour.
TEST_F(WindowTest, TheScreenshotIsTheLastFrameInTheWindowAndOffscreen) {
    auto* camera = Create("Camera")->AddComponent<Camera>();
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    // The background colour below in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.8 * 255 = 204.
    const Color32 clear{51, 102, 204, 255};
    camera->SetBackgroundColor(Color(0.2f, 0.4f, 0.8f, 1.0f));
    Testing::TempFolder folder("window-shot");
    for (bool offscreen : {false, true}) {
        SCOPED_TRACE(offscreen ? "offscreen" : "in the window");
        const std::string path = folder.path() + (offscreen ? "/offscreen.png" : "/window.png");
        if (offscreen) {
            // The windowed presenter is destroyed before the offscreen one is made, so the engine
            // never has two at a time.
            presenter.reset();
            std::string error;
            presenter = ScreenPresenter::Offscreen(engine(), 320, 200, error);
            ASSERT_NE(presenter, nullptr) << error;
        }
        // Three frames ahead, so that two steps must leave the screenshot unwritten and the third
        // must write it.
        const std::int64_t last = Time::FrameCount64() + 3;
        presenter->TakeScreenshot(path, last);
        Step(2);
        EXPECT_FALSE(presenter->screenshotWritten());
        Step();
        ASSERT_TRUE(presenter->screenshotWritten()) << presenter->screenshotError();
        const DecodedImage image = ReadPngFile(path);
        EXPECT_EQ(image.width, offscreen ? 320 : kWidth);
        EXPECT_EQ(image.height, offscreen ? 200 : kHeight);
        // Samples the picture instead of checking each pixel: 502 of the window's 500000 and 65 of
        // the 64000 offscreen. 997 is no multiple of either width, so the samples fall in
        // different columns.
        for (int i = 0; i < static_cast<int>(image.pixels.size()); i += 997) {
            const Color32 p = image.pixels[static_cast<std::size_t>(i)];
            // A difference of 2 per channel is allowed for rounding between the float colour and
            // the stored bytes.
            ASSERT_TRUE(std::abs(p.r - clear.r) <= 2 && std::abs(p.g - clear.g) <= 2 && std::abs(p.b - clear.b) <= 2)
                << "pixel " << i << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        }
    }
    // A file that cannot be written is the error, not a screenshot.
    const std::string blocked = folder.path() + "/file";
    // A plain file stands where the next path needs a folder, so writing the screenshot beneath it
    // has to fail.
    ASSERT_TRUE(WriteFileAtomically(blocked, "x"));
    presenter->TakeScreenshot(blocked + "/shot.png", Time::FrameCount64() + 1);
    Step();
    EXPECT_FALSE(presenter->screenshotWritten());
    // rfind from position 0 tests how the message begins; the system's own reason follows and is
    // not compared.
    EXPECT_EQ(presenter->screenshotError().rfind("cannot write the screenshot " + blocked + "/shot.png: ", 0), 0u)
        << presenter->screenshotError();
}

}  // namespace
