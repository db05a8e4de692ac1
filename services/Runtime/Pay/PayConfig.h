// Vyn::PayConfig: the run-time pay settings the app hands the payment facade's Init; the channels
// read the one in force from GlobalUtil's sPayConfig. None of its values is built in. Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Vyn {

// The payment methods the aggregate web channel may offer.
enum class AggregatePayment : int { Xsolla = 0, Paypal = 1, Adyen = 2, Airwallex = 3 };
HOST_ENUM_NAMES(AggregatePayment, Xsolla, Paypal, Adyen, Airwallex);

struct PayConfig {
    // The environment words of the channels.
    struct PayEnv {
        static constexpr const char* FlexionEnvTest = "test";
        static constexpr const char* FlexionEnvLive = "live";
        static constexpr const char* PaypalEnvLive = "live";
        static constexpr const char* PaypalEnvSandbox = "sandbox";
        static constexpr const char* AliPayOnline = "online";
        static constexpr const char* AliPaySandbox = "sandbox";
        static constexpr const char* AggregateTest = "TEST";
        static constexpr const char* AggregateLive = "LIVE";
    };

    std::string PayEnvironment{};
    std::string AliPayAppId{};
    // Secrets and keys: never written into a text.
    std::string AliPayPrivateKey{};
    std::vector<AggregatePayment> AggregatePaymentFilter{};
    std::string WechatAppId{};
    std::string CatapplutPublicKey{};
    std::string PaypalClientId{};
    std::string PaypalSecret{};

    void SetPayEnv(const std::string& env) { PayEnvironment = env; }
    const std::string& GetPayEnv() const { return PayEnvironment; }
    // The base address of the named service PayH5 as the name service knows it now ("" for none).
    static std::string PayH5ReturnUrl();

    // One line for logs: the environment and the three ids, nothing secret.
    std::string ToString() const;
};

}  // namespace Vyn
