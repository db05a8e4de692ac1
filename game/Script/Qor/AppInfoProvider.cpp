/*
 * Answers the services integration's questions about the app by passing each one on to
 * Qor::AppInfos or Qor::PlatformInfo, with a patch hook in front of each operation. No answer is
 * stored, so a flag changed on AppInfos shows at the next question. The name-service address takes
 * the longest path: the services file first, then the environment text, its enum value and the
 * names settings. UDID and GameVersion turn exceptions into empty text, so callers must read an
 * empty answer as unknown.
 */
#include "game/Script/Qor/AppInfoProvider.h"

#include <exception>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/AppInfos.h"
#include "game/Script/Qor/PlatformInfo.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Qor::AppInfos;
using Vyn::Names;

Names::Env AppInfoProvider::ParseEnv(const std::string& env) {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_ParseEnv, Names::Env, env);
    if (env == "gold") return Names::Env::gold;
    if (env == "beta") return Names::Env::beta;
    return Names::Env::dev;
}

std::string AppInfoProvider::GetNamesAddress(Names::Env env) {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_GetNamesAddress, std::string, env);
    const bool domestic = AppInfos::IsDomesticEdition();
    // Two cases fall through to the error below: no settings at all, and dev in the domestic
    // edition, which neither test matches. An address left blank in the settings is returned as it
    // is, without the error.
    if (const auto settings = Qor::NamesSettings::Current()) {
        if (domestic) {
            if (env == Names::Env::beta) return settings->DomesticBetaNamesAddress;
            if (env == Names::Env::gold) return settings->DomesticGoldNamesAddress;
        } else {
            switch (env) {
                case Names::Env::gold: return settings->GoldNamesAddress;
                case Names::Env::beta: return settings->BetaNamesAddress;
                case Names::Env::dev: return settings->DevNamesAddress;
            }
        }
    }
    Qor::D::Error("Failed to resolve names address, env: {0}, domestic: {1}", env, domestic);
    return {};
}

std::string AppInfoProvider::ChannelIdentifier() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_ChannelIdentifier, std::string);
    return AppInfos::ChannelIdentifier();
}

std::string AppInfoProvider::BundleID() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_BundleID, std::string);
    return AppInfos::BundleID();
}

std::string AppInfoProvider::NameAddress() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_NameAddress, std::string);
    // A missing file, a missing entry and an empty entry all lead on to the settings; a non-empty
    // "name_service" text overrides them whatever the environment or edition.
    if (const Vyn::ServicesFile* services = Vyn::ServicesFile::Current())
        if (auto address = services->Get("name_service"); address && !address->empty()) return *address;
    return GetNamesAddress(Env());
}

Names::Env AppInfoProvider::Env() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_Env, Names::Env);
    // Without the debug flag the text is "gold" and the result Env::gold; with it and a stored
    // choice of 2, the text is "dev" and the result Env::dev.
    return ParseEnv(AppInfos::Env());
}

std::string AppInfoProvider::ClientKey() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_ClientKey, std::string);
    return AppInfos::ClientKey();
}

std::string AppInfoProvider::GameID() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_GameID, std::string);
    return AppInfos::GameID;
}

std::string AppInfoProvider::UDID() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_UDID, std::string);
    // The services layer asks at any time; a refusal of the device-id store must not escape into it.
    try {
        return Qor::PlatformInfo::I().GetUDID();
    } catch (const std::exception&) {
        return {};
    }
}

std::string AppInfoProvider::GameVersion() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_GameVersion, std::string);
    try {
        // Only the parse failure of the application version is caught. ClientVersion caches no
        // failure, so with a bad version each call parses and throws again before the empty
        // answer.
        return AppInfos::ResVersion();
    } catch (const std::invalid_argument&) {
        return {};
    }
}

bool AppInfoProvider::DomesticEdition() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_DomesticEdition, bool);
    return AppInfos::IsDomesticEdition();
}

bool AppInfoProvider::UserPrivacyAuthorized() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_UserPrivacyAuthorized, bool);
    return AppInfos::IsUserPrivacyAuthorized();
}

bool AppInfoProvider::X86() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_X86, bool);
    // IsPC forwards to IsVaruveVO, so this and ChromeOS agree unless a patch replaces one of them.
    return AppInfos::IsPC();
}

bool AppInfoProvider::ChromeOS() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_ChromeOS, bool);
    return AppInfos::IsVaruveVO();
}

bool AppInfoProvider::Debug() const {
    BRASK_PATCH_HOOK(PatchNo::AppInfoProvider_Debug, bool);
    return AppInfos::IsDebug();
}
