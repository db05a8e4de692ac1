// The services client's log tests: a host whose log goes by a UTC clock the test sets.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "host/base/DateTime.h"
#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Testing {

class VynLogFixture : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        UseClock();
    }
    // The Android thread's work in hand calls into the host (its log, its hub): it ends before the
    // host goes, rather than when the test's stand-in scope closes after it.
    void TearDown() override {
        Platform::Android::AndroidThread::Stop();
        HostFixture::TearDown();
    }

    // The log's clock for the running host (again after RestartHost).
    void UseClock() {
        auto ticks = ticks_;
        Utils::LogUtil::SetUtcClock([ticks] { return Host::DateTime(ticks->load(), Host::DateTimeKind::Utc); });
    }
    void SetNow(Host::DateTime utc) { ticks_->store(utc.Ticks()); }
    void Advance(double seconds) { ticks_->fetch_add(static_cast<std::int64_t>(seconds * 1e7)); }

    // Steps frames until `done` holds, for work on other threads in real time (sockets, requests),
    // giving those threads a moment between frames; false after the time-out.
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
        return true;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> ticks_ = std::make_shared<std::atomic<std::int64_t>>(
        Host::DateTime(2024, 5, 1, 8, 3, 7, 45, Host::DateTimeKind::Utc).Ticks());
};

}  // namespace Vyn::Testing
