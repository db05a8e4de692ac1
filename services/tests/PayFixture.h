// The payment facade's tests: the loopback services with a character of a scripted gateway account
// logged in (its token is the pay service's bearer), the start-up arguments "g1" / "1.0", the
// client's log on, and a store channel of a provider of the tests' own that records what it is
// asked and answers as scripted.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/base/Format.h"
#include "platform/android/AndroidThread.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/RequestsFixture.h"

namespace Vyn::Testing {

// A store channel that records its calls ("Init", "Verify <product> <order>", "Consume ..."),
// answers Init through `onInit` (never, when unset) and names the order in its payload.
class TestPayChannel : public SDKPayV3Proxy {
public:
    explicit TestPayChannel(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    void Init(InitCallBack callBack, const Host::Any&) override {
        Record("Init");
        if (onInit) onInit(std::move(callBack));
    }
    void ConsumeProduct(const std::string& p, const std::string& o, const Host::Any&) override {
        Record("Consume " + p + " " + o);
    }
    void VerifySuccess(const std::string& p, const std::string& o, const Host::Any&) override {
        Record("Verify " + p + " " + o);
    }
    // With `payload` set: {"payload": payload, "order_id": the verification's, "product": the record's}.
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override {
        if (payload.empty()) return {};
        const auto data = nlohmann::json::parse(jsonParam, nullptr, false);
        const std::string order = data.is_object() ? data.value("order_id", "") : "";
        return nlohmann::json{{"payload", payload}, {"order_id", order}, {"product", info.ProductID}}.dump();
    }

    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::string> TakeCalls() {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

    std::function<void(InitCallBack)> onInit;
    std::string payload;

private:
    void Record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

class PayFixture : public RequestsFixture {
protected:
    static constexpr const char* kProvider = "brask-test-pay";
    static constexpr const char* kCharacterToken = "char-token-secret";

    void SetUp() override {
        RequestsFixture::SetUp();
        UseAppInfo();
        Utils::LogUtil::SetInternalLogEnable(true);
        ASSERT_TRUE(StartNames().first);
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, kCharacterToken});
        V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
        channel = std::make_shared<TestPayChannel>(kProvider);
        ASSERT_TRUE(SDKPayV3Proxy::Register(channel));
    }

    // The character login's authorization, which gives the character token.
    void LogInCharacter() {
        std::optional<bool> done;
        SDKAuth::DoCharacterAuthorize("c1", [&](bool success, const std::string&, Host::Any) { done = success; });
        ASSERT_TRUE(PumpUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
        ASSERT_EQ(Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get(), kCharacterToken);
    }

    // Pumps frames until `done` holds; false after 20 s of real time. The stepped clock moves by
    // `delta` a frame only while a retry waits (retries wait on it), never while a request is out
    // (its time-out runs on it too).
    bool StepTimeUntil(const std::function<bool()>& done, float delta = 0.25f) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            const bool waiting =
                logs().Count("Retry verify order in ") > logs().Count("Handle verify order. isRetry=True");
            Step(1, waiting ? delta : 0.0f);
            Platform::Android::AndroidThread::WaitUntilIdle();
            VynThreadMgr::FixedUpdate();
            if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Host::Testing::Services::ServiceServer& Pay() { return Server("pay2"); }

    // A request's answer as "success|message|body" (body "null" for none).
    struct Answer {
        std::optional<std::string> text;
        SDKPayV3::SDKPayV3CallBack Record() {
            return [this](bool success, const std::string& message, const std::optional<std::string>& body) {
                text = Host::Format("{0}|{1}|{2}", success, message, body.value_or("null"));
            };
        }
    };

    std::shared_ptr<TestPayChannel> channel;
};

}  // namespace Vyn::Testing
