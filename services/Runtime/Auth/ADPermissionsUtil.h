// Vyn::Utils::ADPermissionsUtil: the player's consent to advertising and analytics storage. Players
// outside the European Union get every consent at once; inside it the Android consent dialog asks,
// and the answer is stored (preference "ad_permission_key") so that later requests answer from it.
// RequestPermission: main thread; the dialog's answer comes on the Android side's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/base/EnumNames.h"

namespace Vyn::Utils {

enum class ADPermissionType : std::int32_t {
    None = 0,
    ADStorage = 1,
    AnalyticsStorage = 2,
    ADUserData = 4,
    ADPersonalization = 8,
};
HOST_ENUM_NAMES(ADPermissionType, None, ADStorage, AnalyticsStorage, ADUserData, ADPersonalization);

inline ADPermissionType operator|(ADPermissionType a, ADPermissionType b) {
    return static_cast<ADPermissionType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class ADPermissionsUtil {
public:
    using Callback = std::function<void(ADPermissionType)>;

    static constexpr const char* ADStorageStr = "ad_storage";
    static constexpr const char* AnalyticsStorageStr = "analytics_storage";
    static constexpr const char* ADUserDataStr = "ad_user_data";
    static constexpr const char* ADPersonalizationStr = "ad_personalization_signals";
    static constexpr const char* _adPermissionKey = "ad_permission_key";

    // Answers through `callback` (the latest one given is kept): at once from the stored answer or
    // for a player outside the EU, or once the dialog has answered (on the Android side's thread).
    static void RequestPermission(const std::string& countryCode, Callback callback);

    // The flags of a stored answer: the words between the commas, exactly as written.
    static ADPermissionType FlagsOf(std::string_view granted);
    // One of the 27 member states, letter case ignored.
    static bool IsEuCountry(std::string_view countryCode);
};

}  // namespace Vyn::Utils
