#include "game/Script/Qor/PlatformInfo.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Native/ZuOpenUDID.h"

namespace Qor {

namespace PatchNo = Brask::HotFix::PatchNo;

void PlatformInfo::MarkUDIDAvailable(bool available) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlatformInfo_MarkUDIDAvailable, available);
    udidAvailable_ = available;
}

std::string PlatformInfo::GetUDID() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetUDID, std::string);
    if (!udidAvailable_) {
        D::Error("UDID service not available for now");
        return {};
    }
    if (!m_Udid.empty()) return m_Udid;
    if (std::string universal = GetUniversalUDID(); !universal.empty()) return m_Udid = std::move(universal);
    std::string udid = Vyn::Foundation::GetUDID();
    m_Udid = udid + GetUdidSuffix() + UdidTail;
    return m_Udid;
}

bool PlatformInfo::TryGetUDID(std::string& udid) {
    udid.clear();
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_TryGetUDID, bool);
    if (!udidAvailable_) return false;
    udid = GetUDID();
    return true;
}

void PlatformInfo::SetUniversalUdid(const std::string& udid) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlatformInfo_SetUniversalUdid, udid);
    Host::Preferences::SetString(UniversalUdidKey, udid);
    Host::Preferences::Save();
    m_Udid.clear();
}

std::string PlatformInfo::GetUniversalUDID() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetUniversalUDID, std::string);
    return Host::Preferences::GetString(UniversalUdidKey, "");
}

std::string PlatformInfo::GetUdidSuffix() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetUdidSuffix, std::string);
    return Host::Preferences::GetString(UdidSuffixKey, "");
}

void PlatformInfo::SaveUDIDSuffix(const std::string& suffix) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlatformInfo_SaveUDIDSuffix, suffix);
    Host::Preferences::SetString(UdidSuffixKey, suffix);
    Host::Preferences::Save();
}

void PlatformInfo::CreateNewUDIDSuffix(const std::string& suffix) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlatformInfo_CreateNewUDIDSuffix, suffix);
    SaveUDIDSuffix(suffix);
    m_Udid.clear();
}

void PlatformInfo::ClearUDID() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlatformInfo_ClearUDID);
    m_Udid.clear();
}

std::string PlatformInfo::GetAndroidID() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetAndroidID, std::string);
    return Vyn::ZuOpenUDID::GetAndroidID();
}

std::string PlatformInfo::GetGUID() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetGUID, std::string);
    return Vyn::ZuOpenUDID::GetGUID();
}

std::string PlatformInfo::GetADID() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetADID, std::string);
    return Vyn::ZuOpenUDID::GetADID();
}

std::string PlatformInfo::GetGoogleAID() {
    BRASK_PATCH_HOOK(PatchNo::PlatformInfo_GetGoogleAID, std::string);
    return Vyn::ZuOpenUDID::GetGAID();
}

}  // namespace Qor
