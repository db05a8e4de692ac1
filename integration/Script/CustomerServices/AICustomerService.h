// Qor::AICustomerService: the customer service of the services client's customer-service library:
// fills the client's shared parameter record from the app's providers and the framework's language
// and log file, opens the home page and questionnaires, and follows the unread-message count.
// Main thread; the count arrives at a pump of the services client's main-thread queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/base/Lifetime.h"
#include "integration/Script/CustomerServices/ICustomerService.h"

namespace Qor {

class AICustomerService : public ICustomerService {
public:
    bool Shown() override;
    std::int32_t UnreadMsgCount() const override { return m_UnreadMsgCount; }
    Host::Event<std::int32_t>& MessageReceived() override { return m_MessageReceived; }
    // UpdateConfig, then follows the unread count.
    void Init(const std::shared_ptr<ISDKInfoProvider>& provider) override;
    // The device id and game version come from the provider's app side; a provider without one
    // leaves them as they are.
    void UpdateConfig(const std::shared_ptr<ISDKInfoProvider>& provider) override;
    // The home page, without a diagnosis prompt; the pay total is not used.
    void ShowFaqs(float payTotal) override;
    // Nothing to do: the services client names the player itself.
    void SetUserInfo(const std::shared_ptr<ISDKInfoProvider>& provider) override;
    void OpenQuestionnaire(const std::string& id, const std::string& sendId) override;

    // The guard of this object: callbacks bound to it (Host::Bind) do nothing once it has gone.
    Host::WeakGuard Lifeline() const { return m_Lifetime.Guard(); }

private:
    std::int32_t m_UnreadMsgCount = 0;
    Host::Event<std::int32_t> m_MessageReceived;
    // The count reaches the object only while it lives.
    Host::Lifetime m_Lifetime;
};

}  // namespace Qor
