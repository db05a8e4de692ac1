#include "integration/Script/CustomerServices/AICustomerService.h"

#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "integration/Script/SDK/IAppInfoProvider.h"
#include "services/Runtime/Aics/AicsParamConfig.h"
#include "services/Runtime/Aics/SDKAicsManager.h"

namespace Qor {

namespace {
using Vyn::SDK::AICS::AicsParamConfig;
using Vyn::SDK::AICS::SDKAicsManager;
}  // namespace

bool AICustomerService::Shown() {
    return SDKAicsManager::Instance().IsAicsShowing();
}

void AICustomerService::Init(const std::shared_ptr<ISDKInfoProvider>& provider) {
    UpdateConfig(provider);
    SDKAicsManager::Instance().SetUnreadMessageListener(Host::Bind(this, [this](std::int32_t count) {
        m_UnreadMsgCount = count;
        m_MessageReceived.Raise(count);
    }));
}

void AICustomerService::UpdateConfig(const std::shared_ptr<ISDKInfoProvider>& provider) {
    const std::shared_ptr<AicsParamConfig> config = AicsParamConfig::Current();
    if (const auto* app = dynamic_cast<const IAppInfoProvider*>(provider.get())) {
        config->Udid = app->UDID();
        config->GameVersion = app->GameVersion();
    }
    config->GameLanguage = Localization::LocalizationMgr::CurrentLanguage();
    config->LogFilePath = LogDispatcher::LogFilePath();
    SDKAicsManager::Instance().UpdateConfig(config);
}

void AICustomerService::ShowFaqs(float /*payTotal*/) {
    SDKAicsManager::Instance().ShowAllFaqSections();
}

void AICustomerService::SetUserInfo(const std::shared_ptr<ISDKInfoProvider>& /*provider*/) {}

void AICustomerService::OpenQuestionnaire(const std::string& id, const std::string& sendId) {
    SDKAicsManager::Instance().OpenQuestionnairePage(id, sendId);
}

}  // namespace Qor
