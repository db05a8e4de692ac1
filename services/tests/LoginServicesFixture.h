// The login road's tests: the loopback services set with the name service started, the start-up
// arguments "g1" / "1.0" with a client key, a guest default password the test gives, the client's
// log on, a channel adapter whose answers the test scripts, and the answers the facade gave.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/Format.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/RequestsFixture.h"

namespace Vyn::Testing {

// A channel adapter answering each operation as scripted (OK with no data by default, at once;
// its own token refresh fails unless scripted), counting its calls; its login sets the user id
// and token it was given.
class ScriptedChannel : public Login::Proxy {
public:
    struct Answer {
        Login::ResultCode code = Login::ResultCode::OK;
        std::string message;
        Host::Any data = std::string();
    };
    ScriptedChannel(Login::Platform platform, std::string userId, std::string token)
        : Proxy(platform), userId_(std::move(userId)), token_(std::move(token)) {
        answers["RefreshAccessToken"] = {Login::ResultCode::Error, "not signed in", std::string()};
    }
    std::string_view TypeName() const override { return "Vyn.ScriptedChannel"; }

    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&, const std::optional<std::string>&,
              bool) override {
        Run("Init", callBack);
    }
    void Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) override {
        mUserId = userId_;
        mToken = token_;
        Run("Login", callBack);
    }
    void Logout(SDKLogin::LoginCallBack callBack) override { Run("Logout", callBack); }
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) override { Run("RefreshAccessToken", callBack); }
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any&) override {
        ++calls["GetUserInfoWithThirdChannel"];
        if (!profile) {
            if (callBack) callBack(Login::ResultCode::Error, "no profile", Host::Any{});
            return;
        }
        if (callBack) callBack(Login::ResultCode::OK, "success", *profile);
    }

    std::map<std::string, Answer> answers;
    std::map<std::string, int> calls;
    std::optional<SDKAuthChannelUserInfo> profile;

private:
    void Run(const std::string& operation, const SDKLogin::LoginCallBack& callBack) {
        ++calls[operation];
        const Answer answer = answers.count(operation) ? answers.at(operation) : Answer{};
        if (callBack) callBack(answer.code, answer.message, answer.data);
    }
    std::string userId_;
    std::string token_;
};

class LoginServicesFixture : public RequestsFixture {
protected:
    static constexpr const char* kGuestPassword = "246810";

    void SetUp() override {
        RequestsFixture::SetUp();
        StartClient();
    }
    // The client's side again (after RestartHost): arguments, settings, name service.
    void StartClient() {
        SDKAppInfo info{"g1", "1.0"};
        info.ClientKey = "client-key";
        info.IsPublishedOnMainland = mainland;
        SDKAppInfo::Use(info);
        auto settings = *Utils::VynSettings::Current();
        settings.guestDefaultPassword = guestPassword;
        Utils::VynSettings::Use(settings);
        Utils::GlobalUtil::Slots()->sLogSecretKey.Set("test-signing-key");
        Utils::GlobalUtil::Slots()->sDeviceId.Set("device-1");
        Utils::LogUtil::SetInternalLogEnable(true);
        ASSERT_TRUE(StartNames().first);
    }

    // A scripted channel registered for `platform`.
    std::shared_ptr<ScriptedChannel> AddChannel(Login::Platform platform, std::string userId = "user-1",
                                                std::string token = "channel-token") {
        auto channel = std::make_shared<ScriptedChannel>(platform, std::move(userId), std::move(token));
        EXPECT_TRUE(Login::Proxy::Register(channel));
        return channel;
    }

    // Records the facade's answers as "code|message|data".
    SDKAuth::AuthCallBack Record() {
        return [this](SDKAuth::AuthV3CallbackCode code, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                           text ? *text : std::string(data.has_value() ? "?" : "null")));
        };
    }
    // One frame with the Android thread's and the main-thread queue's work done.
    void Pump() {
        Step();
        Platform::Android::AndroidThread::WaitUntilIdle();
        VynThreadMgr::FixedUpdate();
    }
    // Pumps until `count` answers are in; they are taken.
    std::vector<std::string> TakeAnswers(std::size_t count = 1) {
        EXPECT_TRUE(PumpUntil([&] { return answers.size() >= count; }));
        return std::exchange(answers, {});
    }
    // The code of the only answer.
    int OnlyCode() {
        const auto got = TakeAnswers();
        return got.empty() ? -1 : std::stoi(got.front().substr(0, got.front().find('|')));
    }

    Host::Testing::Services::ServiceServer& Auth() { return Server("auth2"); }
    // The form field names, in the order sent, of the last request whose address holds `path`
    // (the loopback keeps a multipart form's fields by name).
    static std::vector<std::string> FormOrder(const std::string& path) {
        std::string body;
        for (const std::string& text : Platform::Android::VynNetwork::Requests()) {
            const auto sent = nlohmann::json::parse(text, nullptr, false);
            if (!sent.is_object() || sent.value("url", "").find(path) == std::string::npos) continue;
            const auto bytes = Host::Base64::Decode(sent.value("paramsBytesBase64", ""));
            body = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        }
        std::vector<std::string> names;
        const std::string marker = "name=\"";
        for (std::size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1)) {
            const std::size_t start = at + marker.size();
            names.push_back(body.substr(start, body.find('"', start) - start));
        }
        return names;
    }

    // The logged-in account gets a character at the gateway (a login that checks for characters
    // then finds one).
    void GiveTheAccountACharacter() {
        const std::string accountToken = V3SDKManager::Instance()->AccountToken();
        auto gateway = set_->GatewayAccountOf(accountToken);
        ASSERT_TRUE(gateway);
        gateway->characters = {{.characterId = "c1", .serverId = "1", .nickname = "", .level = "1"}};
        set_->SetGatewayAccount(accountToken, *gateway);
    }

    bool mainland = false;
    std::string guestPassword = kGuestPassword;
    std::vector<std::string> answers;
};

}  // namespace Vyn::Testing
