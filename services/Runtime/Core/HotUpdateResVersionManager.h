// Vyn::HotUpdateResVersionManager: the version file of the stored self-update package
// ("<persistent>/vyn/hotupdate/resource_version.json") and the version record that the file and
// the server's version check share. The file is written whole under a temporary name and renamed
// into place, so a reader sees the old text or the new one. Main thread; the file work runs on
// the pool.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/routine/Task.h"

namespace Vyn {

class HotUpdateResVersionManager {
public:
    // A package version and the archive's addresses; each may be absent (JSON null).
    struct VersionInfo {
        std::optional<std::string> Version;
        std::optional<std::string> DownloadUrlEn;
        std::optional<std::string> DownloadUrlCn;

        // The mainland address for an app published on the mainland, else the other one; never
        // the other as a fallback. "" when it is absent.
        std::string GetDownloadUrl() const;
    };

    static constexpr const char* VersionFileName = "/vyn/hotupdate/resource_version.json";
    // Version files and version replies larger than this are refused.
    static constexpr std::size_t kMaxTextBytes = 64u << 10;

    static std::string VersionFilePath();

    // The record of a JSON text: keys matched without letter case, other keys ignored, missing ones
    // absent; none for JSON null. Throws std::runtime_error for a text that is not JSON, not an
    // object, or whose three members are neither texts nor null.
    static std::optional<VersionInfo> Read(const std::string& text);
    // {"Version":<version>,"DownloadUrlEn":null,"DownloadUrlCn":null}, no white space, no BOM.
    static std::string Write(const std::string& version);

    // The order of two version texts: negative when `a` is older than `b`, 0 when they rank the
    // same, positive when it is newer. The texts are compared run by run, a run being a stretch of
    // digits or of other characters: digit runs by their number (any length; "10" after "9"),
    // other runs by their bytes, and a text that is the start of the other is the older
    // ("5.8.7-1" < "5.8.10" < "5.8.10-1"; "7" < "8").
    static int CompareVersions(std::string_view a, std::string_view b);

    // The recorded version; none without a file or when it cannot be read (logged).
    static Host::Task<std::optional<VersionInfo>> GetCurrentResourceVersionAsync();
    // Records `version`; a failure is only logged ("Error writing version file: ...").
    static Host::Task<> SaveResourceVersionAsync(std::string version);
};

}  // namespace Vyn
