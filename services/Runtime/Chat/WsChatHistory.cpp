// The chat engine's private history: the pages pulled from the server after each login, the rows
// they and live private messages write to the character's database, the expiry of rows older than
// three months, and the local history the facade reads. "start" travels as a 64-bit number, since
// the server's message ids outgrow 32 bits.
#include <charconv>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Lifetime.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Chat/Core/Id.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

// A line is dropped when no LogUtil instance exists, so logging can't be what stops a chat step.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Awaits every add; a failed one is logged and the others go on.
Host::Task<> AwaitAdds(std::vector<Host::Task<>> adds) {
    // The adds were started before they got here, so awaiting them in turn doesn't run them one
    // after another. Catching inside the loop keeps one failed add from leaving the rest
    // unawaited.
    for (auto& add : adds) {
        try {
            co_await add;
        } catch (const std::exception& e) {
            Log(std::string("Failed to add message: ") + e.what());
        }
    }
}

// The query is taken by value so that it lives in the coroutine's frame:
// DeleteExpiredMessagesAsync doesn't wait, and its local query is gone before the removal ends.
Host::Task<> RemoveExpired(RealmQuery query) {
    try {
        Host::Task<std::size_t> removal = RealmManager::RemoveAsync(std::move(query));
        const std::size_t count = co_await removal;
        Log(Host::Format("Deleted {0} expired messages.", static_cast<std::int64_t>(count)));
    } catch (const std::exception& e) {
        Log(std::string("DeleteExpiredMessagesAsync error:") + e.what());
    }
}

}  // namespace

std::int64_t WsChatManager::DecimalInt64(const std::string& text) {
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are taken off first:
    // " +42 " is read as 42.
    const std::string trimmed = Host::TextUtil::Trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (begin != end && *begin == '+') ++begin;
    std::int64_t value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    // Three cases are refused: no digits left to read, a value beyond 64 bits, and trailing text.
    // "12x" stops at the x, so `at` falls short of `end`.
    if (begin == end || error != std::errc() || at != end)
        throw std::invalid_argument("\"" + text + "\" is not a decimal 64-bit number");
    return value;
}

ChatMessageDataBaseModel WsChatManager::CreateHistoryRow(const WsChatMessageContent& content) {
    constexpr std::int64_t kTicksPerMs = 10000;
    // The bounds are the calendar's two ends in milliseconds from the Unix epoch. The lower one is
    // negative, so times before 1970 pass. The check comes before the conversion, which therefore
    // sees just values that fit the calendar.
    constexpr std::int64_t kMinMs = -Host::DateTime::UnixEpochTicks / kTicksPerMs;
    constexpr std::int64_t kMaxMs = (Host::DateTime::MaxTicks - Host::DateTime::UnixEpochTicks) / kTicksPerMs;
    if (content.MessagePublishTime < kMinMs || content.MessagePublishTime > kMaxMs)
        throw ChatWireError("message_publish_time is outside the calendar");
    ChatMessageDataBaseModel row;
    // Stored as decimal text; SyncChatHistoryFormServer turns the newest row's Dbid back into a
    // number with DecimalInt64 to get its next start.
    row.Dbid = std::to_string(content.Dbid);
    row.Tid = std::to_string(content.Tid);
    row.TimeStamp = VynGameTime::UnixTimestampMillisecondsToDateTime(content.MessagePublishTime).Ticks();
    row.From = content.SenderJid;
    row.To = content.ReceiveJid;
    row.MessageSubType = content.MessageSubType;
    row.Body = content.Body;
    row.ReferMessage = content.ReferMessage;
    row.MessageType = "PeerToPeer";
    return row;
}

// The database itself is the cursor: the newest stored row's Dbid is the start, and 0 asks from
// the beginning when no row is stored. A newest row without a Dbid makes DecimalInt64 throw, which
// is logged, and no request goes out.
void WsChatManager::SyncChatHistoryFormServer() {
    try {
        RealmQuery newest;
        newest.newestFirst = true;
        newest.limit = 1;
        const auto rows = RealmManager::GetAll(newest);
        const std::int64_t start = rows.empty() ? 0 : DecimalInt64(rows.front().Dbid.value_or(std::string()));
        Log("SyncChatHistoryFormServer send...");
        Request(WsChatMessageType::SyncPrivateHistory, Id::GetNextId(),
                WsSyncPrivateHistoryMessage{start, _SyncPrivateHistoryCount}, WsChatMessageType::SyncPrivateHistory,
                SyncPrivateHistoryReply());
    } catch (const std::exception& e) {
        Log(std::string("SyncChatHistoryFormServer error:") + e.what());
    }
}

// The early returns end the paging: no next page is asked for and _IsSyncPrivateHistoryOver stays
// as it was until another login success starts the sync again.
WsChatManager::StanzaCallback WsChatManager::SyncPrivateHistoryReply() {
    return [this](const std::string& stanza) {
        if (stanza.empty()) {
            Log("SyncChatHistoryFormServer error,args count 0");
            return;
        }
        const auto reply = WsChatMessage<WsSyncPrivateHistoryResult>::FromJson(stanza);
        if (!reply) {
            Log("SyncChatHistoryFormServer error,message is null");
            return;
        }
        const std::string error = reply->ErrorMsg.value_or(std::string());
        // A reply without a message list is refused even when its error text is empty. A list that
        // is present but has no entries goes on, so an empty last page can still end the sync.
        if (!error.empty() || !reply->Result || !reply->Result->MessagesPresent) {
            Log("SyncChatHistoryFormServer error,error msg is " + error);
            return;
        }
        std::vector<ChatMessageDataBaseModel> rows;
        rows.reserve(reply->Result->Messages.size());
        // The whole page is converted before anything is stored. One time off the calendar throws
        // here, so no row of that page reaches the database.
        for (const WsChatMessageContent& content : reply->Result->Messages) rows.push_back(CreateHistoryRow(content));
        // Copied out because the reply is local to this call, while the completion runs after it
        // has returned.
        const bool finished = reply->Result->Finished;
        AddPrivateChatToDB(std::move(rows), Host::Bind(this, [finished] {
                               if (WsChatManager* manager = Instance()) manager->OnSyncPageStored(finished);
                           }));
    };
}

// Runs once a page's adds have ended. The next request reads its start from the newest stored row,
// so asking any earlier could fetch the same page again.
void WsChatManager::OnSyncPageStored(bool finished) {
    if (!finished) {
        Later([](WsChatManager& manager) { manager.SyncChatHistoryFormServer(); });
        return;
    }
    Log("SyncChatHistoryFormServer end.");
    // The exchange empties the member, so a later sync can't store these rows a second time. With
    // nothing held, AddPrivateChatToDB still calls its completion and the sessions are refreshed
    // all the same.
    std::vector<ChatMessageDataBaseModel> held = std::exchange(_NeedSavePrivateHistory, {});
    _IsSyncPrivateHistoryOver = true;
    // The sessions take their newest messages once the held ones are stored too.
    AddPrivateChatToDB(
        std::move(held), Host::Bind(this, [] {
            WsChatManager* manager = Instance();
            if (!manager) return;
            const std::vector<std::string> changed = manager->SessionListQueryLastMessage();
            if (!changed.empty())
                manager->Report([changed](IChatClientHandler& handler) { handler.OnSessionUpdate(changed); });
        }));
}

// The completion is called for empty input, after failed adds and when queueing throws, because
// the sync's paging depends on it. It runs inside this call for empty rows, otherwise after the
// queued step; if the engine goes first, that step and its completion don't run.
void WsChatManager::AddPrivateChatToDB(std::vector<ChatMessageDataBaseModel> rows, std::function<void()> done) {
    if (rows.empty()) {
        Log("AddPrivateChatToDB error,messages is empty");
        if (done) done();
        return;
    }
    try {
        Later([rows = std::move(rows), done](WsChatManager&) {
            std::vector<Host::Task<>> adds;
            adds.reserve(rows.size());
            for (const ChatMessageDataBaseModel& row : rows) {
                // This catches an add that throws before it gives back a task; AwaitAdds handles
                // those that fail later.
                try {
                    adds.push_back(RealmManager::AddAsync(row));
                } catch (const std::exception& e) {
                    Log(std::string("Failed to add message: ") + e.what());
                }
            }
            Host::Task<> all = AwaitAdds(std::move(adds));
            all.OnCompleted([done] {
                if (done) done();
            });
        });
    } catch (const std::exception& e) {
        Log(std::string("AddPrivateChatToDB error:") + e.what());
        if (done) done();
    }
}

void WsChatManager::DeleteExpiredMessagesAsync() {
    Later([](WsChatManager&) {
        // Looked up when the step runs, not when it is queued, so the database open at that moment
        // counts.
        if (!RealmManager::GetRealmInstance()) return;
        RealmQuery expired;
        // The cutoff is in UTC ticks, the unit of the row's TimeStamp: run on 15 June, it lies at
        // the same time on 15 March.
        expired.before = Host::DateTime::UtcNow().AddMonths(-3).Ticks();
        // Nobody awaits this task; RemoveExpired logs its own errors.
        RemoveExpired(std::move(expired)).Forget();
    });
}

std::vector<ChatMessageDataBaseModel> WsChatManager::GetPrivateMessageWithTimeDesc() {
    RealmQuery all;
    all.newestFirst = true;
    return RealmManager::GetAll(all);
}

// A count below 2, negative ones included, becomes a limit of 1. The callback runs once, before
// this method returns, whether or not the read worked.
void WsChatManager::GetPrivateChatHistoryFormDB(const std::string& userId, Host::DateTime timeStamp, int count,
                                                const std::function<void(std::vector<ChatMessage>)>& callback,
                                                bool isBefore) {
    std::vector<ChatMessage> history;
    try {
        // The newest rows on that side of the time, at least one looked at.
        const std::size_t limit = count < 2 ? 1 : static_cast<std::size_t>(count);
        for (const ChatMessageDataBaseModel& row : GetPrivateMessage(userId, timeStamp, isBefore, limit)) {
            ChatMessage message = ChatMessage::CreateChatMessage(row);
            // A skipped row has already used up a place in the limit, so the callback may get
            // fewer messages than asked for.
            if (message.dbid.value_or(std::string()).empty()) continue;
            // Rows come newest first, and inserting at the front turns them round: times 9, 7, 4
            // end up as 4, 7, 9.
            history.insert(history.begin(), std::move(message));
        }
    } catch (const std::exception& e) {
        Log(Host::Format("GetPrivateChatHistoryFormDB failed.Exception: {0}", std::string(e.what())));
        // Messages gathered before the failure are dropped, so the app sees no partial history.
        history.clear();
    }
    if (callback) callback(std::move(history));
}

}  // namespace Vyn::Chat
