#include "game/Script/TestScripts/RuntimeStatsDisplay.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/TestScripts/TestScriptsPatchNumbers.h"
#include "host/loop/Time.h"

const Host::TypeRegistration RuntimeStatsDisplay::reflection_ =
    Host::RegisterType<RuntimeStatsDisplay>("RuntimeStatsDisplay")
        .Base<Host::Behaviour>()
        .Field("statsText", &RuntimeStatsDisplay::statsText)
        .Field("updateInterval", &RuntimeStatsDisplay::updateInterval);

void RuntimeStatsDisplay::OnEnable() {
    drawCallsRecorder = Host::ProfilerRecorder::StartNew("Render", "Draw Calls Count", 1);
    verticesRecorder = Host::ProfilerRecorder::StartNew("Render", "Vertices Count", 1);
    trianglesRecorder = Host::ProfilerRecorder::StartNew("Render", "Triangles Count", 1);
    if (!Host::IsAlive(statsText)) {
        Qor::D::Error("Stats Text UI element is not assigned in the Inspector!");
        SetEnabled(false);
        return;
    }
    stringBuilder.reserve(200);
    hasValidDataEver = false;
    lastUpdateTime = Host::Time::RealtimeSinceStartup();
}

void RuntimeStatsDisplay::OnDisable() {
    for (Host::ProfilerRecorder* r : {&drawCallsRecorder, &verticesRecorder, &trianglesRecorder})
        if (r->Valid()) r->Dispose();
}

void RuntimeStatsDisplay::LateUpdate() {
    const float now = Host::Time::RealtimeSinceStartup();
    if (now - lastUpdateTime < updateInterval) return;
    UpdateStats();
    lastUpdateTime = now;
}

void RuntimeStatsDisplay::UpdateStats() {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::RuntimeStatsDisplay_UpdateStats);
    if (!Host::IsAlive(statsText)) return;
    const bool valid = drawCallsRecorder.Valid() && verticesRecorder.Valid() && trianglesRecorder.Valid();
    const std::int64_t draws = drawCallsRecorder.LastValue();
    const std::int64_t vertices = verticesRecorder.LastValue();
    const std::int64_t triangles = trianglesRecorder.LastValue();
    if (valid && (draws > 0 || vertices > 0 || triangles > 0)) {
        lastValidDrawCalls = draws;
        lastValidVertices = vertices;
        lastValidTriangles = triangles;
        hasValidDataEver = true;
        stringBuilder.clear();
        stringBuilder += "Draw Calls: " + std::to_string(draws) + "\n";
        stringBuilder += "Vertices: " + std::to_string(vertices) + "\n";
        stringBuilder += "Triangles: " + std::to_string(triangles) + "\n";
        statsText->SetText(stringBuilder);
    } else if (!hasValidDataEver) {
        statsText->SetText(valid ? "Initializing..." : "Waiting for data...");
    }
}
