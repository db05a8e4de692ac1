// Qor::KinesisAnalytics: the pipeline that puts analytics records to the stream, one put-record
// call per record (its encoding under a partition key of four random digits and the event name),
// with the retries, memory queue and cache files of RecordPipeline (at most 5 puts at once). Its
// state is the running host's. Main thread.
#pragma once

#include <string>

#include "integration/Script/Analytics/RecordPipeline.h"

namespace Qor {

class KinesisAnalytics {
public:
    static constexpr int m_MaxRunningRequestNum = 5;
    static constexpr const char* m_CachedRecordNameStart = "KinesisRecord_";

    // Starts the pipeline once: the client (its endpoints from the services file of a development
    // run: "stream", the identity service "identity" and "ca_file"), the cache folder and the
    // per-second update. Without a services
    // file there is no stream this client can reach, so nothing starts and nothing is said (the
    // services layer says that no services are configured).
    static void Init(bool debugMode);
    // name: the table's event name (the partition key's suffix); parameterName: the stream.
    static void TraceEvent(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg);

    static bool Started();
    // The running host's pipeline (made on first use); null without a host.
    static RecordPipeline* Pipeline();
    // "dddd-" + name, the digits from a random number in [0, 1].
    static std::string PartitionKey(const std::string& name, double random);
};

}  // namespace Qor
