/*
 * Layers device values over those already active and puts the earlier ones back at the end of the
 * scope. Each scope saves the complete earlier set, not just the fields it changes, so nested
 * scopes must end in reverse order of their creation.
 */
#include "host/device/SystemInfoOverride.h"

namespace Host {

namespace {
// An empty field leaves the outer scope's value in place, so a scope can replace a value but not
// clear it.
template <typename T>
void Merge(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}
}  // namespace

// A field added to SystemInfoValues needs its own Merge line here, or overriding it has no effect.
SystemInfoOverride::SystemInfoOverride(const SystemInfoValues& values) : previous_(SystemInfo::Overrides()) {
    SystemInfoValues merged = previous_;
    Merge(merged.processorCount, values.processorCount);
    Merge(merged.processorFrequency, values.processorFrequency);
    Merge(merged.processorType, values.processorType);
    Merge(merged.graphicsDeviceName, values.graphicsDeviceName);
    Merge(merged.graphicsDeviceVendor, values.graphicsDeviceVendor);
    Merge(merged.graphicsMemorySize, values.graphicsMemorySize);
    Merge(merged.graphicsDeviceVersion, values.graphicsDeviceVersion);
    Merge(merged.graphicsDeviceType, values.graphicsDeviceType);
    Merge(merged.systemMemorySize, values.systemMemorySize);
    Merge(merged.totalMemory, values.totalMemory);
    Merge(merged.availableMemory, values.availableMemory);
    Merge(merged.appPrivateDirtyMemory, values.appPrivateDirtyMemory);
    Merge(merged.batteryTemperature, values.batteryTemperature);
    Merge(merged.cpuThermalReadings, values.cpuThermalReadings);
    Merge(merged.deviceModel, values.deviceModel);
    Merge(merged.deviceName, values.deviceName);
    Merge(merged.operatingSystem, values.operatingSystem);
    Merge(merged.deviceUniqueIdentifier, values.deviceUniqueIdentifier);
    Merge(merged.fileRoot, values.fileRoot);
    SystemInfo::SetOverrides(std::move(merged));
}

SystemInfoOverride::~SystemInfoOverride() {
    SystemInfo::SetOverrides(std::move(previous_));
}

}  // namespace Host
