// Vyn::Utils::NetStats::UploadHelper: the once-per-run upload of earlier runs' statistics files
// to the collector, three minutes after it was asked for: files younger than seven days go one
// after another and are deleted once the collector confirms them; older or misnamed files are
// deleted. The pass runs on the pool; each POST is sent from the main thread at a pump.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vyn::Utils::NetStats {

class UploadHelper {
public:
    static constexpr int _sDelaySeconds = 180;
    static constexpr std::int64_t _sSevenDaysMillis = 604'800'000;
    using UploadCallBack = std::function<void(bool success)>;

    // Main thread: starts the pass once per run (later calls do nothing).
    static void UploadFileIfNeed();
    // Main thread: signs the collector address for the file and sends it; `done` is answered once,
    // on the main thread.
    static void UploadFile(const std::string& filePath, UploadCallBack done);
    static void Upload(const std::string& filePath, const std::string& url, UploadCallBack done);
    // Whether the collector's reply body confirms the upload ({"success": true}).
    static bool ReadSuccess(const std::string& body);
};

}  // namespace Vyn::Utils::NetStats
