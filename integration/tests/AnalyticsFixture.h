// The analytics pipelines' fixture: a stepped host with the framework's heartbeat, a set of
// stand-in services (the stream endpoint over HTTPS, the web tracking), a services file naming
// them, and the pipelines' settings assets made by the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Runtime/Settings/SerializedUtils.h"
#include "common/testing/QorLoopFixture.h"
#include "host/loop/Time.h"
#include "host/testing/services/ServiceSet.h"
#include "integration/Script/Analytics/KinesisConfig.h"
#include "integration/Script/Analytics/Records/AnalyticsRecords.h"
#include "integration/Script/Analytics/SLSConfig.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace Qor::Testing {

class AnalyticsFixture : public QorLoopFixture {
protected:
    static constexpr const char* kPoolGuid = "5f0c7a1e-test-4c7e-9d1a-0a1b2c3d4e5f";

    void SetUp() override {
        QorLoopFixture::SetUp();
        Host::Testing::Services::ServiceSetSettings settings;
        settings.signingKey = "analytics-test-key";
        settings.server.threads = 8;
        set_ = std::make_unique<Host::Testing::Services::ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;
        servicesFile_ = TempDir() + "/services.json";
        ASSERT_TRUE(set_->WriteServicesFile(servicesFile_, error)) << error;
        kinesis_ = std::make_shared<QorConfig::KinesisConfig>();
        kinesis_->poolId = std::string("us-west-2:") + kPoolGuid;
        sls_ = std::make_shared<SLSConfig>();
        sls_->projectName = "brask";
        // The stand-in web tracking is plain http, which the settings must name.
        sls_->serviceAddr = "http://logs.localhost:" + std::to_string(set_->Server("tracking").Port());
        Wire();
    }
    void TearDown() override {
        set_.reset();
        QorLoopFixture::TearDown();
    }

    // What the host needs again after a restart: the services file and the settings assets.
    void Wire() {
        std::string error;
        auto file = Vyn::ServicesFile::Load(servicesFile_, error);
        ASSERT_TRUE(file) << error;
        Vyn::ServicesFile::Use(std::move(*file));
        Host::Time::SetMaximumDeltaTime(1.0f);
        Settings::SerializedUtils::SetSerializedLoader(
            [this](const std::string& path) -> std::shared_ptr<Host::DataAsset> {
                if (path.ends_with("/KinesisConfig.asset")) return kinesis_;
                if (path.ends_with("/SLSConfig.asset")) return sls_;
                return nullptr;
            });
    }
    void Restart() {
        RestartHost();
        Wire();
    }

    // One frame of a second: the per-second updates run once.
    void Second() { Step(1, 1.0f); }
    // Frames of no time until `done` holds (the web requests end on their own threads).
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static std::shared_ptr<UserEvent> Event(std::int64_t sid, std::string name = "heartbeat") {
        auto record = std::make_shared<UserEvent>();
        record->SetSid(sid);
        record->SetGameCd(1110);
        record->SetEventName(std::move(name));
        record->JsonAttrs().Add("EventParamter", "HeartbeatCoroutine");
        return record;
    }

    // The regular files of a folder in the order the file system lists them.
    static std::vector<std::string> Listing(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        return names;
    }

    std::unique_ptr<Host::Testing::Services::ServiceSet> set_;
    std::string servicesFile_;
    std::shared_ptr<QorConfig::KinesisConfig> kinesis_;
    std::shared_ptr<SLSConfig> sls_;
};

}  // namespace Qor::Testing
