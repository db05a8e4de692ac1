// Platform::Android::StandInScope: puts the bridge and its stand-ins in their default state for
// the time of a test, on the platform kind the test asks for, and undoes everything at its end
// (scripts, settings, records, the Android thread, the platform kind). Main thread.
#pragma once

#include "host/device/PlatformKind.h"

namespace Platform::Android {

class StandInScope {
public:
    explicit StandInScope(Host::PlatformKind kind = Host::PlatformKind::Android);
    ~StandInScope();
    StandInScope(const StandInScope&) = delete;
    StandInScope& operator=(const StandInScope&) = delete;

private:
    Host::PlatformKind previous_;
};

}  // namespace Platform::Android
