#include "platform/android/StandInScope.h"

#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"

namespace Platform::Android {

StandInScope::StandInScope(Host::PlatformKind kind) : previous_(Host::Platform::Kind()) {
    AndroidThread::Stop();
    Bridge::Reset();
    Host::Platform::SetKind(kind);
}

StandInScope::~StandInScope() {
    // The Android side's work in hand finishes before the stand-ins it may touch are reset.
    AndroidThread::Stop();
    Bridge::Reset();
    Host::Platform::SetKind(previous_);
}

}  // namespace Platform::Android
