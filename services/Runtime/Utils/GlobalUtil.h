// Vyn::Utils::GlobalUtil: the slots the services client's subsystems share for one running host:
// paths of its own files, the device and locale facts gathered at start-up, the character token,
// the collector signing key, billing-connection counters, fixed texts and identifiers, and number
// parsing. Each slot is replaced whole under its own lock, so a reader on any thread sees the old
// or the new value. Slots(): any thread (see RunShared).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/device/LockedValue.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Vyn {
struct PayConfig;
}

namespace Vyn::Utils {

template <typename T>
using Slot = Host::LockedValue<T>;

class GlobalUtil {
public:
    // The running host's slots, made on first use on the main thread; where there are none yet (no
    // host, or another thread before the main one made them) a fresh set whose writes are lost.
    static std::shared_ptr<GlobalUtil> Slots();

    // Made by Slots: paths under the persistent folder, the key and prefix from the settings.
    GlobalUtil();

    // Files.
    Slot<std::string> sGplayCompletePaymentPath;
    Slot<std::string> sHmsCompletePaymentPath;
    Slot<std::string> sCatappultCompletePaymentPath;
    Slot<std::string> sChannelCompletePaymentPath;
    Slot<std::string> sPayOrderListPath;
    Slot<std::string> sHttpStatsPath;

    // Device, locale and identity: empty texts until the hub's start-up fills them.
    Slot<std::string> sDeviceInfo;
    Slot<std::string> sDeviceId;
    Slot<std::string> sBundleId;
    Slot<std::string> sLocaleCountryCode;
    Slot<std::string> sLocaleLanguageCode;
    Slot<std::string> sOSVersion;
    Slot<Foundation::VPNConnectState> sVPNConnectState{Foundation::VPNConnectState::Unknown};
    Slot<std::string> sUdidStatus{"Undo"};
    Slot<std::string> sTargetInfo;
    Slot<std::string> ExtraCountryCode;

    // Tokens and switches. The signing key comes from the settings and is never logged.
    Slot<std::string> sCharacterJwtToken;
    Slot<std::string> sLogSecretKey;
    Slot<bool> sIsWebsocketChat{true};
    Slot<bool> sGooglePlayServiceCheck{false};
    // The pay configuration the last Init gave (none until one was given).
    Slot<std::shared_ptr<const PayConfig>> sPayConfig;

    // The Google billing connection.
    Slot<std::int32_t> sInitGoogleServiceConnectRetryCount{0};
    static constexpr std::int32_t GOOGLE_SERVICE_CONNECT_RETRY_MAX = 3;
    Slot<bool> sIsGetProductListDisconnectRetry{false};
    Slot<bool> sIsBuyItemDisconnectRetry{false};

    // Messages, markers and identifiers.
    static constexpr const char* sGoogleServiceNotAvailable = "Google Service Not Available";
    static constexpr const char* sGoogleServiceDisconnected = "Service connection is disconnected";
    static constexpr const char* sApiRequestInProgress = "current api request is in progress";
    static constexpr const char* sAnonymousNotMatched = "Not matched";
    static constexpr const char* isBind = "isBind";
    static constexpr const char* GAME_ID_Q7M4 = "q7m4";
    static constexpr const char* GAME_ID_TOLM = "tolm";
    static constexpr const char* GAME_ID_TOLMCN = "tolmcn";
    static constexpr const char* GAME_ID_Q7M43 = "q7m43";

    // The last accepted call time (ms) per operation name of the too-quick guard, which locks it.
    std::mutex sApiInvokedTimeCacheLock;
    std::map<std::string, std::int64_t> sApiInvokedTimeCache;

    // The text as a decimal 64-bit integer (white space around it allowed); `defaultValue` for none,
    // a blank text, anything else, or a number out of range.
    static std::int64_t StrToInt64(const std::optional<std::string_view>& text, std::int64_t defaultValue = 0);
};

}  // namespace Vyn::Utils
