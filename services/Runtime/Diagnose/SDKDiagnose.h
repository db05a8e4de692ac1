// sdkvyn::Runtime::Diagnose::SDKDiagnose: the services client's network self-diagnosis, handed to
// the Android customer-service library ("com.vyn.aics.diagnose.AICSDiagnoseManager"): the app's
// own diagnoses, the configuration, and starting it. Every operation answers false or none when
// the Android class is missing. Main thread (the diagnoses run on the Android side's thread).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "services/Runtime/Diagnose/Diagnose.h"
#include "services/Runtime/Diagnose/DiagnoseRecords.h"

namespace sdkvyn::Runtime::Diagnose {

class SDKDiagnose {
public:
    static constexpr const char* AndroidClass = "com.vyn.aics.diagnose.AICSDiagnoseManager";
    static constexpr const char* ListenerInterface = "com.vyn.aics.diagnose.listener.IExecuteDiagnoseListener";
    static constexpr const char* ResultClass = "com.vyn.aics.diagnose.Result";

    static SDKDiagnose& Instance();

    // The diagnose is shared with the Android side, which runs it until it is removed.
    bool AddDiagnose(std::shared_ptr<Diagnose> diagnose);
    bool RemoveDiagnose(const std::shared_ptr<Diagnose>& diagnose);
    bool SetConfig(std::optional<DiagnoseConfig> config);
    std::optional<DiagnoseConfig> GetConfig();
    bool StartDiagnose(bool showConfirmation);

private:
    std::vector<std::shared_ptr<Diagnose>> _diagnoses;
};

}  // namespace sdkvyn::Runtime::Diagnose
