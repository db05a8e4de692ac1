#include "services/Runtime/Mail/SDKMail.h"

#include <exception>

#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Mail/Tool/MailTool.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

constexpr const char* kClosed = "sdk mail service isn't opened";

void Log(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->Log(message);
}
void LogError(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->LogError(message);
}

bool Opened() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub && hub->ServiceStatus().MailServiceOpened;
}

// False, with the warning and the refusal, when the mail service is closed.
bool CheckOpened(const SDKMail::SDKMailCallBack& callBack) {
    if (Opened()) return true;
    if (auto* log = Utils::LogUtil::I()) log->LogWarning(kClosed);
    if (callBack) callBack(false, kClosed, std::nullopt);
    return false;
}

SDKMailImplement* Mail() {
    return SDKMailImplement::Instance();
}

template <typename T>
void Guarded(const char* line, const char* answer, const OnVynFinish<std::optional<T>>& callback,
             const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        Log(Host::Format(line, std::string(e.what())));
        if (callback) callback(false, Codes::CODE_EXCEPTION, std::string(answer) + e.what(), std::nullopt);
    }
}

}  // namespace

void SDKMail::Init(SDKMailCallBack callBack, std::shared_ptr<Param> param,
                   SDKMailImplement::SDKMailDataListCallBack newMailCallBack,
                   SDKMailImplement::SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback,
                   SDKMailImplement::MailDeleteCallBack mailDeleteCallback) {
    if (!Opened()) {
        if (auto* log = Utils::LogUtil::I()) log->LogWarning(kClosed);
        return;
    }
    auto* mail = Mail();
    if (!mail) return;
    mail->Init(std::move(newMailCallBack), std::move(mailSyncBriefCallback), std::move(mailDeleteCallback));
    mail->ServerInfo(std::move(param),
                     [callBack](bool success, const std::string& message, const std::optional<nlohmann::json>& reply) {
                         if (callBack) callBack(success, message, reply);
                     });
}

void SDKMail::Deinit() {
    if (auto* mail = Mail()) mail->DeInit();
}

void SDKMail::GetBoxInfo(SDKMailCallBackOf<std::optional<std::vector<BoxInfo>>> callBack) {
    auto* mail = Mail();
    if (!mail || !mail->_isInit) {
        LogError("邮件SDK必须先初始化才能调用 `SDKMail.GetBoxInfo` 方法");
        if (callBack) callBack(false, -1, "`SDKMail.GetBoxInfo` call method while must init first", std::nullopt);
        return;
    }
    if (!mail->_isGetBriefComplete) {
        constexpr const char* text = "`SDKMail.GetBoxInfo` method must wait sync mail brief complete";
        LogError(text);
        if (callBack) callBack(false, -1, text, std::nullopt);
        return;
    }
    if (callBack) callBack(true, 0, "success", MailCacheManager::GetBoxInfo());
}

void SDKMail::GetMailListNew(std::int64_t startMailID, std::int32_t numberOfPage, std::int32_t boxID,
                             SDKMailImplement::SDKMailDataListCallBack callBack) {
    auto* mail = Mail();
    if (!mail || !mail->_isGetBriefComplete) {
        LogError("`SDKMail.GetMailListNew` method must wait sync mail brief complete");
        if (callBack) callBack(false, "GetMailListNew Failed,Get Brief Not Complete.", std::vector<MailData>{});
        return;
    }
    if (numberOfPage < 1) {
        LogError("`SDKMail.GetMailListNew` numberOfPage must > 0 ," + std::to_string(numberOfPage));
        if (callBack) callBack(false, "GetMailListNew Failed,numberOfPage must > 0.", std::vector<MailData>{});
        return;
    }
    auto page = MailCacheManager::LoadMails(boxID, startMailID, numberOfPage);
    if (callBack) callBack(true, "success", page);
}

void SDKMail::GetMailContent(std::int64_t mailId, SDKMailImplement::SDKMailDataCallBack callBack) {
    if (auto* mail = Mail()) mail->GetMailContent(mailId, std::move(callBack));
}

void SDKMail::DeleteMail(const std::string& gidList, const std::string& nmidList, SDKMailCallBack callBack,
                         bool deleteRelation, std::shared_ptr<Param> param) {
    if (!CheckOpened(callBack)) return;
    std::vector<std::int64_t> ids;
    for (const auto& part : Host::TextUtil::Split(nmidList, U',')) {
        std::int64_t id = 0;
        if (Host::TryParse(Host::TextUtil::Trim(part), id)) ids.push_back(id);
    }
    DeleteMails(gidList, ids, std::move(param), std::move(callBack), deleteRelation);
}

void SDKMail::DeleteMails(const std::string& gidList, const std::optional<std::vector<std::int64_t>>& mailIDs,
                          std::shared_ptr<Param> param, SDKMailCallBack callBack, bool deleteRelation) {
    if (auto* mail = Mail()) mail->DeleteMails(gidList, mailIDs, std::move(param), std::move(callBack), deleteRelation);
}

void SDKMail::DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched, SDKMailCallBack callBack,
                            std::shared_ptr<Param> param) {
    if (!CheckOpened(callBack)) return;
    if (auto* mail = Mail())
        mail->DeleteBoxMail(boxID, reserveUnreadOrAttachmentUnfetched, std::move(callBack), std::move(param));
}

void SDKMail::ReadMail(const std::string& mailID, SDKMailCallBack callBack, bool markRead,
                       std::shared_ptr<Param> param) {
    if (!CheckOpened(callBack)) return;
    if (auto* mail = Mail()) mail->ReadMail(mailID, std::move(callBack), markRead, std::move(param));
}

void SDKMail::ReadMails(const std::optional<std::vector<std::int64_t>>& mailIds, SDKMailCallBack callBack,
                        std::shared_ptr<Param> param) {
    if (auto* mail = Mail()) mail->ReadMails(mailIds, std::move(callBack), std::move(param));
}

void SDKMail::ReadMails(const std::optional<std::string>& mailIds, SDKMailCallBack callBack,
                        std::shared_ptr<Param> param) {
    std::optional<std::vector<std::int64_t>> ids;
    if (mailIds) {
        ids.emplace();
        for (const auto& part : Host::TextUtil::Split(*mailIds, U',')) ids->push_back(Tool::MailTool::ParseInt64(part));
    }
    ReadMails(ids, std::move(callBack), std::move(param));
}

void SDKMail::CollectionMail(const std::string& mailIDs, const std::string& boxID, SDKMailCallBack callBack,
                             std::shared_ptr<Param> param) {
    MoveMail(mailIDs, boxID, std::move(callBack), std::move(param), 0);
}

void SDKMail::MoveMail(const std::string& mailIDList, const std::string& boxID, SDKMailCallBack callBack,
                       std::shared_ptr<Param> param, std::uint64_t resetExpireTime) {
    if (!CheckOpened(callBack)) return;
    if (auto* mail = Mail()) mail->MoveMail(mailIDList, boxID, std::move(callBack), std::move(param), resetExpireTime);
}

void SDKMail::CopyMail(const std::string& fromGameId, const std::string& fromActualType,
                       const std::string& fromActualId, SDKMailCallBack callBack, std::shared_ptr<Param> param) {
    if (!CheckOpened(callBack)) return;
    if (auto* mail = Mail())
        mail->CopyMail(fromGameId, fromActualType, fromActualId, std::move(callBack), std::move(param));
}

void SDKMail::SendMail(const std::string& payload, SDKMailCallBack callBack, std::shared_ptr<Param> param) {
    if (!CheckOpened(callBack)) return;
    if (auto* mail = Mail()) mail->SendMail(payload, std::move(callBack), std::move(param));
}

void SDKMail::SendMail(const MailStruct& payload, SDKMailCallBack callBack, std::shared_ptr<Param> param) {
    if (!CheckOpened(callBack)) return;
    SendMail(payload.ToPayload(), std::move(callBack), std::move(param));
}

void SDKMail::GetShareMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                            OnVynFinish<std::optional<std::vector<MailData>>> callback) {
    Guarded<std::vector<MailData>>("Exception get share mails.e={0}", "Exception get share mails.e=", callback, [&] {
        if (auto* mail = Mail()) mail->GetShareMails(mailIds ? &*mailIds : nullptr, callback);
    });
}

void SDKMail::ShareMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                         OnVynFinish<std::optional<std::vector<std::int64_t>>> callback) {
    Guarded<std::vector<std::int64_t>>("Exception share mails.e={0}", "Exception share mails.e=", callback, [&] {
        if (auto* mail = Mail()) mail->ShareMails(mailIds ? &*mailIds : nullptr, callback);
    });
}

void SDKMail::UnShareMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                           OnVynFinish<std::optional<std::vector<std::int64_t>>> callback) {
    Guarded<std::vector<std::int64_t>>("Exception UnShare mails.e={0}", "Exception UnShare mails.e=", callback, [&] {
        if (auto* mail = Mail()) mail->UnShareMails(mailIds ? &*mailIds : nullptr, callback);
    });
}

}  // namespace Vyn
