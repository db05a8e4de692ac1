// The mail client's requests, start and stop, and synchronisation: the id list at start, the status
// sync, the brief download in batches, the polling, new and lost mails, and the chat's mail events.
#include "services/Runtime/Mail/SDKMailImplement.h"

#include <algorithm>

#include "host/base/Format.h"
#include "host/base/Json.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Mail/Tool/MailTool.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::json;
using Tool::MailTool;
using Event = V3SDKManager::V3EventType;

Host::EngineLocal<SDKMailImplement> g_mail;

constexpr const char* kChatLogin = "ChatHandlerOnLogin";
constexpr const char* kChatReLogin = "ChatHandlerOnReLogin";

void Log(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->Log(message);
}
void LogError(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->LogError(message);
}

std::string Dump(const std::optional<json>& reply) {
    return reply ? reply->dump() : std::string();
}

bool HasErrorMsg(const json& reply) {
    return reply.contains("error_msg");
}
bool BlankErrorMsg(const json& reply) {
    const auto it = reply.find("error_msg");
    return it == reply.end() || Host::TextUtil::IsNullOrWhiteSpace(MailTool::ValueText(&*it));
}

// The batch [start, start + min(count - start, limit)).
std::vector<std::int64_t> Batch(const std::vector<std::int64_t>& ids, std::int64_t start, int limit) {
    const auto from = static_cast<std::size_t>(std::max<std::int64_t>(start, 0));
    if (from >= ids.size()) return {};
    const std::size_t size = std::min(ids.size() - from, static_cast<std::size_t>(limit));
    return {ids.begin() + static_cast<std::ptrdiff_t>(from), ids.begin() + static_cast<std::ptrdiff_t>(from + size)};
}

std::optional<Chat::Payload> PayloadOf(const std::vector<Host::Any>& args) {
    if (args.empty()) return std::nullopt;
    if (const auto* payload = std::any_cast<Chat::Payload>(&args[0])) return *payload;
    return std::nullopt;
}

std::vector<std::int64_t> Ids(const std::optional<std::vector<LostMail>>& mails) {
    std::vector<std::int64_t> ids;
    if (mails)
        for (const auto& m : *mails) ids.push_back(m.GetMailId());
    return ids;
}

std::shared_ptr<Utils::TimerManager> Timers() {
    return Utils::TimerManager::Instance();
}

}  // namespace

SDKMailImplement* SDKMailImplement::Instance() {
    return g_mail.Get();
}

SDKMailImplement::SDKMailImplement(Host::EngineContext& /*engine*/) {}

SDKMailImplement::~SDKMailImplement() = default;

// ---- requests ----

void SDKMailImplement::Request(SDKCore::Method method, const std::string& path, std::shared_ptr<Param> param,
                               SDKMailImplementCallBack callBack) {
    SDKCore::VYNCharacterRequest(ServerName, path, method, std::move(param),
                                 [method, callBack](bool success, const std::optional<std::string>& message,
                                                    const std::optional<std::string>& content) {
                                     if (!callBack) return;
                                     std::optional<json> reply;
                                     const std::string body = content.value_or(std::string());
                                     if (method == SDKCore::Method::Get && Host::TextUtil::IsNullOrWhiteSpace(body)) {
                                         reply = json::object();
                                     } else if (auto parsed = Host::ParseJson(body); parsed && parsed->is_object()) {
                                         reply = std::move(*parsed);
                                     }
                                     callBack(success, message.value_or(std::string()), reply);
                                 });
}

void SDKMailImplement::Get(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack) {
    Request(SDKCore::Method::Get, path, std::move(param), std::move(callBack));
}
void SDKMailImplement::Post(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack) {
    Request(SDKCore::Method::Post, path, std::move(param), std::move(callBack));
}
void SDKMailImplement::Put(const std::string& path, std::shared_ptr<Param> param, SDKMailImplementCallBack callBack) {
    Request(SDKCore::Method::Put, path, std::move(param), std::move(callBack));
}
void SDKMailImplement::Delete(const std::string& path, std::shared_ptr<Param> param,
                              SDKMailImplementCallBack callBack) {
    Request(SDKCore::Method::Delete, path, std::move(param), std::move(callBack));
}

// ---- start and stop ----

void SDKMailImplement::Init(SDKMailDataListCallBack newMailCallBack,
                            SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback,
                            MailDeleteCallBack mailDeleteCallback) {
    Log("Initialing mail sdk.");
    _newMailcallBack = std::move(newMailCallBack);
    _mailSyncBriefCallback = std::move(mailSyncBriefCallback);
    _mailDeleteCallback = std::move(mailDeleteCallback);
    V3SDKManager* hub = V3SDKManager::Instance();
    _characterId = hub ? hub->CharacterInfo().CharacterId : std::string();
    if (hub) {
        const auto chatLogin = [](const V3SDKManager::EventArgs&) {
            if (auto* self = Instance()) self->ChatOnLogin();
        };
        hub->RegisterEvent(std::string(kChatLogin), chatLogin, this);
        hub->RegisterEvent(std::string(kChatReLogin), chatLogin, this);
        hub->RegisterEvent(
            Event::NewMailToGroup,
            [](const V3SDKManager::EventArgs& args) {
                if (auto* self = Instance()) self->NewMailToGroup(args);
            },
            this);
        hub->RegisterEvent(
            Event::GroupMemberAdd,
            [](const V3SDKManager::EventArgs& args) {
                if (auto* self = Instance()) self->GroupMemberAdd(args);
            },
            this);
        hub->RegisterEvent(
            Event::OnCharacterLogin,
            [](const V3SDKManager::EventArgs& args) {
                const auto* id = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
                if (auto* self = Instance(); self && id) self->OnCharacterLogin(*id);
            },
            this);
    }
    _isGetBriefComplete = false;
    _isSyncMailStatusComplete = false;
    MailCacheManager::Init();
    GetMailIDList(1);
    if (hub) {
        hub->RegisterEvent(
            Event::RefreshMail,
            [](const V3SDKManager::EventArgs& args) {
                if (auto* self = Instance()) self->NewMailEvent(args);
            },
            this);
        hub->RegisterEvent(
            Event::MailStatusChange,
            [](const V3SDKManager::EventArgs& args) {
                if (auto* self = Instance()) self->MailStatusChangeEvent(args);
            },
            this);
    }
    StartHeartBeat();
    _isInit = true;
}

void SDKMailImplement::DeInit() {
    Log("DeInitial mail sdk.");
    _newMailcallBack = nullptr;
    _mailSyncBriefCallback = nullptr;
    _mailDeleteCallback = nullptr;
    V3SDKManager* hub = V3SDKManager::Instance();
    if (hub) {
        hub->UnregisterEvent(std::string(kChatLogin), this);
        hub->UnregisterEvent(std::string(kChatReLogin), this);
        hub->UnregisterEvent(Event::NewMailToGroup, this);
        hub->UnregisterEvent(Event::GroupMemberAdd, this);
    }
    MailCacheManager::DeInit();
    if (hub) {
        hub->UnregisterEvent(Event::RefreshMail, this);
        hub->UnregisterEvent(Event::MailStatusChange, this);
        hub->UnregisterEvent(Event::OnCharacterLogin, this);
    }
    StopHeartBeat();
    _characterId.clear();
    _isInit = false;
    Log("DeInitialed vyn sdk mail.");
}

void SDKMailImplement::StartHeartBeat() {
    Log("Started vyn mail sdk heartbeat.");
    if (auto timers = Timers())
        timers->RegisterTimer(
            TimerIdHeartbeat, static_cast<float>(HeartbeatInterval),
            [] {
                if (auto* self = Instance()) self->PollingOfflineMails();
            },
            -1, true);
}

void SDKMailImplement::StopHeartBeat() {
    Log("Stop vyn mail sdk heartbeat.");
    if (auto timers = Timers()) timers->UnregisterTimer(TimerIdHeartbeat);
}

void SDKMailImplement::ServerInfo(std::shared_ptr<Param> param, SDKMailImplementCallBack callBack) {
    Get("/info", std::move(param),
        [callBack](bool success, const std::string& message, const std::optional<json>& reply) {
            if (callBack) callBack(success && reply && !HasErrorMsg(*reply), message, reply);
        });
}

// ---- the id list ----

void SDKMailImplement::GetMailIDList(int tryCount) {
    Get("/mail/nmid", nullptr, [tryCount](bool success, const std::string& message, const std::optional<json>& reply) {
        auto* self = Instance();
        if (!self) return;
        const json* codeValue = nullptr;
        const json* nmids = nullptr;
        if (reply) {
            if (auto it = reply->find("error_code"); it != reply->end()) codeValue = &*it;
            if (auto it = reply->find("nmids"); it != reply->end()) nmids = &*it;
        }
        const bool codeOk = !codeValue || (codeValue->is_number_integer() && codeValue->get<std::int64_t>() == 0) ||
                            (codeValue->is_number_float() && codeValue->get<double>() == 0);
        bool done = false;
        if (success && reply && codeOk && nmids && nmids->is_array()) {
            try {
                std::vector<std::int64_t> server;
                for (const auto& id : *nmids) server.push_back(MailTool::ToId(id));
                const auto cached = MailCacheManager::LoadAllBoxMailIDList();
                const auto lost = MailTool::GetArrayNewValue(cached, server);
                if (!lost.empty()) {
                    Log(Host::Format("To delete lost mail after GetMailIDList.{0}", lost.size()));
                    self->DeleteLostMail(lost);
                }
                self->SyncMailStatus(MailCacheManager::GetMailIdsWithNeedUpdateStatus(), 0);
                const auto missing = MailTool::GetArrayNewValue(server, cached);
                if (!missing.empty()) {
                    self->GetMailBrief(
                        missing,
                        [server](bool, const std::string&, const std::optional<std::vector<MailData>>& mails) {
                            if (mails && !mails->empty()) MailCacheManager::SaveMailIDList(&server);
                        },
                        0, std::nullopt, true, false);
                } else {
                    self->GetBriefComplete(true);
                }
                done = true;
            } catch (const std::exception& e) {
                LogError(Host::Format("Exception get mail id list。message: {0},data:{1}", std::string(e.what()),
                                      Dump(reply)));
            }
        } else {
            Log(Host::Format("Failed get mail id list,id list is null or empty。count={0} message: {1},data:{2}",
                             tryCount, message, Dump(reply)));
        }
        if (done) return;
        if (tryCount < RETRY_TIMES_LIMIT) {
            self->GetMailIDList(tryCount + 1);
            return;
        }
        self->SyncMailStatusComplete();
        self->GetBriefComplete(true);
    });
}

// ---- status ----

void SDKMailImplement::SyncMailStatus(std::vector<std::int64_t> ids, std::int64_t startIndex) {
    if (ids.empty()) {
        Log("SyncMailStatus failed,mailIds is empty.");
        SyncMailStatusComplete();
        return;
    }
    startIndex = std::max<std::int64_t>(startIndex, 0);
    const std::int64_t size = std::min<std::int64_t>(static_cast<std::int64_t>(ids.size()) - startIndex, BatchSize());
    if (size < 1) {
        Log("SyncMailStatus failed,requestSize <= 0");
        SyncMailStatusComplete();
        return;
    }
    auto param = std::make_shared<Param>();
    (*param)["nmids"] = MailTool::Join(ids, static_cast<std::size_t>(startIndex), static_cast<std::size_t>(size));
    Get("/mail/status", param,
        [ids = std::move(ids), startIndex, size](bool success, const std::string&, const std::optional<json>& reply) {
            auto* self = Instance();
            if (!self) return;
            if (!success) {
                self->SyncMailStatusComplete();
                return;
            }
            try {
                const json* list = nullptr;
                if (reply)
                    if (auto it = reply->find("mail_status"); it != reply->end()) list = &*it;
                if (list) {
                    const auto notes = ReadMailStatusList(*list);
                    MailCacheManager::UpdateFlags(&notes);
                }
            } catch (const std::exception& e) {
                Log(std::string("SyncMailStatus Failed,") + e.what());
            }
            const std::int64_t next = startIndex + size;
            if (next < static_cast<std::int64_t>(ids.size()))
                self->SyncMailStatus(ids, next);
            else
                self->SyncMailStatusComplete();
        });
}

// ---- briefs ----

void SDKMailImplement::GetMailBrief(const std::vector<std::int64_t>& mailIds, SDKMailDataListCallBack callBack,
                                    std::int64_t startIndex, std::optional<std::vector<MailData>> result,
                                    bool isFirstSync, bool /*isInternalCall*/) {
    // The ids are always a copy here: later changes by the caller do not matter.
    if (mailIds.empty()) {
        GetBriefComplete(isFirstSync);
        if (callBack)
            callBack(false, "Mail ids empty.mailsCount=0", result ? std::move(result) : std::vector<MailData>{});
        return;
    }
    const auto batch = Batch(mailIds, startIndex, BatchSize());
    const auto size = static_cast<std::int64_t>(batch.size());
    GetMailBriefLimit(
        batch,
        [ids = mailIds, callBack, startIndex, size, result, isFirstSync](
            bool success, const std::string& message, const std::optional<std::vector<MailData>>& mails) mutable {
            auto* self = Instance();
            if (!self) return;
            if (success) {
                if (!result) result.emplace();
                if (mails) result->insert(result->end(), mails->begin(), mails->end());
                const std::int64_t next = std::max<std::int64_t>(startIndex, 0) + size;
                if (next < static_cast<std::int64_t>(ids.size())) {
                    self->GetMailBrief(ids, callBack, next, std::move(result), isFirstSync, true);
                    return;
                }
            }
            self->GetBriefComplete(isFirstSync);
            if (callBack) callBack(success, message, result);
        },
        1);
}

void SDKMailImplement::GetMailBriefLimit(std::vector<std::int64_t> ids, SDKMailDataListCallBack callBack,
                                         int tryCount) {
    if (ids.empty()) {
        if (callBack) callBack(false, "Mail ids empty.mailsCount=0", std::nullopt);
        return;
    }
    auto param = std::make_shared<Param>();
    (*param)["nmids"] = MailTool::Join(ids);
    Get("/mail/brief", param,
        [ids, callBack, tryCount](bool success, const std::string& message, const std::optional<json>& reply) {
            auto* self = Instance();
            if (!self) return;
            if (success && reply && BlankErrorMsg(*reply)) {
                try {
                    std::vector<MailData> mails;
                    const auto info = reply->find("info");
                    if (info != reply->end()) {
                        if (!info->is_array()) throw std::runtime_error("\"info\" is not a list");
                        for (const auto& brief : *info) {
                            if (!brief.is_object()) throw std::runtime_error("a brief is not an object");
                            mails.push_back(MailData::FromBrief(brief));
                            MailCacheManager::SaveMail(mails.back());
                        }
                    }
                    if (mails.size() != ids.size()) MailCacheManager::CheckMailIsDeleteInServer(ids, mails);
                    MailCacheManager::SaveBoxMailIDList();
                    if (callBack) callBack(true, "success", mails);
                } catch (const std::exception& e) {
                    if (tryCount < RETRY_TIMES_LIMIT) {
                        Log(Host::Format("Exception get mail brief,message: {0},data:{1} count={2}",
                                         std::string(e.what()), Dump(reply), tryCount));
                        self->GetMailBriefLimit(ids, callBack, tryCount + 1);
                        return;
                    }
                    const std::string text = Host::Format(
                        "Mail brief get exception exceeding limit.mailsCount={0} count={1}", ids.size(), tryCount);
                    Log(text);
                    if (callBack) callBack(false, text, std::nullopt);
                }
                return;
            }
            if (tryCount < RETRY_TIMES_LIMIT) {
                Log(Host::Format("Failed get mail brief,message: {0},data:{1}, count={2}", message, Dump(reply),
                                 tryCount));
                self->GetMailBriefLimit(ids, callBack, tryCount + 1);
                return;
            }
            const std::string text =
                Host::Format("Mail brief get exceeding limit.mailsCount={0} count={1}", ids.size(), tryCount);
            Log(text);
            if (callBack) callBack(false, text, std::nullopt);
        });
}

// ---- the synchronisation-complete signal ----

namespace {
void QueueSyncComplete() {
    VynThreadMgr::RunInMainThread([] {
        auto* self = SDKMailImplement::Instance();
        if (self && self->_mailSyncBriefCallback) self->_mailSyncBriefCallback();
    });
}
}  // namespace

void SDKMailImplement::GetBriefComplete(bool isFirst) {
    if (!isFirst) return;
    _isGetBriefComplete = true;
    if (_mailSyncBriefCallback && _isSyncMailStatusComplete) QueueSyncComplete();
}

void SDKMailImplement::SyncMailStatusComplete() {
    _isSyncMailStatusComplete = true;
    if (_mailSyncBriefCallback && _isGetBriefComplete) QueueSyncComplete();
}

// ---- polling and new mail ----

void SDKMailImplement::PollingOfflineMails() {
    Log("Mail Polling...");
    auto param = std::make_shared<Param>();
    if (const std::int64_t biggest = MailCacheManager::GetBiggestMailID(); biggest != 0)
        (*param)["latest_nmid"] = std::to_string(biggest);
    Get("/mail/polling", param, [](bool success, const std::string&, const std::optional<json>& reply) {
        auto* self = Instance();
        if (!self || !success || !reply) return;
        auto ids = MailTool::IdList(&*reply, "copied_nmids");
        const auto fresh = MailTool::IdList(&*reply, "new_nmids");
        ids.insert(ids.end(), fresh.begin(), fresh.end());
        if (!ids.empty()) self->NewMail(ids);
        self->DeleteLostMail(MailTool::IdList(&*reply, "lost_nmids"));
        if (auto it = reply->find("mail_brief_pull_limit"); it != reply->end() && it->is_number_integer()) {
            const auto limit = it->get<std::int64_t>();
            if (limit >= INT32_MIN && limit <= INT32_MAX) self->MailBriefPullLimit = static_cast<int>(limit);
        }
    });
}

void SDKMailImplement::NewMail(const std::vector<std::int64_t>& mailIds) {
    if (mailIds.empty()) return;
    if (_isGetBriefComplete) {
        OnNewMailDeal(mailIds);
        return;
    }
    if (auto timers = Timers())
        timers->RegisterTimer(
            TimerIdNewMail, 1.0f,
            [mailIds] {
                auto* self = Instance();
                if (!self || !self->_isGetBriefComplete) return;
                if (auto t = Timers()) t->UnregisterTimer(TimerIdNewMail);
                self->OnNewMailDeal(mailIds);
            },
            -1, true);
}

void SDKMailImplement::OnNewMailDeal(const std::vector<std::int64_t>& mailIds) {
    Log(Host::Format("On new mail deal.count = {0} _isGetNewMailComplete = {1}", mailIds.size(),
                     _isGetNewMailComplete ? "True" : "False"));
    if (mailIds.empty()) return;
    if (!_isGetNewMailComplete) {
        if (auto timers = Timers())
            timers->RegisterTimer(
                TimerIdOnNewMailDeal, 1.0f,
                [mailIds] {
                    auto* self = Instance();
                    if (!self || !self->_isGetNewMailComplete) return;
                    if (auto t = Timers()) t->UnregisterTimer(TimerIdOnNewMailDeal);
                    self->OnNewMailDeal(mailIds);
                },
                -1, true);
        return;
    }
    std::vector<std::int64_t> unknown;
    for (const std::int64_t id : mailIds)
        if (MailCacheManager::GetBoxID(id) == MailCacheManager::BoxIdNotFound) unknown.push_back(id);
    Log(Host::Format("On new mail deal.newMailsCount = {0} mailIdsCount = {1} ", unknown.size(), mailIds.size()) +
        Host::Format("_isGetNewMailComplete = {0} _newMailcallBack = {1}", _isGetNewMailComplete ? "True" : "False",
                     _newMailcallBack ? "True" : "False"));
    if (unknown.empty()) return;
    _isGetNewMailComplete = false;
    GetMailBrief(
        unknown,
        [](bool success, const std::string& message, const std::optional<std::vector<MailData>>& mails) {
            auto* self = Instance();
            if (!self) return;
            self->_isGetNewMailComplete = true;
            if (!self->_newMailcallBack) return;
            VynThreadMgr::RunInMainThread([success, message, mails] {
                auto* again = Instance();
                if (again && again->_newMailcallBack) again->_newMailcallBack(success, message, mails);
            });
        },
        0, std::nullopt, false, false);
}

void SDKMailImplement::DeleteLostMail(const std::vector<std::int64_t>& mailIds) {
    if (mailIds.empty()) return;
    Log("Delete lost mail.count=" + std::to_string(mailIds.size()));
    VynThreadMgr::RunInMainThread(
        [mailIds] {
            MailCacheManager::RemoveMail(&mailIds);
            auto* self = Instance();
            if (self && self->_mailDeleteCallback) self->_mailDeleteCallback(true, 2000, "", mailIds);
        },
        true);
}

// ---- the chat's events ----

void SDKMailImplement::NewMailEvent(const std::vector<Host::Any>& args) {
    const auto payload = PayloadOf(args);
    if (!payload) {
        Log("New mail event received but INVALID. " + Host::Format("objLength={0} isGetBriefComplete={1}",
                                                                   args.empty() ? -1 : static_cast<int>(args.size()),
                                                                   _isGetBriefComplete ? "True" : "False"));
        return;
    }
    const auto& value = payload->mailAnnouncePayloadValue;
    const auto fresh = value ? Ids(value->new_mails) : std::vector<std::int64_t>{};
    const auto lost = value ? Ids(value->lost_mails) : std::vector<std::int64_t>{};
    const bool lostAbsent = !value || !value->lost_mails;
    NewMail(fresh);
    DeleteLostMail(lost);
    Log(Host::Format("New mail event received. mailIdsCount={0}", fresh.size()) +
        Host::Format(" lostIdsCount = {0} isGetBriefComplete = {1}", lostAbsent ? -1 : static_cast<int>(lost.size()),
                     _isGetBriefComplete ? "True" : "False"));
}

void SDKMailImplement::MailStatusChangeEvent(const std::vector<Host::Any>& args) {
    const auto payload = PayloadOf(args);
    if (!payload) return;
    const auto& value = payload->mailAnnouncePayloadValue;
    if (value && value->status_change_mails) MailCacheManager::UpdateFlags(&*value->status_change_mails);
    DeleteLostMail(value ? Ids(value->lost_mails) : std::vector<std::int64_t>{});
    GetBriefComplete(true);
}

void SDKMailImplement::NewMailToGroup(const std::vector<Host::Any>& args) {
    if (args.empty()) return;
    // The group id and type, as one array of two or as two values; a missing one is "".
    std::vector<std::string> parts;
    if (const auto* pair = std::any_cast<std::vector<std::int64_t>>(&args[0])) {
        for (const auto v : *pair) parts.push_back(std::to_string(v));
    } else {
        for (const auto& arg : args) {
            if (const auto* v = std::any_cast<std::int64_t>(&arg))
                parts.push_back(std::to_string(*v));
            else if (const auto* i = std::any_cast<std::int32_t>(&arg))
                parts.push_back(std::to_string(*i));
            else
                break;
        }
    }
    const std::string groupId = parts.size() > 0 ? parts[0] : std::string();
    const std::string groupType = parts.size() > 1 ? parts[1] : std::string();
    const auto info = SDKAppInfo::Current();
    auto param = std::make_shared<Param>();
    (*param)["from_game_id"] = info ? info->GameId : std::string();
    (*param)["from_actual_type"] = groupType;
    (*param)["from_actual_id"] = groupId;
    (*param)["from_timestamp"] = std::string("0");
    Put("/mail/copy", param, nullptr);
}

void SDKMailImplement::GroupMemberAdd(const std::vector<Host::Any>& args) {
    const auto payload = PayloadOf(args);
    const std::string room = payload && payload->mailAnnouncePayloadValue
                                 ? payload->mailAnnouncePayloadValue->present_mail_group_jid.value_or(std::string())
                                 : std::string();
    if (Host::TextUtil::IsNullOrWhiteSpace(room)) {
        Log("收到 V3SDKManager.V3EventType.GroupMemberAdd事件 转换出来的values == null");
        return;
    }
    if (_groupList) _groupList->List.push_back(room);
    Chat::ChatClient::EnterRoom(room, "");
}

void SDKMailImplement::OnCharacterLogin(const std::string& characterId) {
    if (characterId.empty() || characterId == _characterId || !_isInit) return;
    Log("mail sdk update mail box index while character login success");
    _characterId = characterId;
    MailCacheManager::UpdateBoxMailIDList();
}

void SDKMailImplement::ChatOnLogin() {
    Log("mail sdk ChatOnLogin");
    GetMailBoxGroupList();
    PollingOfflineMails();
}

void SDKMailImplement::GetMailBoxGroupList() {
    Get("/mail/group/list", nullptr, [](bool success, const std::string&, const std::optional<json>& reply) {
        auto* self = Instance();
        if (!self || !success || !reply || HasErrorMsg(*reply)) return;
        self->_groupList = MailGroupList::FromReply(&*reply);
        for (const auto& room : self->_groupList->List) Chat::ChatClient::EnterRoom(room, "");
    });
}

}  // namespace Vyn
