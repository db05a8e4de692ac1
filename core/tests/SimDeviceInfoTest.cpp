#include <gtest/gtest.h>

#include "core/Runtime/Utils/SimDeviceInfo.h"

namespace {

using Qor::SimDeviceInfo;

struct Device {
    const char* name;
    const SimDeviceInfo::SafeAreas& areas;
};

const Device kDevices[] = {
    {"iPhoneX", SimDeviceInfo::NSA_iPhoneX},
    {"iPhoneXsMax", SimDeviceInfo::NSA_iPhoneXsMax},
    {"Pixel3XL_LSL", SimDeviceInfo::NSA_Pixel3XL_LSL},
    {"Pixel3XL_LSR", SimDeviceInfo::NSA_Pixel3XL_LSR},
};

// Fractions are scaled by any screen, so a safe area must lie within the unit square; the sums of
// the floats may miss 1 by a rounding step.
constexpr float kRounding = 1e-6f;

TEST(SimDeviceInfoTest, SafeAreasAreNonEmptyInsideTheScreenAndDifferByOrientation) {
    for (const Device& d : kDevices) {
        for (const Host::Rect& r : d.areas) {
            EXPECT_GT(r.width, 0.0f) << d.name;
            EXPECT_GT(r.height, 0.0f) << d.name;
            EXPECT_GE(r.xMin(), 0.0f) << d.name;
            EXPECT_GE(r.yMin(), 0.0f) << d.name;
            EXPECT_LE(r.xMax(), 1.0f + kRounding) << d.name;
            EXPECT_LE(r.yMax(), 1.0f + kRounding) << d.name;
        }
        EXPECT_NE(d.areas[0], d.areas[1]) << d.name;
    }
}

TEST(SimDeviceInfoTest, ThePixelsLandscapesMirrorEachOtherAndShareThePortrait) {
    const auto& left = SimDeviceInfo::NSA_Pixel3XL_LSL;
    const auto& right = SimDeviceInfo::NSA_Pixel3XL_LSR;
    EXPECT_EQ(left[0], right[0]);
    // Turned the other way, the cut-out moves to the other side of the screen.
    EXPECT_NEAR(left[1].xMin(), 1.0f - right[1].xMax(), kRounding);
    EXPECT_NEAR(left[1].xMax(), 1.0f - right[1].xMin(), kRounding);
    EXPECT_EQ(left[1].y, right[1].y);
    EXPECT_EQ(left[1].height, right[1].height);
}

}  // namespace
