/*
 * Copies text assets out of a fixed set of bundles into plain files, so they can be opened as
 * streams. ExtractAsync picks the bundles whose stored hash or files no longer match, and
 * StartExtracting loads their assets on the main thread and passes the bytes through a queue to
 * one pool writer. The hash list is written last, after the writer has ended, and decides what the
 * next run can skip. LoadTextStream and IsExtracted find the files by the same path-to-name rule
 * and remember what they found.
 */
#include "resources/Runtime/Streaming/BundleTextAssetExtractor.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "host/base/Hash128.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

// These bound what a damaged hash file can make the decoder read: at most 4096 entries, with each
// string at most 4096 bytes.
constexpr std::size_t kMaxHashEntries = 4096;
constexpr std::size_t kMaxHashText = 4096;

// The path map goes from an asset path to its extracted file and saves repeated disk checks; the
// stopwatch, when set, replaces the steady clock.
struct ExtractorState {
    ExtractorState() = default;
    explicit ExtractorState(Host::EngineContext&) {}
    bool enable = false;
    std::unordered_map<std::string, std::string> m_BundleAssetToFilePath;
    std::function<std::int64_t()> stopwatch;
};

Host::EngineLocal<ExtractorState> g_State;

// Without engine state the caller gets a per-thread fallback, so a value set there is seen only on
// that thread.
ExtractorState& State() {
    if (ExtractorState* s = g_State.Get()) return *s;
    static thread_local ExtractorState none;
    return none;
}

// The files the main thread loaded, waiting for the writer; one producer, one consumer.
struct WritingQueue {
    struct WritingFile {
        std::string name;
        std::string bundle;
        std::vector<std::uint8_t> bytes;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<WritingFile> files;
    bool complete = false;
    // Written by the writer, read once it has ended.
    std::set<std::string> failedBundles;

    // Notifies after the lock is released, so the woken writer does not at once block on the
    // mutex.
    void Add(WritingFile file) {
        {
            std::lock_guard lock(mutex);
            files.push_back(std::move(file));
        }
        changed.notify_one();
    }
    // Lets the writer leave once the queue is empty; without this call it would wait forever, and
    // so would the routine awaiting it.
    void CompleteAdding() {
        {
            std::lock_guard lock(mutex);
            complete = true;
        }
        changed.notify_one();
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return files.size();
    }
};

// Writes the length in groups of seven bits, lowest first, with the high bit set on each byte that
// has a successor. A length of 300 becomes 0xAC 0x02, and one below 128 takes a single byte.
void AppendString(std::string& out, std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    out += static_cast<char>(length);
    out += text;
}

// Reads what AppendString wrote and advances the view past it: 0xAC 0x02 gives 44 + (2 << 7) =
// 300. After a false result the view may already have moved, so the caller has to stop there.
bool ReadString(std::string_view& in, std::string& text) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Shifts 0 to 28 allow five length bytes, enough for 32 bits; a sixth is refused.
        if (in.empty() || shift > 28) return false;
        const auto byte = static_cast<std::uint8_t>(in.front());
        in.remove_prefix(1);
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    // Checked before copying, because substr would silently cut the text short when the length
    // runs past the end.
    if (length > kMaxHashText || length > in.size()) return false;
    text.assign(in.substr(0, length));
    in.remove_prefix(length);
    return true;
}

std::string HashText(const std::string& bundle) {
    return BundleManager::GetHash128(bundle).ToString();
}

// The extracted file's name within the target folder; "" for a name that would not stay in it.
std::string ExtractedName(std::string_view assetPath) {
    std::string name = Host::TextUtil::ToLowerInvariant(assetPath);
    std::replace(name.begin(), name.end(), '/', '.');
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    return name;
}

// Runs on a pool thread until adding is complete and the queue is empty. A file that fails marks
// its bundle, and the rest are still written.
void WriteFiles(const std::shared_ptr<WritingQueue>& queue, const std::string& directory) {
    for (;;) {
        WritingQueue::WritingFile file;
        {
            std::unique_lock lock(queue->mutex);
            queue->changed.wait(lock, [&] { return !queue->files.empty() || queue->complete; });
            // The wait ends with an empty queue only when adding is complete, so nothing more can
            // come.
            if (queue->files.empty()) return;
            // Moves the contents out but leaves the element at the front as a placeholder until
            // the write is over. This relies on there being a single consumer.
            file = std::move(queue->files.front());
        }
        const std::string name = ExtractedName(file.name);
        std::string error;
        if (name.empty()) {
            error = "refused name " + file.name;
        } else {
            const std::string path = directory + "/" + name;
            if (D::I()) D::Log("Write file: " + path);
            const std::string_view data(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
            // A failure without a message takes the path as its text, since the check below knows
            // a failure only by a non-empty error.
            if (!Host::WriteFileAtomically(path, data, &error) && error.empty()) error = path;
        }
        if (!error.empty()) {
            D::Error("Failed to write file: " + error);
            queue->failedBundles.insert(file.bundle);
        }
        // Taken off only once written, so the main thread's count covers the file in hand.
        std::lock_guard lock(queue->mutex);
        queue->files.pop_front();
    }
}

// Appends a bundle's matching assets as (asset path, bundle) pairs; a bundle outside the table
// adds nothing. An empty ending accepts every asset. For "a/b.bytes" and "bytes", the last five of
// nine characters are compared, starting at index 4.
void Collect(const std::string& bundle, std::vector<std::pair<std::string, std::string>>& assets) {
    const auto& patterns = BundleTextAssetExtractor::Patterns();
    const auto it = std::find_if(patterns.begin(), patterns.end(), [&](const auto& p) { return p.first == bundle; });
    if (it == patterns.end()) return;
    const std::string ext = it->second;
    std::vector<std::string> paths;
    BundleManager::GetBundleAssets(bundle, paths, [&ext](const std::string& path) {
        return ext.empty() ||
               (path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0);
    });
    for (auto& path : paths) assets.emplace_back(std::move(path), bundle);
}

}  // namespace

// Pairs each bundle with the ending its assets must have. The bundle names also serve as the keys
// of the stored hash list, so a renamed one is extracted again.
const std::vector<std::pair<std::string, std::string>>& BundleTextAssetExtractor::Patterns() {
    static const std::vector<std::pair<std::string, std::string>> table{
        {"config.ab", "bytes"},
        {"localization.ab", ""},
        {"audio.multilingualsoundbankdics.bytes.ab", ""},
        {"audio.soundbankevents.bytes.ab", ""},
        {"audio.dependencebank.bytes.ab", ""}};
    return table;
}

bool BundleTextAssetExtractor::BundleHashes::Contains(std::string_view name) const {
    return std::any_of(hashes.begin(), hashes.end(), [&](const BundleHash& h) { return h.name == name; });
}

bool BundleTextAssetExtractor::Enable() {
    return State().enable;
}
void BundleTextAssetExtractor::SetEnable(bool enable) {
    State().enable = enable;
}
std::string BundleTextAssetExtractor::TargetDirectory() {
    return Host::Folders::Persistent() + "/extract";
}
std::string BundleTextAssetExtractor::BundleHashesFile() {
    return TargetDirectory() + "/BundleHashes";
}

// "Assets/Cfg/A.bytes" becomes "assets.cfg.a.bytes" in the target folder. The lowering and the
// slash replacement must stay the same as in ExtractedName, or written files would not be found
// again.
std::string BundleTextAssetExtractor::AssetPathToExtractedFilePath(std::string_view assetPath) {
    std::string name = Host::TextUtil::ToLowerInvariant(assetPath);
    std::replace(name.begin(), name.end(), '/', '.');
    return TargetDirectory() + "/" + name;
}

void BundleTextAssetExtractor::SetStopwatchForTesting(std::function<std::int64_t()> elapsedMilliseconds) {
    State().stopwatch = std::move(elapsedMilliseconds);
}

// The layout is a four-byte count, lowest byte first, then a name and a hash per entry. Five
// entries start with 05 00 00 00. DecodeBundleHashes must change together with it.
std::string BundleTextAssetExtractor::EncodeBundleHashes(const BundleHashes& hashes) {
    std::string out;
    const auto count = static_cast<std::uint32_t>(hashes.hashes.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>((count >> (8 * i)) & 0xFF);
    for (const auto& h : hashes.hashes) {
        AppendString(out, h.name);
        AppendString(out, h.hash);
    }
    return out;
}

// An empty error means success. When the data ends early, the entries read before that point are
// still returned, so those bundles need not be extracted again merely because a later entry is
// damaged.
BundleTextAssetExtractor::BundleHashes BundleTextAssetExtractor::DecodeBundleHashes(std::string_view bytes,
                                                                                    std::string& error) {
    BundleHashes result;
    error.clear();
    if (bytes.size() < 4) {
        error = "the file is too short";
        return result;
    }
    std::uint32_t count = 0;
    // The cast to an unsigned byte comes first, because a signed char of 0x80 or more would
    // otherwise fill the higher bits with ones.
    for (int i = 0; i < 4; ++i) count |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
    bytes.remove_prefix(4);
    if (count > kMaxHashEntries) {
        error = "bad entry count " + std::to_string(static_cast<std::int32_t>(count));
        return result;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        BundleHash h;
        if (!ReadString(bytes, h.name) || !ReadString(bytes, h.hash)) {
            error = "the file ends inside entry " + std::to_string(i);
            return result;
        }
        result.hashes.push_back(std::move(h));
    }
    return result;
}

Host::Task<> BundleTextAssetExtractor::ExtractAsync(std::function<void(float)> onProgress) {
    std::vector<std::pair<std::string, std::string>> assets;
    std::error_code ec;
    // Extracted files and the hash list whose writes were killed left their temporaries.
    Host::RemoveStaleTemporariesIn(TargetDirectory());
    // With no target folder there is nothing to compare, so every bundle in the table is
    // collected. The folder is created only when there are assets, so a run that found none leaves
    // the next one to start from here again.
    if (!fs::exists(TargetDirectory(), ec)) {
        for (const auto& [bundle, ext] : Patterns()) Collect(bundle, assets);
        if (!assets.empty()) fs::create_directories(TargetDirectory(), ec);
        auto extract = StartExtracting(std::move(assets), std::move(onProgress));
        co_await extract;
        co_return;
    }
    // The file is read and decoded off the main thread, with a read limit of 1 MiB.
    auto read = Host::RunOnPool([file = BundleHashesFile()] {
        const auto bytes = Host::ReadWholeFile(file, 1u << 20);
        std::string error;
        BundleHashes hashes;
        if (!bytes)
            error = "cannot read " + file;
        else
            hashes = DecodeBundleHashes(*bytes, error);
        return std::make_pair(std::move(hashes), std::move(error));
    });
    const auto [stored, error] = co_await read;
    // Not fatal: an unreadable list yields no stored entries, so the last check below makes all
    // bundles due.
    if (!error.empty()) D::Error("Failed to read bundle hashes: " + error);
    std::vector<std::string> due;
    for (const auto& entry : stored.hashes) {
        // A changed bundle is due whatever files exist; one with an unchanged hash is due only if
        // an expected file is missing.
        if (HashText(entry.name) != entry.hash) {
            due.push_back(entry.name);
            continue;
        }
        std::vector<std::pair<std::string, std::string>> collected;
        Collect(entry.name, collected);
        if (std::any_of(collected.begin(), collected.end(),
                        [](const auto& a) { return !fs::exists(AssetPathToExtractedFilePath(a.first)); }))
            due.push_back(entry.name);
    }
    // Catches bundles new to the table and those left out of the list after a failed write. The
    // loop above handles only listed names, so the two do not add the same bundle twice.
    for (const auto& [bundle, ext] : Patterns())
        if (!stored.Contains(bundle)) due.push_back(bundle);
    for (const auto& bundle : due) Collect(bundle, assets);
    // When nothing is due this returns at once: the hash list stays as it is and onProgress is not
    // called.
    auto extract = StartExtracting(std::move(assets), std::move(onProgress));
    co_await extract;
}

// Loading takes the first half of the progress and writing the second. The final 1 is reported
// only once the hash list's write has ended.
Host::Task<> BundleTextAssetExtractor::StartExtracting(std::vector<std::pair<std::string, std::string>> assets,
                                                       std::function<void(float)> onProgress) {
    if (assets.empty()) co_return;
    const auto progress = [&onProgress](float value) {
        if (onProgress) onProgress(value);
    };
    const auto queue = std::make_shared<WritingQueue>();
    const std::string directory = TargetDirectory();
    // The writer holds the queue through a shared pointer and has its own copy of the directory,
    // so it uses nothing from this routine's frame.
    auto writer = Host::RunOnPool([queue, directory] { WriteFiles(queue, directory); });

    const auto steady = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto now = [&steady]() -> std::int64_t {
        const auto& custom = State().stopwatch;
        return custom ? custom() : steady();
    };
    const float count = static_cast<float>(assets.size());
    std::int64_t frameStart = now();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        // The bytes are copied here, on the main thread, so the writer never touches an asset.
        if (auto bytes = ResourceMgr::LoadTextBytes(assets[i].first))
            queue->Add({assets[i].first, assets[i].second, std::move(*bytes)});
        // The second of four assets reports 2 / 4 * 0.5 = 0.25.
        progress(static_cast<float>(i + 1) / count * 0.5f);
        // The time is checked after each load, so a slow asset can overrun the budget but at least
        // one is handled per frame.
        if (now() - frameStart >= AssetLoadingTimePerFrame) {
            auto frame = Host::EndOfFrame();
            co_await frame;
            frameStart = now();
        }
    }
    queue->CompleteAdding();
    // Waits frame by frame rather than blocking the main thread. With 8 assets and 2 left,
    // progress is 0.5 + 6 * 0.5 / 8 = 0.875.
    while (const std::size_t left = queue->Count()) {
        auto frame = Host::EndOfFrame();
        co_await frame;
        progress(0.5f + (count - static_cast<float>(left)) * 0.5f / count);
    }
    // An empty queue shows that the last file was taken off, not that the writer has returned.
    // Waiting for its end lets failedBundles be read without the lock.
    co_await writer;

    BundleHashes hashes;
    // Goes through the whole table, not only the bundles extracted now, because the new list
    // replaces the old one and must keep the unchanged bundles too.
    for (const auto& [bundle, ext] : Patterns())
        // A bundle with a file that failed is left out, so the next run extracts it again.
        if (!queue->failedBundles.count(bundle)) hashes.hashes.push_back({bundle, HashText(bundle)});
    // Written after all the files, so a run interrupted earlier leaves the old list or none, and
    // the changed bundles are due again. The encoding happens here on the main thread; the pool
    // only writes.
    auto write = Host::RunOnPool([file = BundleHashesFile(), bytes = EncodeBundleHashes(hashes)] {
        std::string error;
        if (!Host::WriteFileAtomically(file, bytes, &error)) D::Error("Failed to write bundle hashes: " + error);
    });
    co_await write;
    progress(1.0f);
}

// When extraction is enabled the path is mapped to its extracted file, and a missing one throws.
// When it is disabled the path is opened as given.
std::unique_ptr<std::fstream> BundleTextAssetExtractor::LoadTextStream(std::string_view assetPath) {
    std::string path(assetPath);
    ExtractorState& s = State();
    if (s.enable) {
        const auto it = s.m_BundleAssetToFilePath.find(path);
        if (it != s.m_BundleAssetToFilePath.end()) {
            path = it->second;
        } else {
            const std::string file = AssetPathToExtractedFilePath(assetPath);
            std::error_code ec;
            if (!fs::exists(file, ec))
                throw FileNotFoundError(std::string(assetPath) + " not found in extracted files");
            s.m_BundleAssetToFilePath.emplace(path, file);
            path = file;
        }
    }
    // Opening for both reading and writing neither creates nor empties the file, so a missing one
    // fails here; it must also be writable.
    auto stream = std::make_unique<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!*stream) throw FileNotFoundError("Could not open " + path);
    return stream;
}

// Answers whether or not extraction is enabled. Only hits are remembered, so a file extracted
// after a false answer is found by the next call.
bool BundleTextAssetExtractor::IsExtracted(std::string_view assetPath) {
    ExtractorState& s = State();
    const std::string key(assetPath);
    if (s.m_BundleAssetToFilePath.count(key)) return true;
    const std::string file = AssetPathToExtractedFilePath(assetPath);
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    s.m_BundleAssetToFilePath.emplace(key, file);
    return true;
}

// The error code keeps a failed removal from throwing. With the folder gone, the next ExtractAsync
// collects every bundle in the table.
void BundleTextAssetExtractor::ClearExtractedFiles() {
    std::error_code ec;
    fs::remove_all(TargetDirectory(), ec);
}

}  // namespace Qor::ResourceManagement
