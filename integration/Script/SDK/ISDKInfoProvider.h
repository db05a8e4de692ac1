// Qor::ISDKInfoProvider: the player side of the app's context, for the adapters that tag reports
// or configure services with the player (a context without it carries no player). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Vyn {
// The services client's pay settings; only passed along here.
class PayConfig;
}  // namespace Vyn

namespace Qor {

class ISDKInfoProvider {
public:
    virtual ~ISDKInfoProvider() = default;
    virtual std::int64_t PlayerID() const = 0;
    virtual float PayTotal() const = 0;
    virtual std::int32_t ServerID() const = 0;
    virtual std::string PlayerName() const = 0;
    virtual bool IsInnerCharge() const = 0;
    // Null when the app gives none.
    virtual std::shared_ptr<Vyn::PayConfig> PayConfig() const = 0;
};

}  // namespace Qor
