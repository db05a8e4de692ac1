// Qor::SLSAnalytics: the pipeline that sends analytics records to the log service as web-tracking
// requests, one GET per record whose query carries the record's fields (each value
// percent-encoded), with the retries, memory queue and cache files of RecordPipeline (at most 3
// requests at once). Runs only when its settings asset is enabled. The running host's state.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "integration/Script/Analytics/RecordPipeline.h"
#include "integration/Script/Analytics/SLSConfig.h"

namespace Qor {

class SLSAnalytics {
public:
    static constexpr int m_MaxRunningRequestNum = 3;
    static constexpr const char* m_CachedRecordNameStart = "SLSRecord_";

    static void Init(bool debug);
    // logstore: the table's log store; parameterName: its "body" setting (kept, not sent).
    static void TraceEvent(const std::string& logstore, const std::string& parameterName, AnalyticsRecordPtr msg);

    static bool Debug();
    static std::string ProjectName();
    static std::string ServiceAddr();
    static std::shared_ptr<SLSConfig> Config();
    // The running host's pipeline (made on first use); null without a host.
    static RecordPipeline* Pipeline();
    // The request's address for one record: https to the project's host under the settings'
    // service address, plain http only when that address names it ("http://host").
    static std::string RequestUrl(const std::string& logstore, const Proto::IMessage& msg);
};

}  // namespace Qor
