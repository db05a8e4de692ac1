// Vyn::VynSwitch: the server's feature switches of the services client. The switch probe of the
// name service hands over the "switch" object of each good answer; the log settings found there
// (key-event uploads, log collection, log files the server asks for) apply at once, and every
// later question whether a switch is on is answered from a cache kept for the running host. A
// switch is on only when the server says "true" (in any letter case). Main thread.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Vyn {

class VynSwitch {
public:
    static constexpr const char* Tag = "VynSwitch";
    static constexpr const char* Key_TranslationErrror = "enable_translation_error";
    static constexpr const char* Key_HotUpdate = "enable_hotupdate";
    static constexpr const char* Key_ChatSessionDisableRead = "disable_read_sessionList";
    // Declared for callers; no operation reads it.
    static constexpr const char* Key_DisableUploadFailLog = "disable_upload_fail_log";

    // Replaces the switches with `switches` (an object; anything else but null counts as an empty
    // one; null changes nothing) and applies the log settings. A failure in them is logged as
    // "update switch from server, failed.<why>" and skips the settings after it; the switches stay
    // replaced.
    static void UpdateSwitchFromServer(const nlohmann::json& switches);
    // The log settings of a switch object, in order: "enable_log", "enable_batchlog" and
    // "enable_collectlog" (each, when present and not null, a text, or the rest is skipped with a
    // throw), the log files of "enable_upload_logcache" (read from the stored switches), the
    // Android log listener, and the WebSocket chat flag.
    static void InitLogConfig(const nlohmann::json& dict);
    // The cached answer for `key`; else, when the switches hold it, whether its text form is
    // "true" (the default for null), then cached; else the default, not cached.
    static bool GetSwitch(const std::string& key, bool defaultValue);

    // The last switch object; empty before the first.
    static nlohmann::json switchDict();
    // The answers given so far.
    static std::map<std::string, bool> CachedSwitchValue();
};

}  // namespace Vyn
