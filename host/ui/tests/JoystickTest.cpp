#include <gtest/gtest.h>

#include "host/testing/UiFixture.h"
#include "host/ui/OnScreenJoystick.h"

namespace {

using namespace Host;

class JoystickTest : public Testing::UiFixture {};

TEST_F(JoystickTest, DraggingPointsTheStickFromItsCentreUpToItsRange) {
    // A 200 x 200 pad at the screen's centre (500, 250) with a range of 100 pixels.
    Image* pad = MakeImage("Pad", canvas->transform(), {}, {200, 200});
    auto* stick = pad->gameObject()->AddComponent<OnScreenJoystick>();
    stick->SetMovementRange(100);
    RectTransform* knob = MakeRect("Knob", pad->transform(), {}, {40, 40});
    stick->SetHandle(knob);

    struct Case {
        Vector2 finger, direction;
    };
    const Case path[] = {
        {{550, 250}, {0.5f, 0}},   // the press itself steers
        {{552, 250}, {0.52f, 0}},  // no drag threshold
        {{500, 450}, {0, 1}},      // beyond the range: magnitude 1
        {{400, 150}, {-0.7071f, -0.7071f}},
        {{900, 250}, {1, 0}},  // off the pad, still held
    };
    InputInjector::BeginTouch(1, path[0].finger);
    for (const Case& c : path) {
        SCOPED_TRACE(testing::Message() << c.finger.x << "," << c.finger.y);
        if (&c != &path[0]) InputInjector::MoveTouch(1, c.finger);
        Step();
        EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-3f);
        EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-3f);
        EXPECT_LE(stick->Magnitude(), 1.0f + 1e-5f);
        EXPECT_NEAR(knob->anchoredPosition().x, c.direction.x * 100, 0.1f);
    }
    // A second finger on the pad does not take it over.
    InputInjector::BeginTouch(2, {500, 300});
    Step();
    EXPECT_NEAR(stick->Direction().x, 1, 1e-3f);
    InputInjector::EndTouch(1);
    Step();
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(knob->anchoredPosition(), Vector2::zero());
}

}  // namespace
