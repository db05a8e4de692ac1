// Platform::Android::VynDiagnose: the customer-service library's network self-diagnosis,
// com.vyn.aics.diagnose.AICSDiagnoseManager, as a stand-in. It keeps the diagnoses added (their
// JSON and listener) and the configuration set; getConfig answers an object whose toString is
// that configuration; startDiagnose runs every diagnose held, in "sort" order, by calling its
// listener's onExecuteDiagnose on the Android thread with an update sink that records each
// com.vyn.aics.diagnose.Result it is handed. No network check is run and nothing is shown. Any
// thread.
#pragma once

#include <string>
#include <vector>

namespace Platform::Android {

inline constexpr const char* kVynDiagnoseClass = "com.vyn.aics.diagnose.AICSDiagnoseManager";
inline constexpr const char* kVynDiagnoseResultClass = "com.vyn.aics.diagnose.Result";

class VynDiagnose {
public:
    // The JSON of each diagnose held, in the order added.
    static std::vector<std::string> Diagnoses();
    // The configuration text last set ("" before).
    static std::string Config();
    // The result texts the diagnose of `id` reported, in order.
    static std::vector<std::string> Results(const std::string& id);
    static int StartCount();
    static bool LastShowConfirmation();
};

}  // namespace Platform::Android
