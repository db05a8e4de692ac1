/*
 * Drives the host one Step at a time and checks what game code would read on each frame. Tests
 * queue changes through InputInjector, call Step to apply them, then look either at the frame
 * recorded by InputProbe during Update or at Input directly. Direct reads after a Step still see
 * that frame's state, because transitions are cleared at the start of the next one.
 */
#include <gtest/gtest.h>

#include "host/input/Input.h"
#include "host/input/InputInjector.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

// What a game script reads about a few keys and fingers during each frame's Update.
class InputProbe : public Behaviour {
public:
    struct Frame {
        bool spaceHeld, spaceDown, spaceUp, mouseDown, mouseUp;
        int touches;
        std::vector<TouchPhase> phases;
    };
    std::vector<Frame> frames;

protected:
    // Samples the input inside Update, after FrameStart has applied the queue, so each recorded
    // frame holds what a component sees at that point.
    void Update() override {
        Frame f{Input::GetKey(KeyCode::Space),
                Input::GetKeyDown(KeyCode::Space),
                Input::GetKeyUp(KeyCode::Space),
                Input::GetMouseButtonDown(0),
                Input::GetMouseButtonUp(0),
                Input::touchCount(),
                {}};
        for (const Touch& t : Input::touches()) f.phases.push_back(t.phase);
        frames.push_back(f);
    }
};

class InputTest : public Testing::HostFixture {
protected:
    InputProbe* probe = nullptr;
    void SetUp() override {
        // The base set-up comes first because Create needs the fixture's host.
        HostFixture::SetUp();
        probe = Create("Probe")->AddComponent<InputProbe>();
    }
    // Needs at least one Step since the probe was made: back() on an empty vector is undefined.
    const InputProbe::Frame& Frame() const { return probe->frames.back(); }
};

TEST_F(InputTest, KeyAndButtonChangesAreReadOnTheirFrameOnly) {
    InputInjector::PressKey(KeyCode::Space);
    InputInjector::PressMouseButton(0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "injected input waits for the next frame";
    Step();
    EXPECT_TRUE(Frame().spaceHeld && Frame().spaceDown && Frame().mouseDown);
    Step();
    EXPECT_TRUE(Frame().spaceHeld);
    EXPECT_FALSE(Frame().spaceDown || Frame().mouseDown);
    EXPECT_TRUE(Input::GetMouseButton(0));
    InputInjector::ReleaseKey(KeyCode::Space);
    InputInjector::ReleaseMouseButton(0);
    Step();
    EXPECT_TRUE(Frame().spaceUp && Frame().mouseUp);
    EXPECT_FALSE(Frame().spaceHeld);
    Step();
    EXPECT_FALSE(Frame().spaceUp || Frame().mouseUp);
    // A tap within one frame reads as down and up together.
    InputInjector::PressKey(KeyCode::Space);
    InputInjector::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Frame().spaceDown && Frame().spaceUp);
    EXPECT_FALSE(Frame().spaceHeld);
}

TEST_F(InputTest, TypedTextIsTheNextFramesInputStringInTheOrderTyped) {
    InputInjector::TypeText("h\xC3\xA9");
    // QueueText drops empty text, so this call adds nothing between its neighbours.
    InputInjector::TypeText("");
    InputInjector::TypeText("\b!\n");
    EXPECT_EQ(Input::inputString(), "") << "typing waits for the next frame";
    Step();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9\b!\n");
    Step();
    EXPECT_EQ(Input::inputString(), "") << "each frame reads only its own typing";
}

TEST_F(InputTest, TouchesMoveThroughTheirPhases) {
    InputInjector::BeginTouch(3, {10, 10});
    InputInjector::BeginTouch(5, {100, 100});
    Step();
    // Phases are compared in list order, which is the order the fingers came down: 3, then 5.
    EXPECT_EQ(Frame().phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began}));
    Step();
    EXPECT_EQ(Frame().phases, (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Stationary}));
    InputInjector::MoveTouch(3, {15, 12});
    InputInjector::CancelTouch(5);
    Step();
    EXPECT_EQ(Frame().phases, (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Canceled}));
    // The finger went from (10, 10) to (15, 12), hence a delta of (5, 2).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 2));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    InputInjector::EndTouch(3);
    Step();
    // One phase remains because finger 5, canceled on the previous frame, was removed at the start
    // of this one.
    EXPECT_EQ(Frame().phases, (std::vector<TouchPhase>{TouchPhase::Ended}));
    // EndTouch carries no point, so the touch ends at its last moved position.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 12));
    Step();
    EXPECT_EQ(Frame().touches, 0);
    // A finger that is not down cannot move; out-of-range reads say so.
    InputInjector::MoveTouch(9, {1, 1});
    Step();
    EXPECT_TRUE(logs().Contains("touch 9 is not down", LogType::Warning));
    // The list is empty here, so index 0 is already out of range and yields a default touch, whose
    // id is 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(logs().Contains("out of bounds", LogType::Error));
}

TEST_F(InputTest, AxesReadTheArrowsWasdAndTheMouse) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel and doubled keys do not add up: A with RightArrow gives 0, while A with
    // LeftArrow gives -1, not -2.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow, KeyCode::W}, -1, 1},
        {{KeyCode::A, KeyCode::RightArrow, KeyCode::S}, 0, -1},
        {{KeyCode::A, KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::DownArrow}, -1, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) InputInjector::PressKey(k);
        Step();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        // Releasing the row's keys and stepping once more lets the next row start with nothing
        // held.
        for (KeyCode k : c.held) InputInjector::ReleaseKey(k);
        Step();
    }
    InputInjector::MoveMouse({200, 100});
    InputInjector::Scroll({0, 2});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));
    // The expected values show a factor of 0.1 on both mouse axes: a scroll of 2 reads 0.2, and a
    // move of 200 pixels reads 20.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20.0f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(logs().Contains("Input axis Jump is not set up", LogType::Error));
}

// Escape is held and Return is still queued when the host restarts. Both belong to the old host's
// InputState, and EngineLocal makes a new one for the new host, so neither key may read as held
// afterwards.
TEST_F(InputTest, InputBelongsToOneHost) {
    InputInjector::PressKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    InputInjector::PressKey(KeyCode::Return);  // pending when the host goes
    RestartHost();
    Create("Probe")->AddComponent<InputProbe>();
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

}  // namespace
