// Platform::Sdk::SdkScope: puts the outside SDKs' stand-ins in their default state for the time of
// a test and again at its end (scripts, records, the worker thread). Main thread.
#pragma once

namespace Platform::Sdk {

class SdkScope {
public:
    SdkScope();
    ~SdkScope();
    SdkScope(const SdkScope&) = delete;
    SdkScope& operator=(const SdkScope&) = delete;

    // Stops the worker after the work in hand, then forgets every stand-in's script and records.
    static void ResetAll();
};

}  // namespace Platform::Sdk
