// Vyn::Utils::CommonUtil: what the whole services client shares: time in milliseconds, the guard
// against calling an operation too quickly, text encodings and hashes, conversions between JSON
// texts, maps, lists and records, the Android activity and lists, the login channel of a name, the
// Google Play services check, the device's addresses, the character heartbeat and the three built
// words. Failures answer the documented default. Any thread, unless marked main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Any.h"
#include "host/base/DateTime.h"
#include "host/routine/Task.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Utils/DictObject.h"
#include "services/Runtime/Utils/SDKLogin.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::Utils {

class CommonUtil {
public:
    using Dict = DictObject::Map;
    using List = std::vector<nlohmann::json>;
    using StringDict = std::map<std::string, std::string>;

    static constexpr int logHeartInterval = 30;
    static constexpr const char* _timerId = "TimerId_Character_HeartBeat";
    // The request code of Google Play services' error dialog.
    static constexpr int kGooglePlayErrorDialogRequestCode = 65820;
    // The address-echo page's body is read up to this many bytes.
    static constexpr std::size_t kEchoPageMaxBytes = 64u << 10;

    // Time.
    static std::int64_t CurrentTimeMillis();
    static std::int64_t ToUnixMillis(const Host::DateTime& time);

    // True when the last accepted call of `apiName` lies no more than `apiInvokeInterval` ms back
    // on the host's real-time clock (Host::Time::RealtimeMilliseconds; a refused call moves
    // nothing); otherwise the call is accepted and remembered. The first call of a name is
    // accepted. Any thread: one lock for the read, the test and the store.
    static bool IsApiInvokedTooQuick(const std::string& apiName, std::int64_t apiInvokeInterval = 300);

    // Text.
    // Every UTF-8 byte but letters, digits and "-._~" as "%xx" (lower case); "" for a blank text.
    static std::string UrlEncode(const std::optional<std::string>& text);
    // Every UTF-8 byte but letters, digits, "-._~" and those of `keep` as "%xx" (lower case).
    static std::string PercentEncode(std::string_view text, std::string_view keep);
    // 32 lower-case hex digits; "" for none.
    static std::string GetMd5(const std::optional<std::string>& text);
    static std::optional<std::string> EncodeBase64(const std::optional<std::string>& text,
                                                   std::optional<std::string> def = std::nullopt);
    static std::optional<std::string> DecodeBase64(const std::optional<std::string>& text,
                                                   std::optional<std::string> def = std::nullopt);
    // The price from its first digit on, when a currency stands before it; otherwise unchanged.
    static std::optional<std::string> ParsePriceNumber(const std::optional<std::string>& price);

    // JSON and conversions.
    // `def` for a blank or broken text; none for JSON that is not an object.
    static std::optional<Dict> String2dict(const std::optional<std::string>& text,
                                           std::optional<Dict> def = std::nullopt);
    // A text as String2dict; a map as it is; a number or flag through its text; `def` otherwise.
    static std::optional<Dict> Object2dict(const Host::Any& object, std::optional<Dict> def = std::nullopt);
    // None for a blank text or JSON that is not a list; `def` (logged) for a broken text.
    static std::optional<List> String2List(const std::optional<std::string>& text,
                                           std::optional<List> def = std::nullopt);
    static std::optional<Dict> DictStr2Obj(const std::optional<StringDict>& map);
    // Each value's text form (a null value: "").
    static std::optional<StringDict> DictObj2Str(const std::optional<Dict>& map);
    // A map (as its JSON text) or a non-blank JSON text read into a T by member names; `def` for
    // anything else and on any failure. T is a record with a JSON reader (from_json).
    template <typename T>
    static T Convert2Object(const Host::Any& object, T def) {
        try {
            std::string text;
            if (const auto* s = Host::As<std::string>(object))
                text = *s;
            else if (const auto* d = Host::As<Dict>(object))
                text = nlohmann::json(*d).dump();
            else if (const auto* o = Host::As<DictObject>(object))
                text = nlohmann::json(Dict(*o)).dump();
            else
                return def;
            if (IsBlank(text)) return def;
            return Utils::ReadReply(text).get<T>();
        } catch (...) {
            return def;
        }
    }
    template <typename T, typename Collection>
    static std::optional<std::vector<T>> ConvertCollection2List(const Collection* collection) {
        if (!collection) return std::nullopt;
        return std::vector<T>(collection->begin(), collection->end());
    }
    // Server codes never reach callers: every one becomes CODE_FAIL.
    static std::int32_t ConvertServerCode(std::int32_t code);

    // A record with a JSON writer (to_json) into a file, written whole or not at all; false (logged)
    // for none, a blank path or a failure. Only such records: no object graph is read back.
    template <typename T>
    static bool SerializeObject(const T* object, const std::string& filePath) {
        if (!object || IsBlank(filePath)) {
            LogInfo("Fail serialize object into path while data or file path invalid.filePath=" + filePath);
            return false;
        }
        std::string text;
        try {
            text = nlohmann::json(*object).dump();
        } catch (const std::exception& e) {
            LogErrorLine("Exception serialize object into path. " + std::string(e.what()) + " path=" + filePath);
            return false;
        }
        return WriteText(text, filePath);
    }
    // The record read back (by its JSON reader, from_json); none (logged) for a missing, oversized
    // or unreadable file, or one that holds no T.
    template <typename T>
    static std::optional<T> DeserializeObject(const std::string& filePath) {
        const auto text = ReadText(filePath);
        if (!text) return std::nullopt;
        try {
            return nlohmann::json::parse(*text).get<T>();
        } catch (const std::exception& e) {
            LogErrorLine("Exception deserialize object from path. " + std::string(e.what()) + "  path=" + filePath);
            return std::nullopt;
        }
    }

    // Platform and identity.
    // The app's current activity; a null handle (with a warning) when it cannot be read.
    static Platform::Android::JavaObject GetAndroidCurrentActivity();
    // A java.util.ArrayList of the texts (a missing one as ""); null for none or on a failure.
    static Platform::Android::JavaObject ConvertList2AndroidArrayList(
        const std::optional<std::vector<std::optional<std::string>>>& list);
    // The app's identifier.
    static std::string GetBundleId();
    // The channel whose name equals the text ignoring case; Unknown for a blank or unknown text.
    static Login::Platform GetPlatformFromType(std::string_view text);
    // Whether Google Play services can be used; a problem the user can solve shows its dialog
    // (request code 65820) and answers false. Main thread.
    static bool isGooglePlayServicesAvailable(const Platform::Android::JavaObject& activity);
    // The first IPv4 address of this machine's own host name; "" when there is none.
    static std::string GetIP();
    // The public address the echo page (a setting) shows between "<h2>" and "</h2>"; "" when the
    // page shows none, shows a text that is no IP address, or cannot be fetched. No credentials are
    // sent to it. Main thread.
    static Host::Task<std::string> GetCommunalIP();
    // The part of an echo page's body that GetCommunalIP answers (IPv4 or IPv6, blanks around it
    // taken off; "" for any other text).
    static std::string ReadEchoPage(std::string_view body);

    // Main thread: the first call starts the 30 s character heartbeat with the current country
    // code; later calls do nothing. Core/LogHeartBeat.cpp, beside the timers and the gateway.
    static void InitLogHeartBeat();

    // The three built words, from the services settings: the prefix of the client's file names,
    // of the device-id key, and the chat domain word.
    static std::string GenerateTargetString();
    static std::string GenerateLowTargetString();
    static std::string GenerateFullTargetString();

private:
    static bool IsBlank(std::string_view text);
    static void LogInfo(const std::string& line);
    static void LogErrorLine(const std::string& line);
    static bool WriteText(const std::string& text, const std::string& filePath);
    static std::optional<std::string> ReadText(const std::string& filePath);
};

}  // namespace Vyn::Utils
