// The stand-in classes the bridge starts with and returns to on Reset (internal to platform/).
#pragma once

#include <vector>

#include "platform/android/StandInClass.h"

namespace Platform::Android {

std::vector<StandInClass> ActivityStandInClasses();  // player activity, package manager, intents, alarms, process
std::vector<StandInClass> DeviceStandInClasses();    // vibrator, window manager and display, build facts
std::vector<StandInClass> AndroidUtilityStandInClasses();

}  // namespace Platform::Android
