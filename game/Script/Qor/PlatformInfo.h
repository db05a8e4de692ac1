// Qor::PlatformInfo: the device identity the app reports: the UDID (a stored universal one, else
// the services client's device UDID with the stored suffix and "@0077"), cached until changed, and
// the device-id store's other ids. Reads are refused until the boot allows them. Main thread.
#pragma once

#include <string>

#include "core/Runtime/Utils/Singleton.h"

namespace Qor {

class PlatformInfo : public Utility::Singleton<PlatformInfo> {
public:
    static constexpr const char* UdidSuffixKey = "udid_suffix_key";
    static constexpr const char* UniversalUdidKey = "universal_udid_key";
    static constexpr const char* UdidTail = "@0077";

    void MarkUDIDAvailable(bool available);
    bool UDIDAvailable() const { return udidAvailable_; }
    void SetUDIDAvailable(bool value) { udidAvailable_ = value; }

    // "" with the error "UDID service not available for now" until reads are allowed. A refusal
    // of the services client's device-id store reaches the caller; nothing is cached then.
    std::string GetUDID();
    // False and "" without a line while reads are not allowed.
    bool TryGetUDID(std::string& udid);
    // Stores the id (the store is written to disk); the next GetUDID answers from it.
    void SetUniversalUdid(const std::string& udid);
    static std::string GetUniversalUDID();
    static std::string GetUdidSuffix();
    static void SaveUDIDSuffix(const std::string& suffix);
    void CreateNewUDIDSuffix(const std::string& suffix);
    void ClearUDID();

    std::string GetAndroidID();
    std::string GetGUID();
    std::string GetADID();
    std::string GetGoogleAID();

private:
    friend class Utility::Singleton<PlatformInfo>;
    PlatformInfo() = default;

    bool udidAvailable_ = false;
    std::string m_Udid;
};

}  // namespace Qor
