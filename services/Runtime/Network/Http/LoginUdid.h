// Vyn::Network::Http::LoginUdid: the device id ("udid") the transports' requests carry, which the
// login layer keeps with its channels' init parameters. The transports sit below the login layer:
// it installs the provider when it keeps a parameter, and until then requests carry none. One per
// running host. SetProvider: the main thread; Current: any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Vyn::Network::Http {

class LoginUdid {
public:
    using Provider = std::function<std::optional<std::string>()>;

    // Replaces the running host's provider; nothing without a running host.
    static void SetProvider(Provider provider);
    // The provider's answer (asked outside the lock); none without a provider.
    static std::optional<std::string> Current();
};

}  // namespace Vyn::Network::Http
