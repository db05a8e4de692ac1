// Vyn::ZuOpenUDID: the owner of the UDID, the one text that names this device to every service,
// and of the stored values it is made of (the Android id, a random GUID, the advertising ids and
// the host's device identifier), all in the host's preference store. The UDID is composed once
// and read back from then on. Main thread.
#pragma once

#include <functional>
#include <string>

#include "host/base/EnumNames.h"

namespace Vyn {

class ZuOpenUDID {
public:
    enum class UdidStatus { Undo = 0, Doing = 1, Finish = 2 };

    // Preference keys.
    static constexpr const char* KEY_ANDROID_ID = "player_android_id";
    static constexpr const char* KEY_GUID = "player_guid";
    static constexpr const char* KEY_ADID = "player_adid";
    static constexpr const char* KEY_GAID = "google_aid";
    static constexpr const char* KEY_DUID = "device_id";
    // The host's own advertising-identifier request waits this long before answering false.
    static constexpr const char* kAdvertisingTimerId = "TimerId_AdvertisingIdentifier";
    static constexpr float kAdvertisingWaitSeconds = 3.0f;
    static constexpr const char* kAllZeroIdentifier = "00000000-0000-0000-0000-000000000000";

    // The UDID's key: the IdentityKeyPrefix setting followed by "_udid_new", built once per host.
    static std::string VYN_UDID();

    // Stores the missing Android id and GUID and verifies the advertising id; the callback (may be
    // none) answers once: true when an advertising id is known, false when none came (at the 3 s
    // wait at the latest while the host has not answered). Never throws.
    static void Init(bool useAndroidID, std::function<void(bool)> callback = nullptr);
    // Stored (line breaks removed) or composed now and stored; throws only while the identity is
    // not finished, none is stored and the exception switch is on.
    static std::string GetUDID();
    static std::string GetAndroidID();
    static std::string GetGUID();
    static std::string GetADID();
    static std::string GetGAID();
    // The stored host identifier, else the host's ("" for the all-zero one); stored on every call.
    static std::string GetDeviceUniqueIdentifier();
    static void SetUdidExceptionEnable(bool enable);
};
HOST_ENUM_NAMES(ZuOpenUDID::UdidStatus, Undo, Doing, Finish);

}  // namespace Vyn
