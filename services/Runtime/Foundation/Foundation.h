// Vyn::Foundation: what the services client asks of the device: memory, battery and CPU
// temperatures. On Android the readings cross the bridge at every call (nothing is cached); on
// the other platform kinds this host stands in for the phone and answers from Host::SystemInfo.
// No query throws. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Vyn {

class Foundation {
public:
    // Whether a VPN carries the device's traffic, as the request headers report it.
    enum class VPNConnectState { Unknown = 0, Disconnected = 1, Connected = 2 };

    // The device's total memory in MiB; -1 (with an error line) when it cannot be read.
    static std::int64_t GetMemorySize();
    // The device's available memory in MiB; -1 (with an error line) when it cannot be read.
    static std::int64_t GetUnusedMemory();
    // This process's private dirty memory in MiB; -1 (with an error line) when it cannot be read.
    static int GetCurrentAppUsedMemory();
    // The battery temperature in degrees Celsius; -1 (with an error line) when it cannot be read.
    static double GetBatteryTemperature();
    // The first line of each readable, non-empty kernel thermal file of a fixed list, in the
    // list's order, raw (degrees, millidegrees or fractions, as the device writes them); empty
    // when none can be read.
    static std::vector<std::string> GetCPUTemperature();
};
HOST_ENUM_NAMES(Foundation::VPNConnectState, Unknown, Disconnected, Connected);

}  // namespace Vyn
