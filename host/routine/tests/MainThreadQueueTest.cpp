/*
 * Steps a host frame by frame to check when MainThreadQueue runs posted work and lanes, and what
 * becomes of both at shutdown. The callbacks write to a log or a counter that the test compares
 * after each step, so order and frame are checked together.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/base/Threads.h"
#include "host/routine/MainThreadQueue.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class MainThreadQueueTest : public Testing::HostFixture {};

TEST_F(MainThreadQueueTest, PostedWorkRunsInOrderAtTheNextFrameStart) {
    std::vector<std::string> log;
    {
        Thread a("a");
        a.Start([&](std::stop_token) {
            for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&log, i] { log.push_back("a" + std::to_string(i)); });
        });
        // Joined before the main thread posts, which fixes the order: a0 to a2 are queued ahead of
        // the rest.
        a.Join();
    }
    MainThreadQueue::Post([] { throw std::runtime_error("bad callback"); });
    MainThreadQueue::Post([&] {
        log.push_back("main " + std::to_string(Time::FrameCount()));
        // Posted while frame 1 drains, so it belongs to frame 2.
        MainThreadQueue::Post([&] { log.push_back("posted while draining " + std::to_string(Time::FrameCount())); });
    });
    // Posting from the main thread does not run the work on the spot either.
    EXPECT_TRUE(log.empty());
    Step();
    // A throwing callback is logged; the ones behind it still run; what they post waits a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "a2", "main 1"}));
    EXPECT_TRUE(logs().Contains("bad callback", LogType::Exception));
    Step();
    EXPECT_EQ(log.back(), "posted while draining 2");
}

TEST_F(MainThreadQueueTest, LanesDrainAfterThePostedWorkEveryFrameWhateverTheTimeScale) {
    std::vector<std::string> log;
    const MainThreadQueue::LaneId first = MainThreadQueue::AddLane([&] { log.push_back("lane 1"); });
    const MainThreadQueue::LaneId second = MainThreadQueue::AddLane([&] {
        log.push_back("lane 2");
        throw std::runtime_error("bad lane");
    });
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Zero stands for no lane: a null callback gets it, and so does a lane added after shutdown.
    EXPECT_EQ(MainThreadQueue::AddLane(nullptr), 0u);
    // A scale of 0 shows that lanes follow frames, not scaled time.
    Time::SetTimeScale(0.0f);
    MainThreadQueue::Post([&] { log.push_back("posted"); });
    Step();
    // The lanes run after what was posted, in the order they were added; a throwing lane is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "lane 1", "lane 2"}));
    EXPECT_TRUE(logs().Contains("bad lane", LogType::Exception));
    MainThreadQueue::RemoveLane(first);
    MainThreadQueue::RemoveLane(first);  // gone already: nothing happens
    log.clear();
    Step();
    // Lane 2 threw in the frame before and still runs: an exception does not remove a lane.
    EXPECT_EQ(log, (std::vector<std::string>{"lane 2"}));
    MainThreadQueue::RemoveLane(second);
    engine().Shutdown();
    EXPECT_EQ(MainThreadQueue::AddLane([] {}), 0u);
}

TEST_F(MainThreadQueueTest, WhatIsLeftRunsAtShutdownAndLaterPostsAreRefused) {
    int ran = 0;
    EXPECT_TRUE(MainThreadQueue::Post([&] { ++ran; }));
    engine().Shutdown();
    EXPECT_EQ(ran, 1);
    // The false answer is how a poster learns that its work will not run; TaskStateBase::Dispatch
    // logs an error on it.
    EXPECT_FALSE(MainThreadQueue::Post([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

}  // namespace
