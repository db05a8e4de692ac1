// The store channels' tests: the payment facade's fixture (loopback pay service, a character
// logged in) with the scripted store behind the Android stand-ins, a purchase record of the tests'
// own, purchases through the facade or straight through a channel, and the completed-payment
// files read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/Threads.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/tests/PayFixture.h"

namespace Vyn::Testing {

class PayChannelFixture : public PayFixture {
protected:
    static std::shared_ptr<BuyItemInfo> Info(const std::string& provider, const std::string& product = "gem_100") {
        auto info = std::make_shared<BuyItemInfo>();
        info->ClientID = "g1";
        info->AccountID = "a1";
        info->ServerID = "s1";
        info->Provider = provider;
        info->PayToken = "pt-" + provider;
        info->ProductID = product;
        info->ProductName = "Gems";
        info->Quantity = "1";
        info->CPProduct = "cp_" + product;
        info->CharacterID = "c1";
        info->Price = "0.99";
        return info;
    }

    // An answer as "code|message" (with "|<class>" for an Android object as data, "|<text>" for a
    // text); "off main" marks one that did not come on the main thread.
    struct Answers {
        std::vector<std::string> got;
        SDKPayV3Proxy::BuyItemCallBack Record() {
            return [this](SDKPayV3ErrorCode code, const std::string& message, Host::Any data) {
                std::string line = std::to_string(static_cast<int>(code)) + "|" + message;
                if (const auto* object = Host::As<Platform::Android::JavaObject>(data))
                    line += "|<" + object->ClassName() + ">";
                else if (const auto* text = Host::As<std::string>(data))
                    line += "|" + *text;
                if (!Host::Threads::IsMainThread()) line += " (off main)";
                got.push_back(std::move(line));
            };
        }
    };

    // Buys through the facade and waits for the one answer; then lets the work it started end.
    std::string BuyItem(std::shared_ptr<BuyItemInfo> info) {
        Answers answers;
        SDKPayV3::BuyItem(std::move(info), answers.Record());
        EXPECT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
        Settle();
        EXPECT_EQ(answers.got.size(), 1u);
        return answers.got.empty() ? "" : answers.got.front();
    }
    // Pumps a while, for requests and answers that may still come.
    void Settle(int frames = 30) {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > frames; });
    }
    // Lets a throttled operation of a provider pass again: moves the host's real-time clock past it.
    void PastThrottle() { Step(1, 0.32f); }

    static std::vector<PaymentRecord> Records(const std::string& path) {
        return SDKPayV3::DeserializeObject(path).value_or(std::vector<PaymentRecord>{});
    }
    static std::vector<std::string> Keys(const PaymentRecord& record) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : record) keys.push_back(key);
        return keys;
    }
    static std::string Decoded(const std::string& base64) {
        const auto bytes = Host::Base64::Decode(base64);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<not base64>";
    }
    // The character token gone, as before a character logs in.
    static void DropCharacterToken() { Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set(""); }
};

}  // namespace Vyn::Testing
