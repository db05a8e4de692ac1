// The mail client's operations: a mail's body, deletes and reads in batches, moves, copies, sends
// and shares, each bringing the cache in line with a successful answer.
#include <exception>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Mail/SDKMailImplement.h"
#include "services/Runtime/Mail/Tool/MailTool.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

using nlohmann::json;
using Tool::MailTool;

// The log object can be null, in which case the message is dropped and the operation carries on.
void Log(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->Log(message);
}

// Tests for the key alone: an "error_msg" that is present but empty still counts as an error here.
// GetMailContent and MoveMail look at the text instead and let an empty one pass.
bool HasErrorMsg(const std::optional<json>& reply) {
    return reply && reply->contains("error_msg");
}
// Gives an empty string both for a missing reply and for a reply without the key, so callers can
// test the text without checking the reply first.
std::string ErrorMsgText(const std::optional<json>& reply) {
    if (!reply) return {};
    const auto it = reply->find("error_msg");
    return it == reply->end() ? std::string() : MailTool::ValueText(&*it);
}
// Transport success, a reply object and no "error_msg".
bool Succeeded(bool success, const std::optional<json>& reply) {
    return success && reply && !HasErrorMsg(reply);
}

// Cuts one slice out of ids. With 250 ids and a limit of 100, start 0 gives 100 ids, start 100
// gives 100, start 200 gives the last 50, and start 250 gives none. limit has to be 1 or more: 0
// would give an empty slice, and a negative value would turn into a huge one in the cast.
// BatchSize() keeps to that.
std::vector<std::int64_t> Batch(const std::vector<std::int64_t>& ids, std::size_t start, int limit) {
    if (start >= ids.size()) return {};
    // Comparing against what is left, not against start plus limit, keeps the end of the slice
    // inside the list.
    const std::size_t size = std::min(ids.size() - start, static_cast<std::size_t>(limit));
    return {ids.begin() + static_cast<std::ptrdiff_t>(start), ids.begin() + static_cast<std::ptrdiff_t>(start + size)};
}

// Reads a comma-separated list, allowing blanks around each id. With keepBad an unreadable entry
// becomes 0 and the others keep their positions: "12, x,7" gives 12, 0, 7. Without it the entry is
// left out, giving 12, 7.
std::vector<std::int64_t> SplitIds(const std::string& text, bool keepBad) {
    std::vector<std::int64_t> ids;
    for (const auto& part : Host::TextUtil::Split(text, ',')) {
        std::int64_t id = 0;
        const std::string trimmed = Host::TextUtil::Trim(part);
        if (Host::TryParse(trimmed, id))
            ids.push_back(id);
        else if (keepBad)
            ids.push_back(0);
    }
    return ids;
}

// Lower-case spelling, sent for "del_relation" and "mark_read".
const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}
// Capitalised spelling, sent for "reserve_unread_or_attachment_unfetched" and used in the share
// log texts. The two helpers are not interchangeable, since the spelling goes out in the request.
const char* TrueFalseValue(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Works on a copy, so the fields an operation adds do not show up in the caller's map, which is
// reused from batch to batch. A null result means the callback has already been answered; the
// caller must just return, or the callback would run twice.
std::shared_ptr<SDKMailImplement::Param> SDKMailImplement::Extra(const std::shared_ptr<Param>& param,
                                                                 std::initializer_list<const char*> keys,
                                                                 const SDKMailImplementCallBack& callBack) {
    // A null param is allowed and stands for no extra parameters.
    auto copy = param ? std::make_shared<Param>(*param) : std::make_shared<Param>();
    for (const char* key : keys) {
        // The first clash in the order of keys ends the check. If param holds "nmid_list", a read
        // of several mails is answered with "args invalid: nmid_list".
        if (copy->find(key) == copy->end()) continue;
        // The operation sets this key itself: the caller's value would be lost or sent twice.
        if (callBack) callBack(false, std::string("args invalid: ") + key, std::nullopt);
        return nullptr;
    }
    return copy;
}

// ---- the body ----

void SDKMailImplement::GetMailContent(std::int64_t mailId, SDKMailDataCallBack callBack) {
    // The box is looked up first because the cache is read by id and box together. The cached mail
    // supplies the content id for the request, so a mail that is not in the cache fails here with
    // nothing sent.
    const std::int32_t box = MailCacheManager::GetBoxID(mailId);
    const auto mails = MailCacheManager::LoadMailsPublic({mailId}, box);
    if (mails.empty()) {
        if (callBack)
            callBack(false, Host::Format("Get mail content is failed.mail local data not found,mailid: {0}", mailId),
                     std::nullopt);
        return;
    }
    MailData mail = mails.front();
    // A stored body is answered straight from the cache, before this call returns. An empty body
    // counts as not fetched yet and leads to a request.
    if (!mail.Body.empty()) {
        if (callBack) callBack(true, "success", mail);
        return;
    }
    const std::int64_t contentId = mail.MailContentId;
    // The guard is keyed by content id, not mail id, so two mails that share one content id cannot
    // be fetched at the same time. The second call is refused, not queued; the caller has to try
    // again.
    if (_contentIdDictionary.count(contentId)) {
        if (callBack) callBack(false, "Get mail content is failed.last http request not finish.", std::nullopt);
        return;
    }
    // Must be set before Get, because the answer is what erases it.
    _contentIdDictionary[contentId] = true;
    auto param = std::make_shared<Param>();
    (*param)["nmid"] = std::to_string(mail.MailId());
    (*param)["mail_content_id"] = std::to_string(contentId);
    // The lambda owns a copy of the mail and fills it in, hence mutable. Fields other than body,
    // attachment and extdata keep the values they had when the request was made.
    Get("/mail/content", param,
        [mail, contentId, callBack](bool success, const std::string& message,
                                    const std::optional<json>& reply) mutable {
            // A failed request or a missing reply is reported with the transport's message; the
            // next branch reports the service's own text.
            if (!success || !reply) {
                if (callBack) callBack(false, message, std::nullopt);
            } else if (!Host::TextUtil::IsNullOrWhiteSpace(ErrorMsgText(reply))) {
                if (callBack) callBack(false, ErrorMsgText(reply), std::nullopt);
            } else {
                mail.Body = MailTool::MemberText(*reply, "body");
                mail.Attachment = MailTool::MemberText(*reply, "attr");
                mail.Extdata = MailTool::MemberText(*reply, "extdata");
                // The callback gets the filled copy itself and does not depend on the cache, which
                // is written after the callback returns.
                if (callBack) callBack(true, "success", mail);
                MailCacheManager::SaveMail(mail);
            }
            // Runs after success and failure alike; an entry left behind would block this content
            // id for good. The client is looked up again, not captured, because it may no longer
            // exist when the answer arrives.
            if (auto* self = Instance()) self->_contentIdDictionary.erase(contentId);
        });
}

// ---- deletes ----

void SDKMailImplement::DeleteMails(const std::string& gidList, const std::optional<std::vector<std::int64_t>>& mailIds,
                                   std::shared_ptr<Param> param, SDKMailImplementCallBack callBack,
                                   bool deleteRelation) {
    if (!mailIds || mailIds->empty()) {
        Log("Fail delete mails while ids empty.");
        // The count in the message tells the two cases apart: 0 for an empty list, -1 for no list
        // at all.
        if (callBack)
            callBack(false, "Mail ids empty.mailsCount = " + std::to_string(mailIds ? 0 : -1), json::object());
        return;
    }
    // Used purely as a check, and the copy is thrown away. Checking here refuses a bad parameter
    // before any batch starts; DeleteMailsDirectly checks again because it can be called on its
    // own.
    if (!Extra(param, {"del_relation", "gid_list", "nmid_list"}, callBack)) return;
    Log("mail sdk delete mails count = " + std::to_string(mailIds->size()));
    DeleteBatches(gidList, *mailIds, 0, std::move(param), deleteRelation, std::move(callBack), std::nullopt);
}

// Runs the batches as a chain: each further request starts from the answer to the one before, so
// one is under way at a time. With 250 ids and a batch size of 100, start goes 0, 100, 200; after
// the third answer next is 250 and the chain ends.
void SDKMailImplement::DeleteBatches(std::string gidList, std::vector<std::int64_t> ids, std::size_t start,
                                     std::shared_ptr<Param> param, bool deleteRelation,
                                     SDKMailImplementCallBack callBack, std::optional<std::vector<json>> collected) {
    const auto batch = Batch(ids, start, BatchSize());
    // Counted from the real size of the batch, so no id is skipped or sent twice if BatchSize()
    // changes between batches.
    const std::size_t next = start + batch.size();
    DeleteMailsDirectly(
        gidList, batch, param, deleteRelation,
        [gidList, ids, next, param, deleteRelation, callBack, collected](bool success, const std::string& message,
                                                                         const std::optional<json>& reply) mutable {
            // success is already the strict result from DeleteMailsDirectly, so an "error_msg" in
            // the reply ends the chain too. The remaining batches are then not sent, and the
            // answer is false together with the ids gathered so far.
            if (success) {
                if (reply)
                    if (auto it = reply->find("id_list"); it != reply->end() && it->is_array() && !it->empty()) {
                        // Created on the first reported id, so that a run in which no reply listed
                        // ids ends with null and not with an empty array.
                        if (!collected) collected.emplace();
                        // The entries are copied as JSON values, keeping whatever type the service
                        // gave them.
                        for (const auto& id : *it) collected->push_back(id);
                    }
                auto* self = Instance();
                if (self && next < ids.size()) {
                    self->DeleteBatches(gidList, ids, next, param, deleteRelation, callBack, std::move(collected));
                    return;
                }
            }
            // The other fields come from the last reply alone; only "id_list" covers the whole
            // run. If the third of three batches fails, the caller sees the third reply's error
            // next to the ids of the first two.
            json out = reply && reply->is_object() ? *reply : json::object();
            out["id_list"] = collected ? json(*collected) : json(nullptr);
            if (callBack) callBack(success, message, out);
        });
}

void SDKMailImplement::DeleteMailsDirectly(const std::string& gidList, const std::vector<std::int64_t>& batch,
                                           std::shared_ptr<Param> param, bool deleteRelation,
                                           SDKMailImplementCallBack callBack) {
    // Stops a request with an empty id list from going out. DeleteMails has its own check, so this
    // one serves direct callers.
    if (batch.empty()) {
        Log("Fail delete mails while total empty.");
        if (callBack) callBack(false, "Fail delete mails while total empty.", std::nullopt);
        return;
    }
    // The fields are written into a fresh copy for each batch. Writing them into param itself
    // would make the next batch fail this very check.
    auto fields = Extra(param, {"del_relation", "gid_list", "nmid_list"}, callBack);
    if (!fields) return;
    (*fields)["del_relation"] = std::string(TrueFalse(deleteRelation));
    (*fields)["gid_list"] = gidList;
    (*fields)["nmid_list"] = MailTool::Join(batch);
    Delete("/mail", fields,
           [batch, callBack](bool success, const std::string& message, const std::optional<json>& reply) {
               const bool ok = Succeeded(success, reply);
               // Removes the ids that were sent, whatever "id_list" the reply holds. This happens
               // before the callback, so a caller that reads the cache there finds the mails gone.
               if (ok) MailCacheManager::RemoveMail(&batch);
               // Passes on ok in place of the transport result, so a reply carrying "error_msg"
               // reaches the caller as a failure. The reply goes along, since message is still the
               // transport's.
               if (callBack) callBack(ok, message, reply);
           });
}

void SDKMailImplement::DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched,
                                     SDKMailImplementCallBack callBack, std::shared_ptr<Param> param) {
    // A clash with either key is answered inside Extra, and no request is made.
    auto fields = Extra(param, {"box_id", "reserve_unread_or_attachment_unfetched"}, callBack);
    if (!fields) return;
    (*fields)["box_id"] = boxID;
    (*fields)["reserve_unread_or_attachment_unfetched"] =
        std::string(TrueFalseValue(reserveUnreadOrAttachmentUnfetched));
    Delete("/mail/box", fields,
           [boxID, callBack](bool success, const std::string& message, const std::optional<json>& reply) {
               const bool ok = Succeeded(success, reply);
               if (ok) MailCacheManager::RemoveMailWithBoxId(MailTool::ParseInt32(boxID));
               if (callBack) callBack(ok, message, reply);
           });
}

// ---- reads ----

void SDKMailImplement::ReadMail(const std::string& mailID, SDKMailImplementCallBack callBack, bool markRead,
                                std::shared_ptr<Param> param) {
    auto fields = Extra(param, {"nmid", "mark_read"}, callBack);
    if (!fields) return;
    (*fields)["nmid"] = mailID;
    (*fields)["mark_read"] = std::string(TrueFalse(markRead));
    Put("/mail/read", fields,
        [mailID, markRead, callBack](bool success, const std::string& message, const std::optional<json>& reply) {
            // The cache changes only on a strict success; after a failure the mail keeps its old
            // read flag.
            const bool ok = Succeeded(success, reply);
            // The cached flag follows what the service was told: unread when markRead is false.
            if (ok) MailCacheManager::UpdateIsRead({MailTool::ParseInt64(mailID)}, markRead);
            if (callBack) callBack(ok, message, reply);
        });
}

void SDKMailImplement::ReadMails(const std::optional<std::vector<std::int64_t>>& mailIds,
                                 SDKMailImplementCallBack callBack, std::shared_ptr<Param> param) {
    if (!mailIds || mailIds->empty()) {
        Log("Fail read mails while ids empty.");
        if (callBack) callBack(false, "Mail ids empty.", json::object());
        return;
    }
    // Refuses a clashing key before the first batch, as DeleteMails does.
    if (!Extra(param, {"nmid_list"}, callBack)) return;
    ReadBatches(*mailIds, 0, std::move(param), std::move(callBack), std::nullopt);
}

// Chains the batches in the same way as DeleteBatches. With 120 ids and a batch size of 50, start
// goes 0, 50, 100 and the last batch holds 20 ids.
void SDKMailImplement::ReadBatches(std::vector<std::int64_t> ids, std::size_t start, std::shared_ptr<Param> param,
                                   SDKMailImplementCallBack callBack,
                                   std::optional<std::vector<std::int64_t>> collected) {
    const auto batch = Batch(ids, start, BatchSize());
    const std::size_t next = start + batch.size();
    ReadMailsDirectly(batch, param,
                      [ids, batch, next, param, callBack, collected](bool success, const std::string& message,
                                                                     const std::optional<json>& reply) mutable {
                          if (success) {
                              if (!collected) collected.emplace();
                              // The ids sent are what is gathered, because the reply is not
                              // searched for a list here. A batch counts in full or not at all.
                              collected->insert(collected->end(), batch.begin(), batch.end());
                              auto* self = Instance();
                              if (self && next < ids.size()) {
                                  self->ReadBatches(ids, next, param, callBack, std::move(collected));
                                  return;
                              }
                          }
                          json out = reply && reply->is_object() ? *reply : json::object();
                          // Is null when the very first batch fails. If a later one fails, it
                          // lists the ids of the batches already marked as read, which the cache
                          // shows as read too.
                          out["id_list"] = collected ? json(*collected) : json(nullptr);
                          if (callBack) callBack(success, message, out);
                      });
}

void SDKMailImplement::ReadMailsDirectly(const std::vector<std::int64_t>& batch, std::shared_ptr<Param> param,
                                         SDKMailImplementCallBack callBack) {
    auto fields = Extra(param, {"nmid_list"}, callBack);
    if (!fields) return;
    // The joined text is kept for the answer, where the ids are read back from it to update the
    // cache.
    const std::string sent = MailTool::Join(batch);
    (*fields)["nmid_list"] = sent;
    Put("/mail/read/mark", fields,
        [sent, callBack](bool success, const std::string& message, const std::optional<json>& reply) {
            const bool ok = Succeeded(success, reply);
            if (ok) MailCacheManager::UpdateIsRead(SplitIds(sent, true), true);
            if (callBack) callBack(ok, message, reply);
        });
}

// ---- moves, copies and sends ----

void SDKMailImplement::MoveMail(const std::string& mailIDList, const std::string& boxID,
                                SDKMailImplementCallBack callBack, std::shared_ptr<Param> param,
                                std::uint64_t resetExpireTime) {
    // Catches a list that is exactly -1, blanks around it allowed. A longer list that merely
    // contains -1 is sent as it is.
    if (Host::TextUtil::Trim(mailIDList) == "-1") {
        Log("SDKMailImplement MoveMail mailIDList is -1,do not send request to server.");
        if (callBack) callBack(false, "mailIDList is -1,do not send request to server.", std::nullopt);
        return;
    }
    auto fields = Extra(param, {"nmid_list", "box_id", "reset_expire_after_seconds"}, callBack);
    if (!fields) return;
    (*fields)["nmid_list"] = mailIDList;
    (*fields)["box_id"] = boxID;
    (*fields)["reset_expire_after_seconds"] = std::to_string(resetExpireTime);
    Put("/mail/move", fields,
        [mailIDList, boxID, resetExpireTime, callBack](bool success, const std::string& message,
                                                       const std::optional<json>& reply) {
            // Looser than Succeeded: an "error_msg" that is present but has no text still counts
            // as success. A missing reply does not.
            if (success && reply && ErrorMsgText(reply).empty()) {
                const auto ids = SplitIds(mailIDList, true);
                // An absolute time in milliseconds, used when the reply gives no usable expiry. A
                // resetExpireTime of 60 gives the current time plus 60000; 0 stays 0 and is not
                // turned into the current time.
                const std::int64_t fallback =
                    resetExpireTime == 0
                        ? 0
                        : Host::Clock::UtcUnixMilliseconds() + static_cast<std::int64_t>(resetExpireTime) * 1000;
                std::int64_t expiry = fallback;
                // The service's own expiry wins over the local estimate and is stored without
                // conversion. Going through text accepts both a JSON number and a numeric string;
                // if parsing fails, the estimate stays.
                if (auto it = reply->find("expired_at"); it != reply->end()) {
                    std::int64_t parsed = 0;
                    if (Host::TryParse(Host::TextUtil::Trim(MailTool::ValueText(&*it)), parsed)) expiry = parsed;
                }
                Log("MoveMail expireAtTime:" + std::to_string(expiry) +
                    " resetExpireTime:" + std::to_string(resetExpireTime) + " defaultTime:" + std::to_string(fallback));
                // The cache is moved before the callback runs, so the caller already finds the
                // mails in their new box.
                MailCacheManager::MoveMail(ids, MailTool::ParseInt32(boxID), expiry);
                if (callBack) callBack(true, message, reply);
                return;
            }
            // The service's text is preferred, and the transport's message fills in when there is
            // none, for example when no reply came at all.
            const std::string error = ErrorMsgText(reply);
            if (callBack) callBack(false, error.empty() ? message : error, reply);
        });
}

void SDKMailImplement::CopyMail(const std::string& fromGameId, const std::string& fromActualType,
                                const std::string& fromActualId, SDKMailImplementCallBack callBack,
                                std::shared_ptr<Param> param) {
    // "from_timestamp" is on the list although no argument sets it: the operation fills in a fixed
    // "0", so the caller cannot choose another value.
    auto fields = Extra(param, {"from_game_id", "from_actual_type", "from_actual_id", "from_timestamp"}, callBack);
    if (!fields) return;
    (*fields)["from_game_id"] = fromGameId;
    (*fields)["from_actual_type"] = fromActualType;
    (*fields)["from_actual_id"] = fromActualId;
    (*fields)["from_timestamp"] = std::string("0");
    // The cache is left alone here; the answer just reports whether the copy was accepted.
    Put("/mail/copy", fields, [callBack](bool success, const std::string& message, const std::optional<json>& reply) {
        if (callBack) callBack(Succeeded(success, reply), message, reply);
    });
}

// payload is sent exactly as given, with no check of its content. The bundle id is filled in here,
// so a caller who supplies one is refused. The cache is not changed.
void SDKMailImplement::SendMail(const std::string& payload, SDKMailImplementCallBack callBack,
                                std::shared_ptr<Param> param) {
    auto fields = Extra(param, {"payload", "bundle_id"}, callBack);
    if (!fields) return;
    (*fields)["payload"] = payload;
    (*fields)["bundle_id"] = Utils::CommonUtil::GetBundleId();
    Post("/new/mail", fields, [callBack](bool success, const std::string& message, const std::optional<json>& reply) {
        if (callBack) callBack(Succeeded(success, reply), message, reply);
    });
}

// ---- shares ----

namespace {
// Longer lists are refused whole, not split as for deletes and reads: 50 ids pass, 51 do not.
constexpr std::size_t kShareLimit = 50;

// Share answers are judged by "error_code", not "error_msg", and a missing reply counts as success
// as long as the transport succeeded. Succeeded would reject both a missing reply and one with
// "error_msg".
bool ShareOk(bool success, const std::optional<json>& reply) {
    return success && !(reply && reply->contains("error_code"));
}

// Builds a new map on each call. The share operations take no extra parameters from the caller, so
// there is no clash to check for.
std::shared_ptr<SDKCore::ParamMap> ShareParam(const std::vector<std::int64_t>& ids) {
    auto param = std::make_shared<SDKCore::ParamMap>();
    (*param)["nmids"] = MailTool::Join(ids);
    return param;
}
}  // namespace

void SDKMailImplement::GetShareMails(const std::vector<std::int64_t>* mailIds,
                                     OnVynFinish<std::optional<std::vector<MailData>>> callback) {
    // The null test has to come first, as the other two read the list. The log shows -1 for a null
    // pointer and the real length otherwise.
    if (!mailIds || mailIds->empty() || mailIds->size() > kShareLimit) {
        Log(Host::Format("Fail get share mails while empty or id's length exceeded limit 50? length={0}",
                         mailIds ? static_cast<long long>(mailIds->size()) : -1LL));
        if (callback)
            callback(false, Codes::CODE_ARGS_INVALID, "Get share args empty or id's length exceeded limit 50",
                     std::nullopt);
        return;
    }
    Get("/mail/share", ShareParam(*mailIds),
        [callback](bool success, const std::string& message, const std::optional<json>& reply) {
            if (!ShareOk(success, reply)) {
                const std::string errorMsg = ErrorMsgText(reply);
                Log(Host::Format("Error get share mails success={0} message={1} errorMsg={2} data={3}",
                                 TrueFalseValue(success), message, errorMsg, reply ? reply->dump() : std::string()));
                // The first argument is the transport result. A reply that arrives with
                // "error_code" therefore gives true together with CODE_FAIL, and the code is what
                // tells the caller that the operation failed. ShareMails and UnShareMails answer
                // the same way.
                if (callback)
                    callback(success, Codes::CODE_FAIL, "Error! message=" + message + " errorMsg=" + errorMsg,
                             std::nullopt);
                return;
            }
            // Stays without a value when the reply has no "info" array, while an empty array gives
            // an empty list. Both are answered with CODE_SUCCEED, so the caller has to check for a
            // value before using the list.
            std::optional<std::vector<MailData>> mails;
            if (reply)
                if (auto it = reply->find("info"); it != reply->end() && it->is_array()) {
                    mails.emplace();
                    // The mails are built from the reply and handed to the caller; they are not
                    // written to the cache.
                    for (const auto& item : *it) mails->push_back(MailData::FromBrief(item));
                }
            Log(Host::Format("Succeed get share mails {0} {1}", message,
                             mails ? static_cast<long long>(mails->size()) : -1LL));
            if (callback) callback(true, Codes::CODE_SUCCEED, message, mails);
        });
}

void SDKMailImplement::ShareMails(const std::vector<std::int64_t>* mailIds,
                                  OnVynFinish<std::optional<std::vector<std::int64_t>>> callback) {
    if (!mailIds || mailIds->empty() || mailIds->size() > kShareLimit) {
        Log(Host::Format("Fail share mails while empty or id's length exceeded limit 50? length={0}",
                         mailIds ? static_cast<long long>(mailIds->size()) : -1LL));
        if (callback)
            callback(false, Codes::CODE_ARGS_INVALID, "Share args empty or id's length exceeded limit 50.",
                     std::nullopt);
        return;
    }
    // Copied because the answer comes later, when the caller's list behind the pointer may be
    // gone.
    const std::vector<std::int64_t> ids = *mailIds;
    Put("/mail/share", ShareParam(ids),
        [ids, callback](bool success, const std::string& message, const std::optional<json>& reply) {
            if (!ShareOk(success, reply)) {
                const std::string detail = ErrorMsgText(reply) + " data=" + (reply ? reply->dump() : std::string());
                const std::string text = Host::Format("Error share mails success={0} message={1} errorMsg={2}",
                                                      TrueFalseValue(success), message, detail);
                Log(text);
                if (callback) callback(success, Codes::CODE_FAIL, text, ids);
                return;
            }
            // Flags every id that was requested, since the reply is not searched for single
            // results. It runs before the callback, so the cache is up to date there.
            MailCacheManager::UpdateIsShared(ids, true);
            // For a JSON object size() is the number of its members, not of mails; -1 means there
            // was no reply.
            Log(Host::Format("Succeed share mails {0} {1}", message,
                             reply ? static_cast<long long>(reply->size()) : -1LL));
            if (callback) callback(true, Codes::CODE_SUCCEED, message, ids);
        });
}

// Mirrors ShareMails on the same path: Delete takes the place of Put, and the cached flag is
// cleared instead of set.
void SDKMailImplement::UnShareMails(const std::vector<std::int64_t>* mailIds,
                                    OnVynFinish<std::optional<std::vector<std::int64_t>>> callback) {
    if (!mailIds || mailIds->empty() || mailIds->size() > kShareLimit) {
        Log(Host::Format("Fail UnShare mails while empty or id's length exceeded limit 50? length={0}",
                         mailIds ? static_cast<long long>(mailIds->size()) : -1LL));
        if (callback)
            callback(false, Codes::CODE_ARGS_INVALID, "UnShare args empty or id's length exceeded limit 50.",
                     std::nullopt);
        return;
    }
    // The answer needs its own copy of the ids, both for the cache update and for the callback.
    const std::vector<std::int64_t> ids = *mailIds;
    Delete("/mail/share", ShareParam(ids),
           [ids, callback](bool success, const std::string& message, const std::optional<json>& reply) {
               if (!ShareOk(success, reply)) {
                   const std::string errorMsg = ErrorMsgText(reply);
                   Log(Host::Format("Error UnShare mails success={0} message={1} errorMsg={2} data={3}",
                                    TrueFalseValue(success), message, errorMsg, reply ? reply->dump() : std::string()));
                   if (callback)
                       callback(success, Codes::CODE_FAIL,
                                Host::Format("Error UnShare mails success={0} message={1} errorMsg={2}",
                                             TrueFalseValue(success), message, errorMsg),
                                ids);
                   return;
               }
               // Reached only after ShareOk; on a failure the mails stay marked as shared.
               MailCacheManager::UpdateIsShared(ids, false);
               Log("Succeed UnShare mails " + message + " " + (reply ? reply->dump() : std::string("null")));
               if (callback) callback(true, Codes::CODE_SUCCEED, message, ids);
           });
}

}  // namespace Vyn
