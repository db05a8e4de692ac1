// Qor::IPurchaseInfo: a purchase as the purchase analytics take it. Main thread.
#pragma once

#include <cstdint>
#include <string>

namespace Qor {

class IPurchaseInfo {
public:
    virtual ~IPurchaseInfo() = default;
    virtual bool IsOldUser() const = 0;
    virtual std::string Name() const = 0;
    virtual float Price() const = 0;
    virtual std::string Currency() const = 0;
    virtual std::string ProductType() const = 0;
    virtual std::string ProductId() const = 0;
    virtual std::int32_t ItemCount() const = 0;
    virtual std::string Provider() const = 0;
    virtual std::string OrderID() const = 0;
};

}  // namespace Qor
