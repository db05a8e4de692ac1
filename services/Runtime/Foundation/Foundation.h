// Vyn::Foundation: what the services client asks of the device and the platform: identity (the
// UDID, the advertising and push instance ids; answered in Native/FoundationIdentity.cpp, above
// the core's queue and timers it uses), the platform and application, locale, memory,
// battery and temperatures, network, VPN and screen, Google Play services, the device JSON text
// and a default render quality, and emoji tagging of chat text. On Android the readings cross the
// bridge at every call (nothing is cached); on the other platform kinds this host stands in for
// the phone where it can (memory and battery from Host::SystemInfo) and the Android-only queries
// answer their fallbacks. No query throws except GetUDID, and only when its exception switch is
// set. Main thread, except where marked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/device/PlatformKind.h"

namespace Vyn {

class Foundation {
public:
    // Whether a VPN carries the device's traffic, as the request headers report it.
    enum class VPNConnectState { Unknown = 0, Disconnected = 1, Connected = 2 };
    // The Android display rotation constants.
    enum class AndroidScreenAngle { Angle_0 = 0, Angle_90 = 1, Angle_180 = 2, Angle_270 = 3 };
    enum class RenderQuality { LowQuality = 0, MediumQuality = 1, HighQuality = 2 };

    // One emoji part of a text; indices and lengths count UTF-16 units.
    struct EmojiCodePoint {
        std::int32_t FirstPoint = 0;
        std::int32_t FirstPointIndex = 0;
        std::int32_t LastPoint = -1;
        std::int32_t LastPointIndex = -1;
        std::int32_t EmojiPoint = 0;
        std::int32_t Length = 1;
        friend bool operator==(const EmojiCodePoint&, const EmojiCodePoint&) = default;
    };

    using GoogleAdvertisingIDResponse = std::function<void(const std::string& advertisingID)>;
    using FireBaseInstanceResponse = std::function<void(const std::string& id)>;

    // --- Identity ---------------------------------------------------------------------------
    // Starts the device identity (ZuOpenUDID::Init); the callback answers whether an advertising id
    // is known. Never throws.
    static void Init(bool useAndroidID, std::function<void(bool)> callback = nullptr);
    static std::string GetUDID();
    static void SetUdidExceptionEnable(bool enable);
    // False without a response or while one waits (the new one is then never answered).
    static bool RequestGoogleAdvertisingIDAsync(GoogleAdvertisingIDResponse response);
    // The last answer; "" (and a request started) while none has come.
    static std::string GoogleAdvertisingID();
    // As the advertising id, through the push object's instance-id request. Its answer comes on
    // the Android thread; the cache and the waiting response are locked.
    static bool RequestFireBaseInstanceIDAsync(FireBaseInstanceResponse response);
    static std::string FireBaseInstanceID();
    // One element: the "android_id" setting ("" when the read fails or it is absent).
    static std::vector<std::string> OpenUUIDs();
    // Answers the response with one "" before it returns; true.
    static bool RequestOpenUUIDs(const std::function<void(const std::vector<std::string>&)>& response);
    // The host's device unique identifier; "" when the host fails.
    static std::string AndroidID();
    // A property nothing sets.
    static std::optional<std::string> uUdId() { return std::nullopt; }

    // --- Platform and application ------------------------------------------------------------
    static Host::PlatformKind Platform();
    // "ANDROID", "IOS", "Windows", ... by the platform kind; "" for the others.
    static std::string PlatformName();
    static std::string BundleIdentifier();
    static std::string AppVersion();
    // The build's release ("" when it cannot be read); OSVerison is the same query.
    static std::string OSVersion();
    static std::string OSVerison() { return OSVersion(); }
    static std::string DeviceName();
    static std::string GetDeviceModel();
    static std::string GetOperatingSystem();
    static std::string GetProcessorType();
    // Decimal texts.
    static std::string GetProcessorCount();
    static std::string GetProcessorFrequency();
    static std::string GetGPUName();
    static std::string GetGPUType();
    static std::string GetGPUMemorySize();
    static std::string GraphicsDeviceVersion();
    static std::string GetAndroidManufacturer();
    // The launch intent's data URI; "" when there is none.
    static std::string GetURLScheme();
    // The first configured locale's country, unchanged; "" when it cannot be read.
    static std::string LocaleCountryCode();
    // The two-letter code of the system language (ZuIso639); "en" for a language outside it.
    static std::string LocaleLanguageCode();

    // --- Memory, battery and temperature ------------------------------------------------------
    // The device's total memory in MiB; -1 (with an error line) when it cannot be read.
    static std::int64_t GetMemorySize();
    // The device's available memory in MiB; -1 (with an error line) when it cannot be read.
    static std::int64_t GetUnusedMemory();
    // This process's private dirty memory in MiB; -1 (with an error line) when it cannot be read.
    static int GetCurrentAppUsedMemory();
    // The battery temperature in degrees Celsius; -1 (with an error line) when it cannot be read.
    static double GetBatteryTemperature();
    // The charge as a fraction (level / scale); -1 (with an error line) when it cannot be read.
    static double GetBattery();
    // Android's battery-status constant; -1 (with an error line) when it cannot be read.
    static int GetBatteryStatus();
    // The first line of each readable, non-empty kernel thermal file of a fixed list, in the
    // list's order, raw (degrees, millidegrees or fractions, as the device writes them); empty
    // when none can be read.
    static std::vector<std::string> GetCPUTemperature();

    // --- Network, VPN and screen -------------------------------------------------------------
    // 0 none, 1 the carrier's data network, 2 a local network.
    static int CurrentNetworkReachability();
    // "wwan", "wifi" or "".
    static std::string CurrentNetworkName();
    // "WIFI", "NoNetwork", or the telephony network type as decimal text ("-1" when it fails).
    static std::string GetNetworkState();
    // Never Unknown.
    static VPNConnectState IsVPNConnected();
    static int ScreenWidth();
    static int ScreenHeight();
    static Host::Rect ScreenSafeArea();
    static float ScreenSafeAreaMinX();
    static float ScreenSafeAreaMinY();
    static float ScreenSafeAreaMaxX();
    static float ScreenSafeAreaMaxY();
    static int CurrentScreenOrientation();
    // Pixels; 0 when the dimension is unknown or cannot be read.
    static int GetAndroidStatusBarHeight();
    static AndroidScreenAngle GetAndroidScreenAngle();

    // --- Google Play services, device JSON, render quality ------------------------------------
    static void ProhibitGooglePlay(bool flag);
    static bool IsPlayServicesAvailable();
    // One line of JSON with twelve keys in a fixed order, every value a text; runs a fresh
    // default-quality decision.
    static std::string DeviceInfo();
    // From processors, memory and the graphics device; HighQuality when the decision fails.
    static RenderQuality GetDefaultQuality();
    // The bit code of the last decision (0 before any).
    static std::uint32_t DefaultQualityCheckCode();

    // --- Emoji tagging (any thread) ----------------------------------------------------------
    // Every emoji sequence becomes startTag, its code points in upper-case hex joined by "_",
    // and endTag; keepEmojiCode has no effect.
    static std::string ReplaceEmojiInStringWithTag(const std::string& originString, const std::string& startTag,
                                                   const std::string& endTag, bool keepEmojiCode);
    // The same, handing out the emoji parts found, sorted by position.
    static std::string ReplaceEmojiInStringWithTagEx(const std::string& originString,
                                                     std::vector<EmojiCodePoint>& emojiCodePointList,
                                                     const std::string& startTag, const std::string& endTag,
                                                     bool keepEmojiCode);

    // --- Fixed answers -----------------------------------------------------------------------
    static int DeviceRootState() { return -1; }
    static int SimulatorState() { return -1; }
    static std::string IOSAdvertisingID() { return {}; }
    static std::string IOSVendorID() { return {}; }
    static std::string MobileSerialNumber() { return {}; }
    static std::string MACAddress() { return {}; }
    static float Latitude() { return 9999.0f; }
    static float Longitude() { return 9999.0f; }
    static float Altitude() { return 9999.0f; }
};
HOST_ENUM_NAMES(Foundation::VPNConnectState, Unknown, Disconnected, Connected);
HOST_ENUM_NAMES(Foundation::AndroidScreenAngle, Angle_0, Angle_90, Angle_180, Angle_270);
HOST_ENUM_NAMES(Foundation::RenderQuality, LowQuality, MediumQuality, HighQuality);

}  // namespace Vyn
