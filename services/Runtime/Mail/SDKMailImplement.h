// Vyn::SDKMailImplement: the mail client. It keeps the local mail cache in step with the mail
// service: the start synchronisation (id list, lost mails, status sync, briefs), the 30-second
// polling, the mail notifications that arrive over chat, the rooms of the character's mail groups,
// and the operations behind Vyn::SDKMail. One per running host; main thread (every answer and
// event arrives there).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/loop/EngineContext.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Mail/MailData.h"
#include "services/Runtime/Mail/MailStruct.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

// Turns each mail operation into a request and, once the answer counts as a success, brings the
// cached mails in line with it. Operations check their arguments, fill a parameter map and go out
// through Get, Post, Put or Delete; long id lists for deletes and reads are cut into batches that
// run one after another. Two pieces of state steer this: MailBriefPullLimit sets the batch size,
// and _contentIdDictionary stops a body from being requested twice at once. Answers that need the
// client again look it up through Instance() and check for null.
class SDKMailImplement {
public:
    // (success, message, reply object; none when the body was no JSON object).
    using SDKMailImplementCallBack =
        std::function<void(bool success, const std::string& message, const std::optional<nlohmann::json>& data)>;
    using SDKMailDataCallBack =
        std::function<void(bool success, const std::string& message, const std::optional<MailData>& data)>;
    using SDKMailDataListCallBack =
        std::function<void(bool success, const std::string& message, const std::optional<std::vector<MailData>>& data)>;
    using SDKMailSyncBriefCompleteCallBack = std::function<void()>;
    using MailDeleteCallBack = OnVynFinish<std::vector<std::int64_t>>;
    using Param = SDKCore::ParamMap;

    static constexpr int HeartbeatInterval = 30;
    static constexpr const char* TimerIdHeartbeat = "TimerId_Mail_Heartbeat";
    static constexpr const char* TimerIdNewMail = "TimerId_Mail_NewMail";
    static constexpr const char* TimerIdOnNewMailDeal = "TimerId_Mail_OnNewMailDeal";
    static constexpr int RETRY_TIMES_LIMIT = 3;
    // BatchSize() falls back to this while MailBriefPullLimit is below 1, which includes its
    // starting value of 0.
    static constexpr int DEFAULT_LIMIT = 100;

    // The running host's client, made on first use; null without a host.
    static SDKMailImplement* Instance();
    explicit SDKMailImplement(Host::EngineContext& engine);
    ~SDKMailImplement();

    // ---- request helpers ----

    void Get(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack);
    void Post(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack);
    void Put(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack);
    void Delete(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack);
    // The batch size of id lists: the polled pull limit when it is 1 or more, else 100.
    int BatchSize() const { return MailBriefPullLimit >= 1 ? MailBriefPullLimit : DEFAULT_LIMIT; }

    // ---- start, stop and synchronisation ----

    void Init(SDKMailDataListCallBack newMailCallBack, SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback,
              MailDeleteCallBack mailDeleteCallback);
    void DeInit();
    void ServerInfo(std::shared_ptr<Param> param, SDKMailImplementCallBack callBack);
    void GetMailIDList(int tryCount);
    void SyncMailStatus(std::vector<std::int64_t> ids, std::int64_t startIndex);
    void GetMailBrief(const std::vector<std::int64_t>& mailIds, SDKMailDataListCallBack callBack,
                      std::int64_t startIndex, std::optional<std::vector<MailData>> result, bool isFirstSync,
                      bool isInternalCall);
    void GetMailBriefLimit(std::vector<std::int64_t> ids, SDKMailDataListCallBack callBack, int tryCount);
    void GetBriefComplete(bool isFirst);
    void SyncMailStatusComplete();
    void PollingOfflineMails();
    void NewMail(const std::vector<std::int64_t>& mailIds);
    void OnNewMailDeal(const std::vector<std::int64_t>& mailIds);
    void DeleteLostMail(const std::vector<std::int64_t>& mailIds);
    void GetMailBoxGroupList();

    // ---- operations (answers on the main thread) ----

    void GetMailContent(std::int64_t mailId, SDKMailDataCallBack callBack);
    // Takes a list of any length and splits it by BatchSize(). A missing or an empty list is
    // refused with an empty JSON object as data. The final answer's "id_list" gathers the ids
    // reported by the batches that succeeded, or is null when none were reported.
    void DeleteMails(const std::string& gidList, const std::optional<std::vector<std::int64_t>>& mailIds,
                     std::shared_ptr<Param> param, SDKMailImplementCallBack callBack, bool deleteRelation);
    // Sends one delete request for the whole batch without splitting it, so the caller keeps the
    // batch within the size limit. An empty batch is refused.
    void DeleteMailsDirectly(const std::string& gidList, const std::vector<std::int64_t>& batch,
                             std::shared_ptr<Param> param, bool deleteRelation, SDKMailImplementCallBack callBack);
    void DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched,
                       SDKMailImplementCallBack callBack, std::shared_ptr<Param> param);
    // Handles one mail and can also set it back to unread, by passing markRead as false; ReadMails
    // can only mark as read.
    void ReadMail(const std::string& mailID, SDKMailImplementCallBack callBack, bool markRead,
                  std::shared_ptr<Param> param);
    // Splits the list like DeleteMails, but "id_list" in the final answer holds the ids that were
    // sent, not ids taken from the replies.
    void ReadMails(const std::optional<std::vector<std::int64_t>>& mailIds, SDKMailImplementCallBack callBack,
                   std::shared_ptr<Param> param);
    // resetExpireTime is a number of seconds counted from now. With 0 the cached expiry becomes 0,
    // unless the reply names one.
    void MoveMail(const std::string& mailIDList, const std::string& boxID, SDKMailImplementCallBack callBack,
                  std::shared_ptr<Param> param, std::uint64_t resetExpireTime);
    void CopyMail(const std::string& fromGameId, const std::string& fromActualType, const std::string& fromActualId,
                  SDKMailImplementCallBack callBack, std::shared_ptr<Param> param);
    void SendMail(const std::string& payload, SDKMailImplementCallBack callBack, std::shared_ptr<Param> param);
    // Takes 1 to 50 ids; a null pointer, an empty list or a longer one is refused with
    // CODE_ARGS_INVALID. The list is read before the call returns, so the caller need not keep it
    // alive.
    void GetShareMails(const std::vector<std::int64_t>* mailIds,
                       OnVynFinish<std::optional<std::vector<MailData>>> callback);
    // Has the same limits as GetShareMails. Once the request has gone out, the callback receives
    // the requested ids on failure as well as on success.
    void ShareMails(const std::vector<std::int64_t>* mailIds,
                    OnVynFinish<std::optional<std::vector<std::int64_t>>> callback);
    void UnShareMails(const std::vector<std::int64_t>* mailIds,
                      OnVynFinish<std::optional<std::vector<std::int64_t>>> callback);

    // ---- state ----

    std::optional<MailGroupList> _groupList;
    bool _isInit = false;
    bool _isGetBriefComplete = false;
    bool _isSyncMailStatusComplete = false;
    std::string _characterId;
    bool _isGetNewMailComplete = true;
    // Holds the content ids whose body request is still running. Presence of the key is what
    // counts, not the bool; GetMailContent adds the entry before sending and its answer erases it.
    std::unordered_map<std::int64_t, bool> _contentIdDictionary;
    SDKMailDataListCallBack _newMailcallBack;
    SDKMailSyncBriefCompleteCallBack _mailSyncBriefCallback;
    MailDeleteCallBack _mailDeleteCallback;
    // Read again for each batch through BatchSize(), so a new value takes effect in the middle of
    // a running delete or read.
    int MailBriefPullLimit = 0;
    Names::ServerName ServerName = Names::ServerName::Mailserver;

private:
    void Request(SDKCore::Method method, const std::string& path, std::shared_ptr<Param> param,
                 SDKMailImplementCallBack callBack);
    // The caller's parameters copied, or a refusal naming a key the operation sets (nothing sent).
    std::shared_ptr<Param> Extra(const std::shared_ptr<Param>& param, std::initializer_list<const char*> keys,
                                 const SDKMailImplementCallBack& callBack);
    // Sends the batch that begins at index start, then calls itself from the answer. collected
    // stays empty until a batch reports ids, which keeps "nothing reported" apart from an empty
    // list.
    void DeleteBatches(std::string gidList, std::vector<std::int64_t> ids, std::size_t start,
                       std::shared_ptr<Param> param, bool deleteRelation, SDKMailImplementCallBack callBack,
                       std::optional<std::vector<nlohmann::json>> collected);
    // Works like DeleteBatches, with collected filled from the batches sent. ids is held by value
    // because it has to outlive the caller's list.
    void ReadBatches(std::vector<std::int64_t> ids, std::size_t start, std::shared_ptr<Param> param,
                     SDKMailImplementCallBack callBack, std::optional<std::vector<std::int64_t>> collected);
    // Has no check for an empty batch; ReadMails refuses an empty list before the first batch is
    // cut.
    void ReadMailsDirectly(const std::vector<std::int64_t>& batch, std::shared_ptr<Param> param,
                           SDKMailImplementCallBack callBack);
    void OnCharacterLogin(const std::string& characterId);
    void ChatOnLogin();
    void NewMailEvent(const std::vector<Host::Any>& args);
    void MailStatusChangeEvent(const std::vector<Host::Any>& args);
    void NewMailToGroup(const std::vector<Host::Any>& args);
    void GroupMemberAdd(const std::vector<Host::Any>& args);
    void StartHeartBeat();
    void StopHeartBeat();
};

}  // namespace Vyn
