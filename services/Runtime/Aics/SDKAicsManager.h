// Vyn::SDK::AICS::SDKAicsManager: the bridge to the customer-service library
// (com.vyn.aics.AiCustomServiceSDK): configures it from the shared parameter record, opens its
// pages (FAQ home and details, forms, questionnaires, redemption codes, reports), runs its silent
// network diagnosis and screen protection, tells whether its pages are on screen and relays the
// unread-message count. Without the library every operation only logs and answers false where it
// answers. Main thread; the library's listeners answer on the Android thread and their results
// reach the callbacks at a pump of the main-thread queue, to the callback set when it runs.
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
    static constexpr const char* NetDiagnoseListener = "com.vyn.aics.listener.INetDiagnoseListener";
    static constexpr const char* ReportResultListener = "com.vyn.aics.listener.IReportResultListener";

    using UnreadMessageCallback = std::function<void(std::int32_t unreadMessageCount)>;
    using SilentNetDiagnoseCallback = std::function<void(bool isSuccess, const std::string& message)>;
    using ReportCallback = std::function<void(bool success, const std::string& message)>;
    // Kept by ScreenProtectionSetUp; the library takes no listener, so nothing calls it.
    using ScreenShotCallback = std::function<void()>;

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
    void ShowFaqDetail(const std::string& detailId, const std::optional<std::string>& launchDiagnoseConfirm);
    // Opens the form only while no page is on screen; otherwise only logs.
    void ShowFormPage(const std::string& formId, const std::optional<std::string>& launchDiagnoseConfirm);
    void SilentNetDiagnose(SilentNetDiagnoseCallback callback);
    // Refused (logged) when any id is blank.
    void OpenRedemptionCode(const std::string& serverId, const std::string& playerId, const std::string& configId);
    void ScreenProtectionSetUp(ScreenShotCallback callback);
    void ScreenProtectionClear();
    // Reports a player, as the current character (without one: (false, "need login first.") at the
    // next pump).
    void Reports(const std::string& reportedId, const std::string& content, const std::string& reason,
                 const std::string& place, const std::string& serverId, const std::string& reportedName,
                 const std::string& reportedLan, const std::string& remark, std::int64_t reportedTalkAt,
                 ReportCallback callback);

private:
    // The library object, fetched once and kept; a failed fetch is logged and tried again next time.
    const Platform::Android::JavaObject* GetAndroidAicsInstance();

    Platform::Android::JavaObject _aicsSDKInstance;
    UnreadMessageCallback _unreadMessageCallback;
    SilentNetDiagnoseCallback _silentNetDiagnoseCallback;
    ReportCallback _reportCallback;
    ScreenShotCallback _screenShotCallback;
};

}  // namespace Vyn::SDK::AICS
