/*
 * Turns client events into key/value records and hands them to SDKGateway along two paths. A
 * single record is redacted on the calling thread, then built and sent in main-thread work, and
 * its answer is only logged. A batch record is redacted and time-stamped by the caller, then
 * queued on the main thread; a pass copies the front of the queue, sends it, and removes those
 * records once the answer reports success. The paths share no state: the batch path keeps its
 * queue under _queueMutex and uses _isBatchLogUploading to hold back a second pass until
 * OnBatchAnswer has settled the first.
 */
#include "services/Runtime/Core/UploadLogUtil.h"

#include <algorithm>
#include <iterator>

#include "host/base/CaughtException.h"
#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/base/SharedSlot.h"
#include "host/device/SystemInfo.h"
#include "host/engine/Engine.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VYNCoroutineMgr.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/RunShared.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Utils {

namespace {

struct UploadRun {
    Host::SharedSlot<UploadLogUtil> util;
};
RunShared<UploadRun> g_run;

// The line is dropped when there is no LogUtil, so callers need no check of their own.
void Log(const std::string& line) {
    if (LogUtil* log = LogUtil::I()) log->Log(line);
}

// The hub's view of who plays (main thread): account and character.
struct Who {
    std::string accountId;
    std::string characterId;
};
// Without a hub both ids stay empty and the record still goes out. The callers run this inside
// their main-thread work, so the ids are those of the moment the record is built, not of the
// moment the event was reported.
Who CurrentWho() {
    Who who;
    if (V3SDKManager* hub = V3SDKManager::Instance()) {
        who.accountId = hub->AccountId();
        who.characterId = hub->CharacterInfo().CharacterId;
    }
    return who;
}

// Runs `work` on the main thread: at once there, at the next pump from elsewhere.
void OnMainThread(std::function<void()> work) {
    VynThreadMgr::RunInMainThread(std::move(work), true);
}

// Content is logged as empty when the answer's data holds no std::string. Nothing is resent from
// here, so a single record that fails is gone.
void LogAnswer(bool success, const std::string& message, const Host::Any& data) {
    const auto* content = Host::As<std::string>(data);
    Log(Host::Format("Finish upload log to server success:{0}, message:{1}, content:{2}", success, message,
                     content ? *content : std::string()));
}

}  // namespace

const std::string& UploadLogUtil::TraceId() {
    // A function-local static is initialised once even when several threads arrive together, so
    // they all read the same id.
    static const std::string id = Host::Guid::NewGuid().ToString('N');
    return id;
}

std::shared_ptr<UploadLogUtil> UploadLogUtil::Instance() {
    const auto run = g_run.Get();
    if (!run) return nullptr;
    // Looked up before the thread test, so that other threads can get an uploader that already
    // exists.
    if (auto util = run->util.Load()) return util;
    // Creation stays on one thread, so two first callers cannot each make an uploader with its own
    // queue.
    if (!Host::Threads::IsMainThread()) return nullptr;
    // The pool stays null without an engine; batch passes then run Dispatch on the calling thread.
    Host::ThreadPool* pool = nullptr;
    if (Host::Engine* engine = Host::Engine::Current()) pool = &engine->pool();
    auto util = std::make_shared<UploadLogUtil>(pool);
    run->util.Store(util);
    if (V3SDKManager* hub = V3SDKManager::Instance()) {
        // The handler holds a weak reference, so the registration does not keep the uploader
        // alive, and an event arriving after its end does nothing.
        std::weak_ptr<UploadLogUtil> weak = util;
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnApplicationEnterBackground,
            [weak](const V3SDKManager::EventArgs&) {
                if (auto live = weak.lock()) live->OnBackgroundChanged();
            },
            util.get());
    }
    return util;
}

void UploadLogUtil::UploadCallback(const std::string& action, const std::string& code, const std::string& message,
                                   const std::string& platform, const std::optional<std::string>& extensionParam) {
    UploadSingle("UploadCallback", false, action, code, message, platform, extensionParam);
}

void UploadLogUtil::UploadApiInvoke(const std::string& action, const std::string& message, const std::string& code,
                                    const std::string& platform, const std::optional<std::string>& extensionParam) {
    // This method takes message before code, the reverse of UploadCallback; the two are put back
    // in UploadSingle's order here. Both are strings, so the compiler would not notice a swap.
    UploadSingle("UploadApiInvoke", false, action, code, message, platform, extensionParam);
}

void UploadLogUtil::UploadCallbackIgnoreEnableLogSwitch(const std::string& action, const std::string& code,
                                                        const std::string& message, const std::string& platform,
                                                        const std::optional<std::string>& extensionParam) {
    // The log type is the same as for an ordinary callback, so the record itself does not show
    // that the switch was bypassed.
    UploadSingle("UploadCallback", true, action, code, message, platform, extensionParam);
}

void UploadLogUtil::UploadSingle(const char* logType, bool ignoreSwitch, const std::string& action,
                                 const std::string& code, const std::string& given, const std::string& platform,
                                 const std::optional<std::string>& givenExtension) {
    // The switch is read at the call, on the caller's thread; turning it off later does not stop
    // work already handed to the main thread.
    if (!ignoreSwitch && !IsEnableLog.load()) return;
    // An uploaded log holds no credential nor personal value in the clear.
    const std::string message = Network::Http::RedactText(given);
    std::optional<std::string> extensionParam;
    if (givenExtension) extensionParam = Network::Http::RedactText(*givenExtension);
    // The strings are captured by value because the work may run after the caller's references
    // have ended. logType is copied only as a pointer, so it must point to text that lives on,
    // such as the literals passed above. No member is used, so the work does not depend on the
    // uploader still existing.
    OnMainThread([=] {
        try {
            // The conditional spans the whole concatenation: with ignoreSwitch the local log gets
            // just the fixed name, without action, code or message.
            Log(ignoreSwitch ? std::string("UploadCallbackIgnoreEnableLogSwitch")
                             : "Upload log to server. action:" + action + ", code:" + code + ", msg:" + message +
                                   " logType=" + logType + ", platform:" + platform);
            const Who who = CurrentWho();
            LogRecord record = {{"client_id", SDKCore::ClientId()},
                                {"device_id", Host::SystemInfo::DeviceUniqueIdentifier()},
                                {"log_type", logType},
                                {"account_id", who.accountId},
                                {"character_id", who.characterId},
                                {"bundle_id", CommonUtil::GetBundleId()},
                                {"sdk_version", V3SDKManager::Version},
                                {"device_info", GlobalUtil::Slots()->sDeviceInfo.Get()}};
            if (extensionParam) record.emplace_back("extension_param", *extensionParam);
            SDKGateway::UploadLogInfo(action, code, message, platform, SDKGateway::RecordJson(record), &LogAnswer);
        } catch (...) {
            const std::string e = Host::CaughtException::Current().message;
            if (ignoreSwitch)
                Log(
                    Host::Format("Exception upload log to server. e={0}, action:{1}, code:{2}, msg:{3} "
                                 "logType=UploadCallback, platform:{4}",
                                 e, action, code, message, platform));
            else
                Log(
                    Host::Format("Exception upload log to server. e={0}, action:{1}, code:{2}, msg:{3} logType={4}, "
                                 "platform:{5}",
                                 e, action, code, message, logType, platform));
        }
    });
}

void UploadLogUtil::UploadTranslationError(const std::string& code, const std::string& given) {
    const std::string message = Network::Http::RedactText(given);
    OnMainThread([=] {
        try {
            // Read in the main-thread work rather than at the call, and independent of
            // IsEnableLog. The switch counts as off when the lookup falls back to the default
            // given here.
            if (!VynSwitch::GetSwitch(VynSwitch::Key_TranslationErrror, false)) return;
            Log("UploadTranslationError to server. code:" + code + ", msg:" + message);
            const Who who = CurrentWho();
            const LogRecord record = {{"client_id", SDKCore::ClientId()},
                                      {"device_id", Host::SystemInfo::DeviceUniqueIdentifier()},
                                      {"account_id", who.accountId},
                                      {"character_id", who.characterId},
                                      {"bundle_id", CommonUtil::GetBundleId()},
                                      {"sdk_version", V3SDKManager::Version},
                                      {"device_info", GlobalUtil::Slots()->sDeviceInfo.Get()}};
            SDKGateway::UploadLogInfo(TranslationError, code, message, "default", SDKGateway::RecordJson(record),
                                      &LogAnswer);
        } catch (...) {
            Log(Host::Format("Exception UploadTranslationError to server. e={0}, code:{1}, msg:{2}",
                             Host::CaughtException::Current().message, code, message));
        }
    });
}

void UploadLogUtil::UploadKeyLogs(const std::string& action, const std::string& message, const std::string& platform,
                                  const std::string& extensionParam) {
    // For example, platform "default" with extensionParam "x=1" gives "p:default,ep:x=1"; an empty
    // extensionParam gives "p:default,ep:".
    SaveBatchLog(action, message, "p:" + platform + ",ep:" + extensionParam);
}

void UploadLogUtil::SaveBatchLog(const std::string& action, const std::string& givenMessage,
                                 const std::string& givenExtension) {
    // Redaction comes before the switch test because the disabled path writes both texts to the
    // local log too.
    const std::string message = Network::Http::RedactText(givenMessage);
    const std::string extension = Network::Http::RedactText(givenExtension);
    if (!IsEnableBatchLog.load()) {
        Log("SaveBatchLog, do nothing, action=" + action + ", msg=" + message + ", ext=" + extension);
        return;
    }
    // Taken on the calling thread, so it tells when the event was reported even if the main thread
    // queues the record later.
    const std::string timestamp = std::to_string(Host::Clock::UtcUnixMilliseconds());
    // Holding self keeps the uploader alive until the record is queued. shared_from_this throws
    // unless a shared_ptr already owns the object.
    OnMainThread([self = shared_from_this(), action, message, extension, timestamp] {
        try {
            const Who who = CurrentWho();
            LogRecord record = {{"trace_id", TraceId()},
                                {"action", action},
                                {"extension", extension},
                                {"timestamp", timestamp},
                                {"client_id", SDKCore::ClientId()},
                                {"device_id", Host::SystemInfo::DeviceUniqueIdentifier()},
                                {"account_id", who.accountId},
                                {"character_id", who.characterId},
                                {"bundle_id", GlobalUtil::Slots()->sBundleId.Get()},
                                {"sdk_version", V3SDKManager::Version},
                                {"message", message}};
            // Compares text, not pointers. Batch records of other actions go without device_info.
            if (action == CpInitAndLoginCallback)
                record.emplace_back("device_info", GlobalUtil::Slots()->sDeviceInfo.Get());
            std::size_t count = 0;
            {
                // The count is taken under the same lock as the push, so it includes this record.
                // The block must close before the pass below, which locks the same non-recursive
                // mutex and would otherwise deadlock.
                std::lock_guard lock(self->_queueMutex);
                self->_batchLogsQueue.push_back(std::move(record));
                count = self->_batchLogsQueue.size();
            }
            Log(Host::Format("UploadBatchLogs SaveBatchLog count:{0}", count));
            // True from the fifth waiting record on: a count of 4 starts nothing, 5 starts a pass.
            // Fewer records wait for a delayed pass or for the background event.
            if (count > MaxUploadLOGCount - 1) self->UploadBatchLogsToServerIfNeed();
        } catch (...) {
            Log("Exception save batch log.e=" + Host::CaughtException::Current().message);
        }
    });
}

void UploadLogUtil::UploadBatchLogsToServerIfNeed() {
    std::size_t count = 0;
    {
        std::lock_guard lock(_queueMutex);
        count = _batchLogsQueue.size();
    }
    const bool enabled = IsEnableBatchLog.load();
    // An early look that saves a needless dispatch; the binding test is the exchange in Dispatch.
    const bool uploading = _isBatchLogUploading.load();
    if (!enabled || uploading || count == 0) {
        Log(Host::Format("UploadBatchLogs do nothing, isEnableBatchLog:{0},_isBatchLogUploading:{1},logCount:{2}",
                         enabled, uploading, count));
        return;
    }
    auto self = shared_from_this();
    // Dispatch runs right here when there is no pool or the pool does not accept the work.
    if (!_pool || !_pool->Post([self] { self->Dispatch(); })) Dispatch();
}

void UploadLogUtil::Dispatch() {
    // exchange returns the former value, so if two passes both saw false earlier, one gets false
    // and goes on while the other gets true and leaves.
    if (_isBatchLogUploading.exchange(true)) return;
    try {
        std::vector<LogRecord> batch;
        {
            std::lock_guard lock(_queueMutex);
            Log(Host::Format("UploadBatchLogs Start count:{0}", _batchLogsQueue.size()));
            // With 12 records waiting this takes 5, with 3 it takes 3.
            const std::size_t take = std::min(MaxUploadLOGCount, _batchLogsQueue.size());
            // The records are copied and stay queued until the answer, so a failed request loses
            // none of them.
            batch.assign(_batchLogsQueue.begin(), _batchLogsQueue.begin() + static_cast<std::ptrdiff_t>(take));
        }
        // The gateway's addresses are the main thread's.
        OnMainThread([self = shared_from_this(), batch = std::move(batch)] {
            // Kept for the answer, which must drop as many front records as were sent, not as many
            // as are queued by then.
            const std::size_t sent = batch.size();
            SDKGateway::UploadBatchLog(batch, [self, sent](bool success, const std::string&, const Host::Any& data) {
                const auto* content = Host::As<std::string>(data);
                self->OnBatchAnswer(sent, success, content ? *content : std::string());
            });
        });
    } catch (...) {
        Log(Host::Format("UploadBatchLogs Exception e={0}", Host::CaughtException::Current().message));
        // Apart from this, only OnBatchAnswer clears the flag; left set, it would turn away every
        // later pass.
        _isBatchLogUploading.store(false);
    }
}

void UploadLogUtil::OnBatchAnswer(std::size_t sent, bool success, const std::string& content) {
    std::size_t left = 0;
    {
        // Records added meanwhile go to the back and do not shift the front. With 7 queued, 5 sent
        // and 2 added before the answer, success removes 5 of 9 and leaves 4. On failure nothing
        // is removed and the same front records go out again.
        std::lock_guard lock(_queueMutex);
        // Only this answer removes records, and one batch is in flight: the front ones went.
        if (success)
            _batchLogsQueue.erase(
                _batchLogsQueue.begin(),
                _batchLogsQueue.begin() + static_cast<std::ptrdiff_t>(std::min(sent, _batchLogsQueue.size())));
        left = _batchLogsQueue.size();
    }
    Log(Host::Format("UploadBatchLogs Finish success:{0}, content:{1}, batchLogsQueue.Count:{2}", success, content,
                     left));
    // Cleared after the removal: a pass starting earlier could copy the records just confirmed and
    // send them twice.
    _isBatchLogUploading.store(false);
    std::weak_ptr<UploadLogUtil> weak = shared_from_this();
    // Scheduled after success and failure alike. A pass that finds the queue empty sends nothing
    // and so schedules no successor; the chain then rests until a fifth record or the background
    // event starts it again. The weak reference keeps a pending delay from prolonging the
    // uploader's life.
    VYNCoroutineMgr::DelayCall(kBatchRetrySeconds, [weak] {
        if (auto live = weak.lock()) live->UploadBatchLogsToServerIfNeed();
    });
}

void UploadLogUtil::OnBackgroundChanged() {
    // Sends even when fewer than five records wait, since the pass itself asks only for a
    // non-empty queue.
    UploadBatchLogsToServerIfNeed();
}

std::vector<UploadLogUtil::LogRecord> UploadLogUtil::QueuedRecords() const {
    // The result is a copy made under the lock, and it includes records now in flight, which leave
    // the queue only on a successful answer.
    std::lock_guard lock(_queueMutex);
    return {_batchLogsQueue.begin(), _batchLogsQueue.end()};
}

}  // namespace Vyn::Utils
