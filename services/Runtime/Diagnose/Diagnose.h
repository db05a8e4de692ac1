// sdkvyn::Runtime::Diagnose::Diagnose: a diagnose of the app's own that the Android side runs
// during a network self-diagnosis, reporting `Total` results through its callback;
// FixedResultDiagnose replays a fixed list. OnExecute runs on the Android side's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/Runtime/Diagnose/DiagnoseRecords.h"

namespace sdkvyn::Runtime::Diagnose {

class Diagnose {
public:
    using DiagnoseUpdate = std::function<void(const DiagnoseResult* result)>;

    virtual ~Diagnose() = default;
    std::int32_t Total = 0;
    std::int32_t ExecuteOrder = 0;
    std::string Name;
    std::int64_t Duration = 0;

    virtual void OnExecute(const DiagnoseUpdate& callback) = 0;
    // "Diagnose_" + the object's hash + a new GUID, made on first use and kept.
    const std::string& IdentifyId();
    // The identify id when one was made, else "".
    const std::string& NativeIdentifyId() const { return _nativeIdentifyId; }
    // {"size", "sort", "title", "duration", "id"}.
    nlohmann::json ToJson();

private:
    std::string _nativeIdentifyId;
};

class FixedResultDiagnose : public Diagnose {
public:
    explicit FixedResultDiagnose(std::vector<DiagnoseResult> results = {});
    void OnExecute(const DiagnoseUpdate& callback) override;

private:
    std::vector<DiagnoseResult> _results;
};

}  // namespace sdkvyn::Runtime::Diagnose
