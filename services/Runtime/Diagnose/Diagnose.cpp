#include "services/Runtime/Diagnose/Diagnose.h"

#include <functional>

#include "host/base/Guid.h"

namespace sdkvyn::Runtime::Diagnose {

const std::string& Diagnose::IdentifyId() {
    if (_nativeIdentifyId.empty())
        _nativeIdentifyId = "Diagnose_" + std::to_string(std::hash<const void*>{}(this)) + Host::Guid::NewGuid().ToString();
    return _nativeIdentifyId;
}

nlohmann::json Diagnose::ToJson() {
    return {{Labels::LabelSize, Total},
            {Labels::LabelSort, ExecuteOrder},
            {Labels::LabelTitle, Name},
            {Labels::LabelDuration, Duration},
            {Labels::LabelID, IdentifyId()}};
}

FixedResultDiagnose::FixedResultDiagnose(std::vector<DiagnoseResult> results) : _results(std::move(results)) {
    Total = static_cast<std::int32_t>(_results.size());
}

void FixedResultDiagnose::OnExecute(const DiagnoseUpdate& callback) {
    if (!callback) return;
    for (const auto& result : _results) callback(&result);
}

}  // namespace sdkvyn::Runtime::Diagnose
