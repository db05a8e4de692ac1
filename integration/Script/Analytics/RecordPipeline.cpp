/*
 * Moves records between sending, waiting and retrying. Trace starts a send or parks the record in
 * memory; SendEnded frees the slot and either deletes the cache file or files the record in a
 * retry tier; DeployCachedRecord feeds parked records and tier files back to PutRecord. A cache
 * file's name carries what a resend needs besides the bytes. m_CurCachedDataNum counts parked
 * records plus tier files, and m_TierOf mirrors the tiers, so these change together. The object
 * must outlive its running sends, whose callbacks hold `this`.
 */
#include "integration/Script/Analytics/RecordPipeline.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "host/base/Format.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/Records/MessageRegistry.h"

namespace Qor {

namespace {

constexpr int kPoolNames = 5;
constexpr int kPoolObjects = 10;
constexpr const char* kBin = ".bin";

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// callers reject malformed keys by the number of parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Searches from the start after each erase, so a match formed by closing the gap goes too:
// "x.b.binin" without ".bin" ends as "x". `what` must not be empty, as an empty text is found
// forever.
void RemoveAll(std::string& text, std::string_view what) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

// The whole text must be a number in range: "12a", " 12" and "" give nothing, while "007" gives 7.
std::optional<std::int64_t> ParseId(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The regular files of `dir` in the order the file system lists them.
std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list instead of an exception. typeError is
    // separate, so one unreadable entry is skipped without ending the loop.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

RecordPipeline::RecordPipeline(RecordPipelineSettings settings) : settings_(std::move(settings)) {}

void RecordPipeline::Start(Sender sender, bool debug) {
    debug_ = debug;
    InitCachedRecord();
    m_StreamPool = std::make_unique<Utility::CachePool<std::unique_ptr<std::string>, int>>(
        kPoolNames, kPoolObjects, [](const int&) { return std::make_unique<std::string>(); }, nullptr);
    // Set last, because Started() and PutRecord take a sender as the sign that the cache and the
    // pool are ready.
    sender_ = std::move(sender);
}

void RecordPipeline::DebugLine(const std::string& line) const {
    if (debug_) D::Log(line);
}

std::string RecordPipeline::PathOf(const std::string& fileName) const {
    return settings_.cacheDir + "/" + fileName;
}

// Counts up before storing, so the first id is 1; PutCachedRecord relies on that when it refuses a
// parked record with id 0.
std::int64_t RecordPipeline::NextRecordId() {
    ++m_RecordId;
    Host::Preferences::SetString(settings_.recordIdKey, std::to_string(m_RecordId));
    return m_RecordId;
}

// Prefix "P_", id 42, name "a", parameter name "b" and type "T" give "P_42;a;b;T.bin". The values
// must not contain ';', since PutCachedRecord splits the name there and expects four parts.
std::string RecordPipeline::CachedFileName(const std::string& name, const std::string& parameterName,
                                           const Proto::IMessage& msg, std::int64_t id) const {
    return settings_.fileNameStart + std::to_string(id) + ";" + name + ";" + parameterName + ";" +
           std::string(msg.TypeName()) + kBin;
}

void RecordPipeline::InitCachedRecord() {
    for (auto& tier : m_DataCache) tier.clear();
    m_TierOf.clear();
    m_RecordId = ParseId(Host::Preferences::GetString(settings_.recordIdKey, "0")).value_or(0);
    std::error_code ec;
    std::filesystem::create_directories(settings_.cacheDir, ec);
    DebugLine(settings_.label + " CachedDataDir : " + settings_.cacheDir);
    auto& tier0 = m_DataCache[0];
    // Every found file starts in tier 0, as the name does not tell how often it was tried. Other
    // files are deleted, so no one else may keep files in this folder.
    for (std::string& name : ListFiles(settings_.cacheDir)) {
        if (name.starts_with(settings_.fileNameStart) && name.ends_with(kBin))
            tier0.push_back(std::move(name));
        else
            DeleteCachedRecord(name);
    }
    // With 503 files the first 3 listed go. This runs before m_TierOf is filled, so only kept
    // names get an entry.
    while (tier0.size() > static_cast<std::size_t>(kMaxCachedDataNum)) {
        DeleteCachedRecord(tier0.front());
        tier0.pop_front();
    }
    for (const std::string& name : tier0) {
        m_TierOf[name] = 0;
        // The stored id lags after a crash (the preferences are saved later): the next records
        // are numbered past every cached one, so that none is taken for a file already there.
        const std::string_view rest = std::string_view(name).substr(settings_.fileNameStart.size());
        const auto id = ParseId(rest.substr(0, rest.find(';')));
        // The largest id is passed over, since NextRecordId could not count past it without
        // overflow.
        if (id && *id < std::numeric_limits<std::int64_t>::max()) m_RecordId = std::max(m_RecordId, *id);
    }
    m_CurCachedDataNum = static_cast<int>(tier0.size());
}

// A new record takes a free slot even while older ones are parked; those wait for
// DeployCachedRecord. The file name is fixed now, but a file is written only if the send fails.
void RecordPipeline::Trace(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg,
                           std::int64_t id) {
    if (m_CurRunningRequestNum < settings_.maxRunning)
        PutRecord(name, parameterName, msg, 0, CachedFileName(name, parameterName, *msg, id));
    else
        AddToCachedDataInMemory(name, parameterName, std::move(msg), id);
}

// The buffer is cleared because a pooled one may hold earlier bytes, and GiveBack returns it even
// when Encode or `use` throws. `use` must not keep the reference after it returns.
void RecordPipeline::WithEncoded(const Proto::IMessage& msg, const std::function<void(const std::string&)>& use) {
    std::unique_ptr<std::string> stream =
        m_StreamPool ? m_StreamPool->Get(settings_.streamPoolName, 0) : std::make_unique<std::string>();
    stream->clear();
    struct GiveBack {
        RecordPipeline& self;
        std::unique_ptr<std::string>& stream;
        ~GiveBack() {
            if (self.m_StreamPool) self.m_StreamPool->Release(self.settings_.streamPoolName, std::move(stream));
        }
    } giveBack{*this, stream};
    Proto::Writer writer(*stream);
    msg.Encode(writer);
    use(*stream);
}

void RecordPipeline::PutRecord(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg,
                               int cachedTimes, const std::string& fileName) {
    if (!sender_) {
        DebugLine("TraceEvent" + settings_.label + " name: " + name + " " + settings_.label + " not init?");
        return;
    }
    // Raised before the send because SendEnded lowers it, also on the path where the sender
    // throws. The unstarted return above must therefore stay ahead of this line.
    ++m_CurRunningRequestNum;
    if (debug_) {
        DebugLine("TraceEvent" + settings_.label + " name: " + name + " value:" + msg->ToString());
        DebugLine(Host::Format(settings_.label + " CurRunningRequest:{0}  MaxRunningRequest:{1}",
                               m_CurRunningRequestNum, settings_.maxRunning));
    }
    try {
        // The captured msg keeps the record alive until the answer, so a failed send can still be
        // saved. A sender that throws must not call `done` as well, or the slot would be freed
        // twice.
        sender_(name, parameterName, *msg, [this, name, msg, cachedTimes, fileName](const SendResult& result) {
            SendEnded(name, msg, cachedTimes, fileName, result);
        });
    } catch (const std::exception& e) {
        SendEnded(name, msg, cachedTimes, fileName, SendResult{false, e.what()});
    }
}

void RecordPipeline::SendEnded(const std::string& name, const AnalyticsRecordPtr& msg, int cachedTimes,
                               const std::string& fileName, const SendResult& result) {
    // A refusal without an error text is cached for retry just like an exception, only without the
    // error line.
    if (result.stored) {
        UpdateEndCachedRecord(true, fileName);
        return;
    }
    if (!result.error.empty())
        D::Error("TraceEvent" + settings_.label + " name: " + name + " Exception: " + result.error);
    AddToCachedData(name, msg, cachedTimes, fileName);
    UpdateEndCachedRecord(false, fileName);
}

void RecordPipeline::UpdateEndCachedRecord(bool success, const std::string& fileName) {
    --m_CurRunningRequestNum;
    // After a successful first send there is no file; removing a missing one does nothing.
    if (success) DeleteCachedRecord(fileName);
}

void RecordPipeline::AddToCachedDataInMemory(const std::string& name, const std::string& parameterName,
                                             AnalyticsRecordPtr msg, std::int64_t recordId) {
    RemoveOldestCachedRecord();
    // Unlike in a file name, the id comes last and the type is absent, because the message itself
    // is held.
    m_DataCachedInMemory.push_back({name + ";" + parameterName + ";" + std::to_string(recordId), std::move(msg)});
    ++m_CurCachedDataNum;
}

// The try number picks the tier: a first send (0) that fails goes to tier 0, its resends (1, 2) to
// tiers 1 and 2, and a failed resend 3 ends the retries. That file stays on disk in no tier, where
// a later InitCachedRecord can list it again.
void RecordPipeline::AddToCachedData(const std::string& name, const AnalyticsRecordPtr& msg, int cachedTimes,
                                     const std::string& fileName) {
    if (cachedTimes >= kCachedGeneration) {
        DebugLine(Host::Format(settings_.label + " cached record over max retry times. name:{0} value:{1}", name,
                               msg->ToString()));
        return;
    }
    RemoveOldestCachedRecord();
    if (!SaveCachedRecord(fileName, *msg)) return;
    m_DataCache[static_cast<std::size_t>(cachedTimes)].push_back(fileName);
    m_TierOf[fileName] = cachedTimes;
    ++m_CurCachedDataNum;
}

bool RecordPipeline::SaveCachedRecord(const std::string& fileName, const Proto::IMessage& msg) {
    const std::string path = PathOf(fileName);
    std::error_code ec;
    // The name contains the record's id and the record does not change, so a file left by an
    // earlier try already has the right bytes.
    if (std::filesystem::exists(path, ec)) return true;
    std::string error;
    bool written = false;
    WithEncoded(msg, [&](const std::string& bytes) { written = Host::WriteFileAtomically(path, bytes, &error); });
    if (!written) {
        D::Error("[" + settings_.label + "Analytics] save cached data failed : " + path + " , e = " + error);
        return false;
    }
    return true;
}

std::unique_ptr<Proto::IMessage> RecordPipeline::LoadCachedRecord(const std::string& fileName,
                                                                  const std::string& msgType) {
    const std::string path = PathOf(fileName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    try {
        std::string error;
        const auto bytes = Host::ReadWholeFile(path, kMaxCachedFileBytes, &error);
        if (!bytes) throw std::runtime_error(error.empty() ? "the file cannot be read" : error);
        auto record = Proto::MessageRegistry::Create(msgType);
        Proto::Reader reader(*bytes);
        record->Decode(reader);
        return record;
    } catch (const std::exception& e) {
        // The caller has already taken the name out of its tier and the count, so only the file is
        // left to remove; kept, it would fail again after the next start.
        DeleteCachedRecord(fileName);
        D::Error("[" + settings_.label + "Analytics] load cached data failed : " + path +
                 " , be deleted, e = " + e.what());
        return nullptr;
    }
}

// One call starts at most 1 + 3 = 4 sends, and the cap is checked again before each, because the
// one before may have taken the last slot.
void RecordPipeline::DeployCachedRecord(float /*delta*/) {
    if (!m_DataCachedInMemory.empty() && m_CurRunningRequestNum < settings_.maxRunning) {
        Waiting waiting = std::move(m_DataCachedInMemory.front());
        m_DataCachedInMemory.pop_front();
        --m_CurCachedDataNum;
        PutCachedRecord(waiting.key, std::move(waiting.msg));
    }
    for (int t = 0; t < kCachedGeneration; ++t) {
        auto& tier = m_DataCache[static_cast<std::size_t>(t)];
        if (tier.empty() || m_CurRunningRequestNum >= settings_.maxRunning) continue;
        const std::string fileName = std::move(tier.front());
        tier.pop_front();
        // Tier, map and count give the name up before the send; if that fails, AddToCachedData
        // enters it again under t + 1.
        m_TierOf.erase(fileName);
        --m_CurCachedDataNum;
        PutCachedRecord(fileName, t + 1);
    }
}

void RecordPipeline::PutCachedRecord(const std::string& key, AnalyticsRecordPtr msg) {
    const std::vector<std::string> parts = Split(key, ';');
    if (parts.size() != 3) {
        D::Error(settings_.label + " cached data in memory wrong, cannot get correct origin data, Delete this record " +
                 key);
        return;
    }
    const auto id = ParseId(parts[2]);
    if (!id || *id == 0) {
        D::Error(settings_.label + " cached data in memory wrong, cannot get correct origin id, Delete this record " +
                 key);
        return;
    }
    // The try number is 0, so waiting in memory uses up no retry.
    PutRecord(parts[0], parts[1], msg, 0, CachedFileName(parts[0], parts[1], *msg, *id));
}

void RecordPipeline::PutCachedRecord(const std::string& fileName, int cachedTimes) {
    std::string rest = fileName;
    RemoveAll(rest, settings_.fileNameStart);
    RemoveAll(rest, kBin);
    const std::vector<std::string> parts = Split(rest, ';');
    if (parts.size() != 4) {
        D::Error(settings_.label + " cached data wrong, cannot get correct origin data, Delete this file " + fileName);
        DeleteCachedRecord(fileName);
        return;
    }
    auto record = LoadCachedRecord(fileName, parts[3]);
    if (!record) return;
    // The file keeps its own name through the retries, also one its values would not make again
    // (an id with leading zeros, or none, which counts as 0): so the put that succeeds deletes it,
    // and no copy under another name is written.
    PutRecord(parts[1], parts[2], AnalyticsRecordPtr(std::move(record)), cachedTimes, fileName);
}

void RecordPipeline::DeleteCachedRecord(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::remove(PathOf(fileName), ec);
}

bool RecordPipeline::RemoveCachedDataInfoFromList(const std::string& fileName) {
    const auto found = m_TierOf.find(fileName);
    if (found == m_TierOf.end()) return false;
    auto& tier = m_DataCache[static_cast<std::size_t>(found->second)];
    // The find is not checked: it relies on m_TierOf naming the tier that really holds the file,
    // as erasing end() is undefined.
    tier.erase(std::find(tier.begin(), tier.end(), fileName));
    m_TierOf.erase(found);
    --m_CurCachedDataNum;
    return true;
}

void RecordPipeline::RemoveOldestCachedRecord() {
    if (m_CurCachedDataNum < kMaxCachedDataNum) return;
    // With 500 held n is 1, which leaves 499 and room for the record about to be added.
    int n = m_CurCachedDataNum - kMaxCachedDataNum + 1;
    // Only files waiting in a tier: a running send's file and a file past its retries are not
    // held, so deleting them would free nothing and lose the record.
    for (const std::string& name : ListFiles(settings_.cacheDir)) {
        if (n <= 0) break;
        if (!m_TierOf.contains(name)) continue;
        DeleteCachedRecord(name);
        RemoveCachedDataInfoFromList(name);
        --n;
    }
    if (n <= 0) return;
    // Parked records go only when the tier files did not free enough, from the front, where the
    // oldest are.
    const auto drop = std::min(static_cast<std::size_t>(n), m_DataCachedInMemory.size());
    m_DataCachedInMemory.erase(m_DataCachedInMemory.begin(),
                               m_DataCachedInMemory.begin() + static_cast<std::ptrdiff_t>(drop));
    m_CurCachedDataNum = std::max(0, m_CurCachedDataNum - static_cast<int>(drop));
}

}  // namespace Qor
