// The mail cache's storage: paths and folders, the writer thread and its queue, encrypted and plain
// reads and writes, unreadable files and the crypto failure count.
#include <openssl/rand.h>

#include <filesystem>
#include <system_error>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/Preferences.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Mail/MailCacheRun.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/RunShared.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace fs = std::filesystem;
using MailCacheDetail::Error;
using MailCacheDetail::Info;
using MailCacheDetail::Run;
using MailCacheDetail::TheRun;

namespace MailCacheDetail {

namespace {
Utils::RunShared<Run>& Shared() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* run = new Utils::RunShared<Run>();
    return *run;
}
}  // namespace

std::shared_ptr<Run> TheRun() {
    // An existing state is taken as it is; Live is asked only when Get has none. The result may
    // still be null, so callers test it.
    if (auto run = Shared().Get()) return run;
    return Shared().Live();
}

void Info(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->Log(message);
}
void Error(std::string_view message) {
    if (auto* log = Utils::LogUtil::I()) log->LogError(message);
}

}  // namespace MailCacheDetail

namespace {

// The largest cache file read back; the box index of a large mailbox is far below it.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

Run& State() {
    // Process-wide: the stand-in for calls made while no host runs; no writer puts it on disk.
    static Run none;
    auto run = TheRun();
    // The local shared_ptr ends here, so the reference is good only while the host's own holder
    // keeps the state. Use it within the call and don't store it.
    return run ? *run : none;
}

// Exactly 16 bytes, the AES-128 key length, each below 0x80. The cast matters where char is
// signed: a byte such as 0xC3 would be negative there and pass the comparison.
bool IsCacheKey(std::string_view key) {
    bool valid = key.size() == 16;
    for (const char c : key) valid = valid && static_cast<unsigned char>(c) < 0x80;
    return valid;
}

// This installation's own key, kept in the protected store (made at random on first use); none
// when the store cannot keep one.
std::optional<std::string> InstallationKey() {
    Platform::ProtectedStore* store = Platform::ProtectedStore::Current();
    if (!store) return std::nullopt;
    // A kept value that fails IsCacheKey counts as missing and is replaced below; files encrypted
    // with it then no longer decrypt.
    if (auto kept = store->Get(MailCacheManager::InstallationKeyName); kept && IsCacheKey(*kept)) return kept;
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1) return std::nullopt;
    std::string key;
    // The low six bits pick one of the 64 digits, so 0xC1 gives 1, which is 'B'. 256 is a multiple
    // of 64, so every digit is equally likely.
    for (const unsigned char byte : random) key += kDigits[byte & 63];
    store->SetString(MailCacheManager::InstallationKeyName, key);
    // The key is handed out only once it is saved. Otherwise this run would encrypt files with a
    // key that the next run doesn't have.
    if (!store->Save()) return std::nullopt;
    return key;
}

// The key: `MailCacheAESKey` when it is 16 ASCII characters, else this installation's own; when
// there is neither, one error line per run.
const std::optional<std::string>& Key(Run& run) {
    if (!run.keyRead) {
        // Set before the lookup, so a failed one isn't repeated either and the error line appears
        // once per run.
        run.keyRead = true;
        const std::string key = Utils::VynSettings::Current()->MailCacheAESKey;
        if (IsCacheKey(key))
            run.key = key;
        else if (auto own = InstallationKey())
            run.key = std::move(own);
        else
            Error(
                "[MailCacheManager] MailCacheAESKey is not set to 16 ASCII characters and no key can be kept: "
                "the mail cache is written unencrypted in this run.");
    }
    return run.key;
}

bool PlainMode(Run& run) {
    // True from the fourth counted failure on, or without a key. A false result therefore
    // guarantees that `run.key` is set, which the readers and the writer rely on when they
    // dereference it.
    return run.cryptoFailedCount.load() > 3 || !Key(run);
}

void StoreCount(std::int32_t count, bool reset) {
    // Preferences are touched on the main thread only. The count is captured by value, so the task
    // stores the number of this call even if the counter has moved on; `reset` only leaves out the
    // log line.
    VynThreadMgr::RunInMainThread([count, reset] {
        Host::Preferences::SetInt(MailCacheManager::MailCryptoFailedKey, count);
        Host::Preferences::Save();
        if (!reset) Info(Host::Format("[MailCacheManager] RecordCryptoFailedCount.Count = {0}", count));
    });
}

// Asked anew on each call, so paths follow a change of character; a path built earlier still
// points into the previous character's folder. Without a hub the id is empty.
std::string CharacterFolder() {
    auto* hub = V3SDKManager::Instance();
    const std::string id = hub ? hub->CharacterInfo().CharacterId : std::string();
    return "character_" + SDKFileServer::EncodeCharacterId(id) + "/";
}

void CreateCachingDirectoryWithPath(const std::string& path) {
    if (Host::TextUtil::IsNullOrWhiteSpace(path)) {
        Error("[MailCacheManager] Failed to create mail caching directory: " + path);
        return;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    // Makes missing parents too. A failure is only logged: the path builders still return their
    // path, and the later read or write reports its own error.
    fs::create_directories(path, ec);
    if (ec) Error("[MailCacheManager] Failed to create mail caching directory: " + path + ", error: " + ec.message());
}

void CreateCachingDirectoryIfNeeded(Run& run) {
    if (run.directoryCreated) return;
    const std::string root = MailCacheManager::CachingDataPath();
    if (Host::TextUtil::IsNullOrWhiteSpace(root)) {
        Error("[MailCacheManager] Failed to create mail caching directory: " + root);
        return;
    }
    std::error_code ec;
    if (!fs::is_directory(root, ec)) fs::create_directories(root, ec);
    // create_directories clears `ec` when it succeeds, so an error left by the is_directory test
    // on a missing folder doesn't count here.
    if (ec) {
        Error("[MailCacheManager] Failed to create mail caching directory: " + root + ", error: " + ec.message());
        return;
    }
    // Set only on success, so a failed attempt is repeated at the next path request.
    run.directoryCreated = true;
}

// Reads the file's bytes; none, with the reason, when it cannot be read or is too large.
std::optional<std::string> ReadBytes(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // Must come before the size test: on an error file_size returns the largest value, which would
    // be reported as a file that is too large.
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        why = "the file is larger than the cache reads";
        return std::nullopt;
    }
    return Host::ReadWholeFile(path, kMaxFileBytes, &why);
}

template <typename T>
MailCacheCodec::Decoded<T> DecodeAs(std::string_view bytes) {
    if constexpr (std::is_same_v<T, MailData>)
        return MailCacheCodec::DecodeMail(bytes);
    else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>)
        return MailCacheCodec::DecodeMailIdList(bytes);
    else
        return MailCacheCodec::DecodeBoxMailIdList(bytes);
}

void DeleteFile(const std::string& path, const char* failureLine) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    fs::remove(path, ec);
    if (ec) Error(std::string(failureLine) + path + ", error: " + ec.message());
}

// Deletes pass through the same queue as writes, so the last request for a path wins: a write
// followed by a delete leaves no file, the reverse leaves the new one.
void Execute(const MailCacheManager::SerializeTask& task) {
    if (std::holds_alternative<std::monostate>(task.data)) {
        // The box list has a line of its own; mail files and the id list share one.
        const bool boxList = fs::path(task.filePath).filename() == MailCacheManager::MailBoxCacheKey;
        DeleteFile(task.filePath, boxList ? "[MailCacheManager] Fail to remove box mail id list caching file: "
                                          : "[MailCacheManager] Fail to remove mail id list caching file: ");
        return;
    }
    MailCacheManager::SerializeObject(task.data, task.filePath);
}

// The writer: one task at a time, in queue order, until told to stop (after the task it is doing).
void CheckSaveTask(std::shared_ptr<Run> run) {
    for (;;) {
        MailCacheManager::SerializeTask task;
        {
            std::unique_lock lock(run->mutex);
            run->changed.wait(lock, [&] { return run->stopWriter || !run->tasks.empty(); });
            // Tested before the queue is looked at, so a stop leaves the remaining tasks in place
            // for the next writer or for OnHostQuit.
            if (run->stopWriter) break;
            task = std::move(run->tasks.front());
            run->tasks.pop_front();
            // Raised under the same lock as the pop. In between, WaitForWrites would otherwise see
            // an empty queue and report a file as written that isn't yet.
            ++run->busy;
        }
        // Runs without the lock, so QueueTask doesn't wait for the disk. An exception leaving the
        // thread function would end the process, and `busy` would never be lowered again.
        try {
            Execute(task);
        } catch (const std::exception& e) {
            Error(std::string("[MailCacheManager] Fail to save mail message: ") + e.what());
        }
        {
            std::lock_guard lock(run->mutex);
            --run->busy;
        }
        run->changed.notify_all();
    }
    Info("Mail cache manager's save task circle is END.");
}

void StopWriter(Run& run) {
    {
        std::lock_guard lock(run.mutex);
        if (!run.writerRunning) return;
        // Changed under the lock, or the writer could miss the wake-up between testing its
        // condition and going to sleep.
        run.stopWriter = true;
        run.writerRunning = false;
    }
    run.changed.notify_all();
    // Joined with the lock released, because the writer needs the mutex to finish its task and
    // leave the loop.
    if (run.writer.joinable()) run.writer.join();
    std::lock_guard lock(run.mutex);
    // Cleared only after the join: earlier, the old writer might miss the stop; left set, the next
    // writer would end at once.
    run.stopWriter = false;
}

}  // namespace

void MailCacheDetail::Run::OnHostQuit() {
    // With the writer joined, the rest can be written on this thread without two threads writing
    // the same file, and still in queue order.
    StopWriter(*this);
    // What the mail service queued is still written: nothing saved is lost at quit.
    std::deque<MailCacheManager::SerializeTask> left;
    {
        std::lock_guard lock(mutex);
        left.swap(tasks);
    }
    for (const auto& task : left) {
        try {
            Execute(task);
        } catch (const std::exception& e) {
            Error(std::string("[MailCacheManager] Fail to save mail message: ") + e.what());
        }
    }
}

void MailCacheManager::Init() {
    auto run = TheRun();
    if (!run) return;
    run->cryptoFailedCount = Host::Preferences::GetInt(MailCryptoFailedKey, 0);
    // Settles the key before the thread starts, so the writer finds `keyRead` set and only reads
    // the key, which has no lock of its own.
    Key(*run);
    {
        std::lock_guard lock(run->mutex);
        if (run->writerRunning) return;
        run->writerRunning = true;
    }
    // Assigning over a joinable std::thread ends the process. StopWriter has joined the previous
    // one, and `writerRunning` keeps a second Init from getting here.
    run->writer = std::thread(CheckSaveTask, run);
    Info("Initialed vyn sdk mail cache manager.");
}

void MailCacheManager::DeInit() {
    if (auto run = TheRun()) StopWriter(*run);
    Info("DeInitialed vyn sdk mail cache manager.");
}

void MailCacheManager::QueueTask(SerializeTask task) {
    auto run = TheRun();
    // Without a host the task is dropped.
    if (!run) return;
    {
        std::lock_guard lock(run->mutex);
        run->tasks.push_back(std::move(task));
    }
    // The writer and WaitForWrites share this condition variable; notify_one could wake a waiter
    // and leave the writer asleep.
    run->changed.notify_all();
}

bool MailCacheManager::WaitForWrites(std::chrono::milliseconds timeout) {
    auto run = TheRun();
    if (!run) return false;
    std::unique_lock lock(run->mutex);
    // Without a writer there is nothing to wait for: the answer is true at once if no task is
    // left, false if some are queued.
    if (!run->writerRunning) return run->tasks.empty() && run->busy == 0;
    return run->changed.wait_for(lock, timeout, [&] { return run->tasks.empty() && run->busy == 0; });
}

std::string MailCacheManager::CachingDataPath() {
    Run& run = State();
    if (run.root.empty()) {
        if (run.persistent.empty()) run.persistent = Host::Folders::Persistent();
        // While the persistent folder is unknown the root stays empty and is looked up again at
        // the next call.
        if (!run.persistent.empty()) run.root = run.persistent + "/vyn/mail";
    }
    return run.root;
}

std::string MailCacheManager::GetCachingDataPath(const std::string& name, bool playerSpecified) {
    CreateCachingDirectoryIfNeeded(State());
    std::string text = CachingDataPath() + "/";
    if (playerSpecified) text += CharacterFolder();
    CreateCachingDirectoryWithPath(text);
    return text + name;
}

std::string MailCacheManager::GetMailCachingDataPath(const std::string& name, std::int32_t boxId) {
    CreateCachingDirectoryIfNeeded(State());
    // For box 3 and name "42" the path ends in "box_3/42" inside the character's folder, so the
    // same mail has a different path in each box.
    const std::string text = CachingDataPath() + "/" + CharacterFolder() + "box_" + std::to_string(boxId) + "/";
    CreateCachingDirectoryWithPath(text);
    return text + name;
}

bool MailCacheManager::IsCryptoFailedLimited() {
    return State().cryptoFailedCount.load() > 3;
}

std::int32_t MailCacheManager::CryptoFailedCount() {
    return State().cryptoFailedCount.load();
}

void MailCacheManager::RecordCryptoFailedCount(const std::string& path) {
    // Only the current character's box index counts; a damaged mail file doesn't move the counter.
    // The comparison is by exact text, so the path has to come from GetCachingDataPath.
    if (path != GetCachingDataPath(MailBoxCacheKey, true)) return;
    // The increment returns the new value: a failure at 3 stores 4, and from then on PlainMode is
    // true.
    const std::int32_t count = ++State().cryptoFailedCount;
    StoreCount(count, false);
}

// Called after each index read that decrypts and decodes, so the count is of failures in a row.
// Once it is past 3, DeserializeObject reads plain and no longer gets here.
void MailCacheManager::ResetCryptoFailedCount(const std::string& path) {
    if (path != GetCachingDataPath(MailBoxCacheKey, true)) return;
    Info("[MailCacheManager] ResetCryptoFailedCount.");
    State().cryptoFailedCount = 0;
    StoreCount(0, true);
}

// Deletes whichever file it is given, not just the index: DeserializeObject also calls it for
// mails and the id list.
void MailCacheManager::DeleteBoxMailIDListCache(const std::string& path) {
    std::error_code ec;
    if (Host::TextUtil::IsNullOrWhiteSpace(path) || !fs::exists(path, ec)) return;
    Info("[MailCacheManager] DeleteBoxMailIDListCache. filePath = " + path);
    fs::remove(path, ec);
    if (ec) Error("[MailCacheManager] Fail to DeleteBoxMailIDListCache, error: " + ec.message());
}

void MailCacheManager::SerializeObject(const Graph& graph, const std::string& path) {
    if (std::holds_alternative<std::monostate>(graph) || Host::TextUtil::IsNullOrWhiteSpace(path)) return;
    Run& run = State();
    const std::string plain = std::visit(
        [](const auto& value) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                return {};
            else
                return MailCacheCodec::Encode(value);
        },
        graph);
    // Decided once per write, since the main thread can change the failure count while the writer
    // is in here.
    const bool encrypted = !PlainMode(run);
    const std::string bytes = encrypted ? MailCacheCodec::Encrypt(*run.key, plain) : plain;
    std::string why;
    // An empty result is taken as a cipher failure. Nothing is written then, neither empty nor
    // plain, and the previous file stays.
    if (encrypted && bytes.empty()) why = "the cipher failed";
    // A temporary file renamed into place: a crash mid-write leaves the previous file whole.
    // The owner's alone: mails are personal.
    if (why.empty() && Host::WriteFileAtomically(path, bytes, &why, 0600)) return;
    std::error_code ec;
    const char* exists = fs::exists(path, ec) ? "True" : "False";
    Error(Host::Format(encrypted && bytes.empty()
                           ? "[MailCacheManager] Fail to serialize crypto object to path {0}: {1} {2} path={3}"
                           : "[MailCacheManager] Fail to serialize object to path {0}: {1} {2} path={3}",
                       path, why, exists, path));
}

// Serves plain mode and, after a failed decryption, the second attempt, for which it reads the
// file again.
template <typename T>
std::optional<T> MailCacheManager::DeserializeCryptoObjectExceptionCallback(const std::string& path) {
    std::string why;
    const auto bytes = ReadBytes(path, why);
    if (!bytes) {
        Error("[MailCacheManager] Fail to deserialize file " + path + ": " + why + "  path=" + path);
        return std::nullopt;
    }
    auto decoded = DecodeAs<T>(*bytes);
    if (decoded.status == MailCacheCodec::DecodeStatus::Malformed) {
        Error("[MailCacheManager] Fail to deserialize file " + path + ": " + decoded.error + "  path=" + path);
        return std::nullopt;
    }
    Info("[MailCacheManager] deserialize file " + path + " while cryptographicException.");
    return std::move(decoded.value);
}

template <typename T>
std::optional<T> MailCacheManager::DeserializeObject(const std::string& path) {
    std::error_code ec;
    if (Host::TextUtil::IsNullOrWhiteSpace(path) || !fs::exists(path, ec)) {
        Info("[MailCacheManager] File not found: " + path);
        return std::nullopt;
    }
    // An older version's file was readable by everyone.
    Host::RestrictToOwner(path);
    Run& run = State();
    std::optional<T> result;
    if (PlainMode(run)) {
        result = DeserializeCryptoObjectExceptionCallback<T>(path);
    } else {
        std::string why;
        const auto bytes = ReadBytes(path, why);
        if (!bytes) {
            // A file that cannot be read is left as it is: it may read at the next try.
            Error("[MailCacheManager] Fail to deserialize file " + path + ": " + why + "  path=" + path);
            return std::nullopt;
        }
        const auto plain = MailCacheCodec::Decrypt(*run.key, *bytes, &why);
        if (!plain) {
            // Counted even if the plain read below succeeds. An index written in a run without a
            // key and read in one with a key adds one failure, yet loads; its next write is
            // encrypted.
            RecordCryptoFailedCount(path);
            Info("[MailCacheManager] Fail to deserialize crypto file " + path + ": " + why + "  path=" + path);
            result = DeserializeCryptoObjectExceptionCallback<T>(path);
        } else {
            auto decoded = DecodeAs<T>(*plain);
            // Decrypted but not decodable: the key was right, so the failure count is neither
            // raised nor reset, and the file is deleted below.
            if (decoded.status == MailCacheCodec::DecodeStatus::Malformed) {
                Error("[MailCacheManager] Fail to deserialize file " + path + ": " + decoded.error + "  path=" + path);
            } else {
                ResetCryptoFailedCount(path);
                result = std::move(decoded.value);
            }
        }
    }
    // Removed so that the next read finds no file instead of failing on the same content again.
    if (!result) DeleteBoxMailIDListCache(path);
    return result;
}

// The templates are defined in this .cpp, so other files can link only the types listed here. A
// further type needs its lines here and a branch in DecodeAs, whose last branch takes everything
// else as a box index.
template std::optional<MailData> MailCacheManager::DeserializeObject<MailData>(const std::string&);
template std::optional<std::vector<std::int64_t>> MailCacheManager::DeserializeObject<std::vector<std::int64_t>>(
    const std::string&);
template std::optional<BoxMailIdList> MailCacheManager::DeserializeObject<BoxMailIdList>(const std::string&);
template std::optional<MailData> MailCacheManager::DeserializeCryptoObjectExceptionCallback<MailData>(
    const std::string&);
template std::optional<std::vector<std::int64_t>>
MailCacheManager::DeserializeCryptoObjectExceptionCallback<std::vector<std::int64_t>>(const std::string&);
template std::optional<BoxMailIdList> MailCacheManager::DeserializeCryptoObjectExceptionCallback<BoxMailIdList>(
    const std::string&);

}  // namespace Vyn
