// Vyn::LiveActivity::LiveActivityTemplateParam: what opens a live activity: its template and name,
// and what a derived class adds to the map the platform gets. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn::LiveActivity {

class LiveActivityTemplateParam {
public:
    virtual ~LiveActivityTemplateParam() = default;

    std::int32_t TemplateId = 0;
    std::string LiveActivityName;

    // "templateId" and "liveActivityName", then what Append adds.
    SDKCore::ParamMap ToDictionary() const;

protected:
    // A derived class's own entries; the base adds none.
    virtual void Append(SDKCore::ParamMap& dictionary) const { (void)dictionary; }
};

}  // namespace Vyn::LiveActivity
