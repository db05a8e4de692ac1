// Vyn::SDKMail: the app's mail facade. It starts and stops the mail client, serves box summaries and
// pages from the local cache, and forwards every other operation to Vyn::SDKMailImplement, which
// answers on the main thread. Operations that first check that the mail service is open say so.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Mail/MailStruct.h"
#include "services/Runtime/Mail/SDKMailImplement.h"

namespace Vyn {

class SDKMail {
public:
    using SDKMailCallBack = SDKMailImplement::SDKMailImplementCallBack;
    template <typename T>
    using SDKMailCallBackOf =
        std::function<void(bool success, std::int32_t errorCode, const std::string& errMsg, T data)>;
    using Param = SDKMailImplement::Param;

    // Checks the service, starts the client and asks "/info"; its answer goes to callBack.
    static void Init(SDKMailCallBack callBack = nullptr, std::shared_ptr<Param> param = nullptr,
                     SDKMailImplement::SDKMailDataListCallBack newMailCallBack = nullptr,
                     SDKMailImplement::SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback = nullptr,
                     SDKMailImplement::MailDeleteCallBack mailDeleteCallback = nullptr);
    static void Deinit();

    static void GetBoxInfo(SDKMailCallBackOf<std::optional<std::vector<BoxInfo>>> callBack = nullptr);
    static void GetMailListNew(std::int64_t startMailID, std::int32_t numberOfPage, std::int32_t boxID,
                               SDKMailImplement::SDKMailDataListCallBack callBack);
    static void GetMailContent(std::int64_t mailId, SDKMailImplement::SDKMailDataCallBack callBack);

    // Checks the service ("Please use DeleteMails method replace as soon as possible.").
    static void DeleteMail(const std::string& gidList, const std::string& nmidList, SDKMailCallBack callBack,
                           bool deleteRelation = true, std::shared_ptr<Param> param = nullptr);
    static void DeleteMails(const std::string& gidList, const std::optional<std::vector<std::int64_t>>& mailIDs,
                            std::shared_ptr<Param> param, SDKMailCallBack callBack, bool deleteRelation = true);
    // Checks the service.
    static void DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched,
                              SDKMailCallBack callBack, std::shared_ptr<Param> param = nullptr);
    // Checks the service.
    static void ReadMail(const std::string& mailID, SDKMailCallBack callBack, bool markRead = true,
                         std::shared_ptr<Param> param = nullptr);
    static void ReadMails(const std::optional<std::vector<std::int64_t>>& mailIds, SDKMailCallBack callBack,
                          std::shared_ptr<Param> param = nullptr);
    // The text form (" SDKMail.ReadMails(List<long> mailIds,SDKMailCallBack callBack, Dictionary<string,
    // object> param=null)"): every part of the text is an id, 0 when blank or no number.
    static void ReadMails(const std::optional<std::string>& mailIds, SDKMailCallBack callBack,
                          std::shared_ptr<Param> param = nullptr);
    // Checks the service.
    static void CollectionMail(const std::string& mailIDs, const std::string& boxID, SDKMailCallBack callBack,
                               std::shared_ptr<Param> param = nullptr);
    static void MoveMail(const std::string& mailIDList, const std::string& boxID, SDKMailCallBack callBack,
                         std::shared_ptr<Param> param = nullptr, std::uint64_t resetExpireTime = 0);
    static void CopyMail(const std::string& fromGameId, const std::string& fromActualType,
                         const std::string& fromActualId, SDKMailCallBack callBack,
                         std::shared_ptr<Param> param = nullptr);
    static void SendMail(const std::string& payload, SDKMailCallBack callBack, std::shared_ptr<Param> param = nullptr);
    static void SendMail(const MailStruct& payload, SDKMailCallBack callBack, std::shared_ptr<Param> param = nullptr);

    static void GetShareMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                              OnVynFinish<std::optional<std::vector<MailData>>> callback = nullptr);
    static void ShareMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                           OnVynFinish<std::optional<std::vector<std::int64_t>>> callback = nullptr);
    static void UnShareMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                             OnVynFinish<std::optional<std::vector<std::int64_t>>> callback = nullptr);
};

}  // namespace Vyn
