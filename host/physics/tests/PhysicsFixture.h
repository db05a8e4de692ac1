// The host for physics tests: one physics step per frame (frame and fixed step both 0.02 s), and a
// per-component comparison of vectors.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/base/Vector3.h"
#include "host/testing/HostFixture.h"

namespace PhysicsTest {

inline constexpr float kStep = 0.02f;

class PhysicsFixture : public Host::Testing::HostFixture {
protected:
    Host::EngineOptions Options() const override {
        auto o = HostFixture::Options();
        o.stepDelta = kStep;
        return o;
    }
};

inline void ExpectNear(Host::Vector3 actual, Host::Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace PhysicsTest
