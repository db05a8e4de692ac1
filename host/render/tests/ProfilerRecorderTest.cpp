/*
 * Checks that a recorder follows its named counter as it changes, in value and in validity.
 */
#include <gtest/gtest.h>

#include "host/render/ProfilerRecorder.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class ProfilerRecorderTest : public Testing::HostFixture {};

TEST_F(ProfilerRecorderTest, RecordersReadTheHostsRenderCounters) {
    ProfilerRecorder draws = ProfilerRecorder::StartNew("Render", "Draw Calls Count");
    // An unknown name gives an invalid recorder.
    ProfilerRecorder unknown = ProfilerRecorder::StartNew("Render", "Shadow Casters Count");
    EXPECT_TRUE(draws.Valid());
    EXPECT_FALSE(unknown.Valid());
    EXPECT_EQ(draws.LastValue(), 0);  // nothing is drawn
    ProfilerCounters::Set("Draw Calls Count", 42);
    EXPECT_EQ(draws.LastValue(), 42);
    // A withdrawn counter reads 0, though 42 was set.
    ProfilerCounters::SetAvailable("Draw Calls Count", false);
    EXPECT_FALSE(draws.Valid());
    EXPECT_EQ(draws.LastValue(), 0);
    // Made available again first, so that only Dispose can explain the invalid recorder below.
    ProfilerCounters::SetAvailable("Draw Calls Count", true);
    draws.Dispose();
    EXPECT_FALSE(draws.Valid());
    // A new host counts from 0.
    RestartHost();
    EXPECT_EQ(ProfilerRecorder::StartNew("Render", "Draw Calls Count").LastValue(), 0);
}

}  // namespace
