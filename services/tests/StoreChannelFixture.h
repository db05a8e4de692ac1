// The Android store channels' tests: the payment tests' loopback services with a character logged
// in, the channels of Catappult, Alipay, PayPal and WeChat registered as the host's start-up does,
// the client's timers ticked by hand, and answers recorded as "code|message|data".
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/loop/SystemTimer.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/VynStorePay.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Pay/AliPay.h"
#include "services/Runtime/Pay/CatappultPay.h"
#include "services/Runtime/Pay/PaypalPay.h"
#include "services/Runtime/Pay/WechatPay.h"
#include "services/Runtime/Pay/WechatPayH5.h"
#include "services/tests/PayFixture.h"

namespace Vyn::Testing {

// Answers of one operation, any thread.
class Answers {
public:
    SDKPayV3Proxy::InitCallBack Record() {
        return [this](SDKPayV3ErrorCode code, const std::string& message, Host::Any data) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::to_string(static_cast<int>(code)) + "|" + message + "|" +
                             (data.has_value() ? Network::Http::HeaderValueText(data, "<object>") : "null"));
        };
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t Size() { return Lines().size(); }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class StoreChannelFixture : public PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        Host::SystemTimer::SetTickedByHand(true);
        ASSERT_NE(Utils::TimerManager::Instance(), nullptr);
        LogInCharacter();
        CatappultPay::BootstrapInit();
        AliPay::BootstrapInit();
        PaypalPay::BootstrapInit();
        WechatPay::BootstrapInit();
        WechatPayH5::BootstrapInit();
    }

    template <typename T>
    static std::shared_ptr<T> Channel(const char* provider) {
        return std::dynamic_pointer_cast<T>(SDKPayV3Proxy::P(provider));
    }
    // A configuration with test values (no real id, key or secret).
    static PayConfig TestConfig() {
        PayConfig config;
        config.PayEnvironment = "sandbox";
        config.AliPayAppId = "ali-app-1";
        config.AliPayPrivateKey = "ali-private-key-dummy";
        config.WechatAppId = "wx-app-1";
        config.CatapplutPublicKey = "catappult-key-dummy";
        config.PaypalClientId = "pp-client-1";
        config.PaypalSecret = "pp-secret-dummy";
        return config;
    }
    static void UseConfig(const std::optional<PayConfig>& config) {
        Utils::GlobalUtil::Slots()->sPayConfig.Set(config ? std::make_shared<const PayConfig>(*config) : nullptr);
    }
    // Pumps a while for work that should (or should not) come.
    void Settle(int rounds = 20) {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > rounds; });
    }
    // One tick of the client's timer service, then a while of pumping.
    void Tick() {
        Host::SystemTimer::TickByHand();
        Settle(5);
    }
    static BuyItemInfo Info(const std::string& provider, const std::string& product = "gem_100") {
        BuyItemInfo info;
        info.ClientID = "g1";
        info.AccountID = "a1";
        info.ServerID = "s1";
        info.Provider = provider;
        info.PayToken = "pt-1";
        info.ProductID = product;
        info.ProductName = "100 gems";
        info.Quantity = "1";
        info.CPProduct = "cp_gem";
        info.CharacterID = "c1";
        info.Price = "0.99";
        info.Currency = "USD";
        return info;
    }
    // The order ids of the verification chains started, in order ("Handle verify order." lines).
    std::vector<std::string> VerifiedData(const std::string& provider) {
        std::vector<std::string> data;
        const std::string marker = "Handle verify order. isRetry=False provider=" + provider + " data=";
        for (const std::string& line : logs().Messages()) {
            const auto at = line.find(marker);
            if (at != std::string::npos) data.push_back(line.substr(at + marker.size()));
        }
        return data;
    }
};

}  // namespace Vyn::Testing
