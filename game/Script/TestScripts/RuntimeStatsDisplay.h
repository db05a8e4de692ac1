// RuntimeStatsDisplay: an overlay of the render counters (draw calls, vertices, triangles),
// updated every updateInterval seconds of real time. Until a reading has values it says
// "Initializing..." (counters valid, all 0) or "Waiting for data..." (a counter missing); once
// values were shown, such readings keep the last ones. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/ProfilerRecorder.h"
#include "host/ui/Text.h"

class RuntimeStatsDisplay : public Host::Behaviour {
public:
    Host::Ref<Host::Text> statsText;
    float updateInterval = 0.5f;  // seconds of real time

    void UpdateStats();
    HOST_REFLECTED;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float lastUpdateTime = 0.0f;
    std::string stringBuilder;
    Host::ProfilerRecorder drawCallsRecorder;
    Host::ProfilerRecorder verticesRecorder;
    Host::ProfilerRecorder trianglesRecorder;
    std::int64_t lastValidDrawCalls = 0;
    std::int64_t lastValidVertices = 0;
    std::int64_t lastValidTriangles = 0;
    bool hasValidDataEver = false;
};
