/*
 * Pins the conventions that callers of the math types rely on: axis directions, angle ranges,
 * rounding of halves, tolerances and which edges count as inside. Rotations are checked mainly by
 * turning unit vectors and comparing the result within a tolerance. Damping is run frame by frame,
 * with the velocity variable carrying its state from one call to the next.
 */
#include <gtest/gtest.h>

#include "host/base/Color.h"
#include "host/base/Mathf.h"
#include "host/base/Quaternion.h"
#include "host/base/Rect.h"
#include "host/base/SmoothDamp.h"
#include "host/testing/ExpectNear.h"

namespace {

using namespace Host;

using Testing::ExpectNear;

TEST(MathTest, EulerAnglesRoundTripAndAxisConventions) {
    // Yaw 90 turns forward (Z) to right (X); pitch 90 turns forward down; roll 90 turns right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 315}, {300, 120, 60}, {89, 10, 0}};
    for (const Vector3& e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        ExpectNear(q.EulerAngles(), e, 2e-2f);
        // Compares the rotations, so the angles read back must rebuild the same turn and not just
        // look close.
        EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q);
    }
}

TEST(MathTest, LookRotationSlerpAndAngles) {
    const Vector3 dir = Vector3(1, 0, 1).Normalized();
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    ExpectNear(q * Vector3::up(), Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 45.0f, 1e-3f);
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45.0f, 1e-3f);
    // Straight up with the default up vector still gives a valid rotation.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // Positive turns about up take forward to right, so left lies at -90.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-3f);
}

TEST(MathTest, VectorAndScalarRules) {
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero());  // below the 1e-5 threshold
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(45 * 1.3f), 58);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // The short way from 350 to 10 passes through 360: +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Rect(0, 0, 2, 2).Contains({0, 0}));
    // The lower edges belong to the rectangle and the upper ones do not: x = 2 is already outside
    // a width of 2 from 0.
    EXPECT_FALSE(Rect(0, 0, 2, 2).Contains({2, 1}));
    // 0.5 * 255 is 127.5, which becomes 128.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), Color32(255, 128, 0, 255));
}

TEST(MathTest, SmoothDampSettlesOnTheTargetWithoutPassingIt) {
    // The velocity must survive between calls and start at 0 for a value at rest.
    float v = 0, velocity = 0, previous = 0;
    for (int frame = 0; frame < 120; ++frame) {
        v = Mathf::SmoothDamp(v, 10, velocity, 0.1f, 1.0f / 60);
        EXPECT_LE(v, 10.0f);
        EXPECT_GE(v, previous);
        previous = v;
    }
    EXPECT_NEAR(v, 10, 1e-3f);
    // About the smooth time brings it most of the way; no time passing moves nothing.
    float w = 0, wv = 0;
    // Six steps of 1/60 s make 0.1 s, exactly one smooth time.
    for (int frame = 0; frame < 6; ++frame) w = Mathf::SmoothDamp(w, 10, wv, 0.1f, 1.0f / 60);
    EXPECT_GT(w, 5.0f);
    EXPECT_LT(w, 9.9f);
    EXPECT_EQ(Mathf::SmoothDamp(w, 10, wv, 0.1f, 0.0f), w);
    // A speed limit caps the change per second.
    float z = 0, zv = 0;
    z = Mathf::SmoothDamp(z, 100, zv, 1.0f, 2.0f, 0.5f);
    EXPECT_LE(z, 2.0f);
}

}  // namespace
