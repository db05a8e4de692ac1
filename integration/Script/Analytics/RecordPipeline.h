// Qor::RecordPipeline: the design both analytics pipelines share: records numbered under a
// preference key, at most N sends at once, later records waiting in memory (oldest first), failed
// sends cached as files in three retry tiers, at most 500 records held, and a per-second update
// that sends them again. What a send is belongs to the owner (a Sender). Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/Runtime/Utils/CachePool.h"
#include "integration/Script/Analytics/Records/IMessage.h"

namespace Qor {

using AnalyticsRecordPtr = std::shared_ptr<const Proto::IMessage>;

struct RecordPipelineSettings {
    // The word that names the pipeline in its lines: "Kinesis", "SLS".
    std::string label;
    // The preference key of the last record id.
    std::string recordIdKey;
    // The prefix of the cache files' names.
    std::string fileNameStart;
    std::string cacheDir;
    int maxRunning = 5;
    // The pool name of the encoding buffers.
    std::string streamPoolName;
};

class RecordPipeline {
public:
    static constexpr int kCachedGeneration = 3;
    static constexpr int kMaxCachedDataNum = 500;
    // Cache files larger than this are damaged: no record comes near it.
    static constexpr std::size_t kMaxCachedFileBytes = 1u << 20;

    // How a send ends. `stored`: the record arrived; otherwise `error` is set when the send threw
    // (or ended without any answer) and empty when the service refused it.
    struct SendResult {
        bool stored = false;
        std::string error;
    };
    using SendDone = std::function<void(const SendResult&)>;
    // Sends one record (name: partition key or log store); `done` is called once, later, on the
    // main thread. May throw before it starts.
    using Sender = std::function<void(const std::string& name, const std::string& parameterName,
                                      const Proto::IMessage& msg, SendDone done)>;

    explicit RecordPipeline(RecordPipelineSettings settings);
    RecordPipeline(const RecordPipeline&) = delete;
    RecordPipeline& operator=(const RecordPipeline&) = delete;

    // Starts sending: reads the last record id and the cache folder (InitCachedRecord) and makes
    // the pool. Before it, records are numbered and dropped.
    void Start(Sender sender, bool debug);
    bool Started() const { return static_cast<bool>(sender_); }
    bool Debug() const { return debug_; }
    // Debug lines on or off (also before Start, for the lines of records dropped unstarted).
    void SetDebug(bool debug) { debug_ = debug; }

    // The next record id, stored at once.
    std::int64_t NextRecordId();
    // Sends the record now when fewer than the cap run, else keeps it waiting in memory.
    void Trace(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg, std::int64_t id);
    // The per-second update: one waiting record, then the oldest file of each tier.
    void DeployCachedRecord(float delta);

    // Encodes `msg` into a pooled buffer and hands the bytes to `use`.
    void WithEncoded(const Proto::IMessage& msg, const std::function<void(const std::string&)>& use);

    // For inspection.
    int CurCachedDataNum() const { return m_CurCachedDataNum; }
    int CurRunningRequestNum() const { return m_CurRunningRequestNum; }
    std::size_t WaitingInMemory() const { return m_DataCachedInMemory.size(); }
    const std::deque<std::string>& Tier(int t) const { return m_DataCache[static_cast<std::size_t>(t)]; }
    std::int64_t RecordId() const { return m_RecordId; }
    const std::string& CacheDir() const { return settings_.cacheDir; }
    std::string CachedFileName(const std::string& name, const std::string& parameterName, const Proto::IMessage& msg,
                               std::int64_t id) const;

private:
    struct Waiting {
        std::string key;
        AnalyticsRecordPtr msg;
    };

    void InitCachedRecord();
    // `fileName`: the record's cache file, the one it was read from or the name its values make.
    void PutRecord(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg, int cachedTimes,
                   const std::string& fileName);
    void SendEnded(const std::string& name, const AnalyticsRecordPtr& msg, int cachedTimes, const std::string& fileName,
                   const SendResult& result);
    void AddToCachedDataInMemory(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg,
                                 std::int64_t recordId);
    void AddToCachedData(const std::string& name, const AnalyticsRecordPtr& msg, int cachedTimes,
                         const std::string& fileName);
    // False (with an error line) when the file is missing and cannot be written.
    bool SaveCachedRecord(const std::string& fileName, const Proto::IMessage& msg);
    std::unique_ptr<Proto::IMessage> LoadCachedRecord(const std::string& fileName, const std::string& msgType);
    void PutCachedRecord(const std::string& fileName, int cachedTimes);
    void PutCachedRecord(const std::string& key, AnalyticsRecordPtr msg);
    void DeleteCachedRecord(const std::string& fileName);
    void RemoveOldestCachedRecord();
    bool RemoveCachedDataInfoFromList(const std::string& fileName);
    void UpdateEndCachedRecord(bool success, const std::string& fileName);
    void DebugLine(const std::string& line) const;
    std::string PathOf(const std::string& fileName) const;

    RecordPipelineSettings settings_;
    Sender sender_;
    bool debug_ = false;
    std::int64_t m_RecordId = 0;
    std::deque<Waiting> m_DataCachedInMemory;
    std::array<std::deque<std::string>, kCachedGeneration> m_DataCache;
    // The tier each cached name is in.
    std::unordered_map<std::string, int> m_TierOf;
    int m_CurCachedDataNum = 0;
    int m_CurRunningRequestNum = 0;
    std::unique_ptr<Utility::CachePool<std::unique_ptr<std::string>, int>> m_StreamPool;
};

}  // namespace Qor
