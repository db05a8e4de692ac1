// Vyn::SDK::AICS::SDKAicsManager: the bridge to the customer-service library
// (com.vyn.aics.AiCustomServiceSDK): configures it from the shared parameter record, opens its home
// page and questionnaires, tells whether its pages are on screen and relays the unread-message
// count. Without the library every operation only logs and answers false where it answers.
// Main thread; the library's listener answers on the Android thread and the count reaches the
// callback at a pump of the main-thread queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Aics/AicsParamConfig.h"

namespace Vyn::SDK::AICS {

class SDKAicsManager {
public:
    static constexpr const char* AndroidClass = "com.vyn.aics.AiCustomServiceSDK";
    static constexpr const char* UnreadMessageListener = "com.vyn.aics.listener.IUnreadMessageCountListener";
    static constexpr const char* QuestionnaireSubmitListener = "com.vyn.aics.listener.IQuestionnaireSubmitListener";

    using UnreadMessageCallback = std::function<void(std::int32_t unreadMessageCount)>;

    // The running host's bridge; without a host one that keeps nothing.
    static SDKAicsManager& Instance();

    bool IsAicsShowing();
    // Makes `config` the shared record and starts the library with it; the library's answer, false
    // without it (or for a null record).
    bool UpdateConfig(std::shared_ptr<AicsParamConfig> config);
    // The callback replaces the one set before; a count is delivered only while one is set.
    void SetUnreadMessageListener(UnreadMessageCallback callback);
    // The home page; without a diagnosis prompt the library gets an empty text.
    void ShowAllFaqSections(const std::optional<std::string>& launchDiagnoseConfirm = std::nullopt);
    void OpenQuestionnairePage(const std::string& questionnaireId, const std::string& distributeId);

private:
    // The library object, fetched once and kept; a failed fetch is logged and tried again next time.
    const Platform::Android::JavaObject* GetAndroidAicsInstance();

    Platform::Android::JavaObject _aicsSDKInstance;
    UnreadMessageCallback _unreadMessageCallback;
};

}  // namespace Vyn::SDK::AICS
