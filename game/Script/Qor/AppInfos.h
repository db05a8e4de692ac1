// Qor::AppInfos: the app's static facts for its start-up and the services layer: the environment
// and its client key, the application and resource versions, the bundle id, the login channel's
// identifier and product group, the PC and privacy flags. Per-run state of the host; the caches
// fill on first read. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Qor {

// The stored environment choice of a test build.
enum class EnvironmentType { Beta = 1, Dev = 2, Gold = 3 };
HOST_ENUM_NAMES(EnvironmentType, Beta, Dev, Gold);

class AppInfos {
public:
    // The game id the services client knows this game by.
    static constexpr const char* GameID = "j57";
    static constexpr const char* EnvironmentPrefKey = "EntranceType";
    static constexpr const char* AuthorizedPrefKey = "UserPrivacyAuthorized";
    // The resource-version part used while no hot-fix bundle version is known.
    static constexpr const char* BuildVersion = "17584";

    // A version number of two to four dot-separated non-negative integers, written back with as
    // many components as it was given.
    struct VersionNumber {
        std::vector<std::int32_t> parts;
        std::string ToString() const;
        // std::invalid_argument naming the text when it is not one.
        static VersionNumber Parse(const std::string& text);
    };

    // Test build: lets the stored environment choice select the environment and client key.
    static bool IsDebug();
    static void SetIsDebug(bool value);
    // Mainland edition: the privacy-consent test and the domestic name-service addresses.
    static bool IsDomesticEdition();
    static void SetIsDomesticEdition(bool value);
    static bool AirTest();
    static void SetAirTest(bool value);

    // The installed application's version text.
    static std::string Version();
    // Version parsed once; std::invalid_argument (nothing cached) when it is not a version number.
    static const VersionNumber& ClientVersion();
    // ClientVersion "." the latest "hotfix" bundle-source version, else BuildVersion. Not cached.
    static std::string ResVersion();
    // Version ".0" in the editor; "" on every device platform.
    static std::string HotfixVersion();
    static std::string BundleID();

    // The stored choice (default Beta) in a test build, else Gold.
    static EnvironmentType EntranceType();
    // "dev" for a stored 2, "beta" for 1, else (and whenever not IsDebug) "gold".
    static std::string Env();
    // The client key of the environment chosen by the rule of Env, from the names settings.
    static std::string ClientKey();

    // Computed once per run (never none).
    static const std::string& ChannelIdentifier();
    // Cached once it is not none.
    static std::optional<std::string> ProductGroup();
    static std::string GetChannelIdentifier();
    static std::optional<std::string> GetProductGroup();

    // Android devices that are PCs; false elsewhere without asking anything.
    static bool IsVaruveVO();
    static bool IsVaruveVOSimulator();
    static bool IsPC() { return IsVaruveVO(); }

    // On Android in the mainland edition: whether a consent is stored at all; true elsewhere.
    static bool IsUserPrivacyAuthorized();
    // Stores 1 as the consent (without writing the store to disk).
    static void SetUserPrivacyAuthorized();
    // Whether the stored consent is exactly 1.
    static bool IsDomesticUserPrivacyAuthorized();
};

}  // namespace Qor
