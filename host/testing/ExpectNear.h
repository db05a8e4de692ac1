// Host::Testing::ExpectNear: checks two vectors component by component within a tolerance, for
// the tests of geometry. Test thread.
#pragma once

#include <gtest/gtest.h>

#include "host/base/Vector3.h"

namespace Host::Testing {

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace Host::Testing
