// Qor::ICustomerService: the app's customer-service object: configures the services client's
// customer-service pages from the app's providers, opens them and counts the player's unread
// customer-service messages. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/base/Event.h"
#include "integration/Script/SDK/ISDKInfoProvider.h"

namespace Qor {

class ICustomerService {
public:
    virtual ~ICustomerService() = default;
    // Whether the customer-service pages are on screen.
    virtual bool Shown() = 0;
    virtual std::int32_t UnreadMsgCount() const = 0;
    // Raised with the unread count each time the services client reports one.
    virtual Host::Event<std::int32_t>& MessageReceived() = 0;
    virtual void Init(const std::shared_ptr<ISDKInfoProvider>& provider) = 0;
    virtual void UpdateConfig(const std::shared_ptr<ISDKInfoProvider>& provider) = 0;
    virtual void ShowFaqs(float payTotal) = 0;
    virtual void SetUserInfo(const std::shared_ptr<ISDKInfoProvider>& provider) = 0;
    virtual void OpenQuestionnaire(const std::string& id, const std::string& sendId) = 0;
};

}  // namespace Qor
