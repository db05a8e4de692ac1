// The transport tests: a host on the Android platform kind with the network library's stand-in
// trusting a throwaway authority, one loopback HTTPS service that records what it gets, and a way
// to step frames and pump the services client's main-thread queue until work on other threads
// has come back.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/base/Threads.h"
#include "host/testing/services/ServiceServer.h"
#include "host/testing/services/TlsIdentity.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/VynLogFixture.h"

namespace Vyn::Testing {

class NetworkFixture : public VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        ASSERT_NE(V3SDKManager::Instance(), nullptr);
        std::string error;
        caFile_ = TempDir() + "/ca.pem";
        ASSERT_TRUE(identity_.WriteCaFile(caFile_, error)) << error;
        Platform::Android::VynNetwork::Configure([this](auto& s) { s.extraCaFile = caFile_; });
        server_.On("*", "/.*", [this](const Host::Testing::Services::RecordedRequest& request) {
            std::lock_guard lock(mutex_);
            return reply_(request);
        });
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        server_.Stop();
        VynLogFixture::TearDown();
    }

    // What the service answers from now on.
    void Reply(std::function<Host::Testing::Services::Reply(const Host::Testing::Services::RecordedRequest&)> reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

    // Steps a frame and pumps the main-thread queue until `done` holds; false after 20 s.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
            Platform::Android::AndroidThread::WaitUntilIdle();
            VynThreadMgr::FixedUpdate();
        }
        return true;
    }

    // A services file naming the loopback service as the collector, with the test authority.
    void UseServicesFile(const std::string& collectorUrl) {
        const std::string path = TempDir() + "/services.json";
        {
            std::ofstream out(path);
            out << "{\"collector\":\"" << collectorUrl << "\",\"ca_file\":\"" << caFile_ << "\"}";
        }
        std::string error;
        auto file = ServicesFile::Load(path, error);
        ASSERT_TRUE(file) << error;
        ServicesFile::Use(std::move(*file));
    }

    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
    Host::Testing::Services::TlsIdentity identity_;
    Host::Testing::Services::ServiceServer server_{"api", {}, &identity_};
    std::string caFile_;

private:
    std::mutex mutex_;
    std::function<Host::Testing::Services::Reply(const Host::Testing::Services::RecordedRequest&)> reply_ =
        [](const auto&) {
            return Host::Testing::Services::Reply{200, "pong", "text/plain"};
        };
};

}  // namespace Vyn::Testing
