/*
 * Gathers what the start-up and the services layer ask about the app from the host, the
 * preferences, the names settings and the login channel. The flags set from outside and the values
 * cached on first read share one State, reached through TheState. The debug flag steers the
 * environment, which in turn picks the client key; the domestic flag steers the privacy test.
 * ResVersion builds on ClientVersion, so a version text that does not parse makes both throw.
 */
#include "game/Script/Qor/AppInfos.h"

#include <charconv>
#include <stdexcept>

#include "common/Runtime/Utils/AndroidUtility.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/device/AppInfo.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/Preferences.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "services/Runtime/Auth/SDKAuth.h"

namespace Qor {

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// The default constructor serves the detached fallback in TheState. An empty optional means not
// read yet, which is different from a cached empty string.
struct State {
    State() = default;
    explicit State(Host::EngineContext&) {}
    bool isDebug = false;
    bool isDomesticEdition = false;
    bool airTest = false;
    std::optional<AppInfos::VersionNumber> clientVersion;
    std::optional<std::string> channelIdentifier;
    std::optional<std::string> productGroup;
};
Host::EngineLocal<State> g_state;

// Falls back to one static State when the host has none to give, so setters and getters work then
// too. Nothing copies values between the two: a flag set on the detached State is not seen once
// the host's own State is in use.
State& TheState() {
    static State detached;
    State* state = g_state.Get();
    return state ? *state : detached;
}

constexpr const char* kHotfixSource = "hotfix";
}  // namespace

// Writes the parsed numbers, not the text they came from: "1.02" parses to 1 and 2 and comes back
// as "1.2".
std::string AppInfos::VersionNumber::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '.';
        out += std::to_string(parts[i]);
    }
    return out;
}

AppInfos::VersionNumber AppInfos::VersionNumber::Parse(const std::string& text) {
    VersionNumber version;
    std::size_t start = 0;
    while (true) {
        // For "1.20.3" the pieces are "1", "20" and "3". A trailing dot, as in "1.2.", leaves an
        // empty last piece, which is refused.
        const std::size_t dot = text.find('.', start);
        const std::string_view piece =
            std::string_view(text).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The conversion stops at the first character that is no digit, so the end test refuses
        // "3b"; the error test refuses text without a leading number and values above 2147483647.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || value < 0)
            throw std::invalid_argument("The application version \"" + text + "\" is not a version number");
        version.parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // The count is tested after the loop, so "7" and "1.2.3.4.5" are refused although every piece
    // is a number.
    if (version.parts.size() < 2 || version.parts.size() > 4)
        throw std::invalid_argument("The application version \"" + text + "\" is not a version number");
    return version;
}

bool AppInfos::IsDebug() {
    return TheState().isDebug;
}
void AppInfos::SetIsDebug(bool value) {
    TheState().isDebug = value;
}
bool AppInfos::IsDomesticEdition() {
    return TheState().isDomesticEdition;
}
void AppInfos::SetIsDomesticEdition(bool value) {
    TheState().isDomesticEdition = value;
}
bool AppInfos::AirTest() {
    return TheState().airTest;
}
void AppInfos::SetAirTest(bool value) {
    TheState().airTest = value;
}

std::string AppInfos::Version() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_Version, std::string);
    return Host::AppInfo::Version();
}

const AppInfos::VersionNumber& AppInfos::ClientVersion() {
    State& state = TheState();
    // Parse throws before the assignment, so a bad text leaves the cache empty and the next call
    // tries again. After a success, a later change of Version, by a patch for instance, no longer
    // shows here.
    if (!state.clientVersion) state.clientVersion = VersionNumber::Parse(Version());
    return *state.clientVersion;
}

std::string AppInfos::ResVersion() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_ResVersion, std::string);
    // Stays empty when there is no cached source manager or no such source. With application
    // version "1.4.0", a latest hot-fix version of "17600" gives "1.4.0.17600" and none gives
    // "1.4.0.17584".
    std::optional<std::string> hotfix;
    if (const auto& cached = ResourceManagement::BundleSourceMgr::Cached())
        if (const auto source = cached->Get(kHotfixSource)) hotfix = source->LatestVersion();
    return ClientVersion().ToString() + "." + hotfix.value_or(BuildVersion);
}

std::string AppInfos::HotfixVersion() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_HotfixVersion, std::string);
    return Host::Platform::IsEditor() ? Version() + ".0" : std::string();
}

std::string AppInfos::BundleID() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_BundleID, std::string);
    return Host::AppInfo::Identifier();
}

EnvironmentType AppInfos::EntranceType() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_EntranceType, EnvironmentType);
    if (!IsDebug()) return EnvironmentType::Gold;
    return static_cast<EnvironmentType>(
        Host::Preferences::GetInt(EnvironmentPrefKey, static_cast<int>(EnvironmentType::Beta)));
}

std::string AppInfos::Env() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_Env, std::string);
    // EntranceType makes the same test, but a patch can replace it; testing here keeps the answer
    // "gold" without the debug flag even then.
    if (!IsDebug()) return "gold";
    switch (EntranceType()) {
        case EnvironmentType::Dev: return "dev";
        case EnvironmentType::Beta: return "beta";
        // Covers Gold and also a stored number that names no EnvironmentType, such as 9.
        default: return "gold";
    }
}

std::string AppInfos::ClientKey() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_ClientKey, std::string);
    // The keys are deployment values of the names settings; without the asset there is none.
    const auto settings = NamesSettings::Current();
    if (!settings) return {};
    const std::string env = Env();
    if (env == "dev") return settings->DevClientKey;
    if (env == "beta") return settings->BetaClientKey;
    return settings->GoldClientKey;
}

const std::string& AppInfos::ChannelIdentifier() {
    State& state = TheState();
    if (!state.channelIdentifier) state.channelIdentifier = GetChannelIdentifier();
    return *state.channelIdentifier;
}

std::optional<std::string> AppInfos::ProductGroup() {
    State& state = TheState();
    // Only a none from the Android metadata leaves the cache empty, to be asked for again at the
    // next call. The other platforms give a text, and that is kept even when it is empty.
    if (!state.productGroup) state.productGroup = GetProductGroup();
    return state.productGroup;
}

std::string AppInfos::GetChannelIdentifier() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_GetChannelIdentifier, std::string);
    const Host::PlatformKind kind = Host::Platform::Kind();
    if (kind != Host::PlatformKind::WindowsPlayer && kind != Host::PlatformKind::Android) return {};
    return Vyn::SDKAuth::GetChannelCustomParams("channel_identifier").value_or("");
}

std::optional<std::string> AppInfos::GetProductGroup() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_GetProductGroup, std::optional<std::string>);
    switch (Host::Platform::Kind()) {
        case Host::PlatformKind::WindowsPlayer:
            return Vyn::SDKAuth::GetChannelCustomParams("product_group").value_or("");
        case Host::PlatformKind::IPhone: return "ios";
        case Host::PlatformKind::Android: return Android::AndroidUtility::GetStringFromMetaData("productGroup");
        default: return "";
    }
}

bool AppInfos::IsVaruveVO() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_IsVaruveVO, bool);
    return PlatformUtil::IsVaruveVO();
}

bool AppInfos::IsVaruveVOSimulator() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_IsVaruveVOSimulator, bool);
    return PlatformUtil::IsVaruveVOSimulator();
}

bool AppInfos::IsUserPrivacyAuthorized() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_IsUserPrivacyAuthorized, bool);
    // Presence alone counts: nothing stores any value but 1.
    if (Host::Platform::IsAndroid() && IsDomesticEdition()) return Host::Preferences::HasKey(AuthorizedPrefKey);
    return true;
}

void AppInfos::SetUserPrivacyAuthorized() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AppInfos_SetUserPrivacyAuthorized);
    Host::Preferences::SetInt(AuthorizedPrefKey, 1);
}

// Unlike IsUserPrivacyAuthorized, this looks at neither platform nor edition: with nothing stored
// it is false even where the other answers true.
bool AppInfos::IsDomesticUserPrivacyAuthorized() {
    BRASK_PATCH_HOOK(PatchNo::AppInfos_IsDomesticUserPrivacyAuthorized, bool);
    return Host::Preferences::GetInt(AuthorizedPrefKey, 0) == 1;
}

}  // namespace Qor
