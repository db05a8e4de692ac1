// Platform::Android::VynAics: the services client's customer-service library,
// com.vyn.aics.AiCustomServiceSDK, as a stand-in, with the java.util.HashMap its start-up takes.
// getInstance answers the one library object; it records every call (with its text, flag and
// number arguments), keeps the start-up's map and its four listeners (unread count, network
// diagnosis, questionnaire submit, report result), which tests answer on the Android thread.
// Opening a page marks the pages shown until a test closes them. No page, form, questionnaire,
// diagnosis or report is real. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kVynAicsClass = "com.vyn.aics.AiCustomServiceSDK";
inline constexpr const char* kHashMapClass = "java.util.HashMap";

class VynAics {
public:
    // One line per call on the library object: the method and its text, flag and number arguments
    // ("openAiCustomService "); objects and proxies are left out.
    static std::vector<std::string> Calls();
    // The entries of the map the last initWithGameId got, in the order they were put.
    static std::vector<std::pair<std::string, Value>> InitParams();
    // What isAicsShowing answers: true once a page was opened, until this sets it.
    static void SetShowing(bool showing);
    // Hands `count` to the unread-count listener last set, on the Android thread; false without one.
    static bool NotifyUnread(std::int32_t count);
    // The same for the listener of the last silentNetDiagnose, openQuestionnaire and report.
    static bool NotifyDiagnose(bool isSuccess, const std::string& message);
    static bool NotifyQuestionnaire(bool isSuccess);
    static bool NotifyReport(bool isSuccess, const std::string& message);
};

}  // namespace Platform::Android
