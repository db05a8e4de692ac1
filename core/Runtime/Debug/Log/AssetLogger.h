// AssetLogger: records the path of every asset the resource manager finishes loading, one per
// line, in "<persistent>/log/asset/log-<today>000000.txt". Started by the host when it wants the
// record; the record belongs to that host and stops by itself when the app quits (without a host
// nothing is recorded). Main thread.
#pragma once

#include <string>

class AssetLogger {
public:
    // Opens today's file (replacing it) and follows the loads; an error line when already recording.
    static void Start();
    // Writes one path and flushes; nothing when not recording.
    static void LogAsset(const std::string& assetPath);
    // Closes the file and stops following the loads.
    static void Finish();
};
