// The channel bridges' tests: an Android host whose client log is on, with the channel SDKs the
// test installs, and the answers the app got (recorded with the thread they arrived on).
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Threads.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/VynLogFixture.h"

namespace Vyn::Testing {

class ChannelFixture : public VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Utils::LogUtil::SetInternalLogEnable(true);
        ASSERT_NE(V3SDKManager::Instance(), nullptr);
    }
    void TearDown() override {
        Platform::Android::AndroidThread::Stop();
        VynLogFixture::TearDown();
    }

    // Lets the Android thread finish, then runs what it queued (one pump of the main-thread queue).
    static void Pump() {
        Platform::Android::AndroidThread::WaitUntilIdle();
        VynThreadMgr::FixedUpdate();
    }
    // Records an answer; "off main" marks one that arrived on another thread.
    void Got(std::string line) {
        if (!Host::Threads::IsMainThread()) line += " (off main)";
        std::lock_guard lock(mutex_);
        got_.push_back(std::move(line));
    }
    std::vector<std::string> Take() {
        Platform::Android::AndroidThread::WaitUntilIdle();
        std::lock_guard lock(mutex_);
        return std::exchange(got_, {});
    }

    Platform::Android::StandInScope scope{Host::PlatformKind::Android};

private:
    std::mutex mutex_;
    std::vector<std::string> got_;
};

}  // namespace Vyn::Testing
