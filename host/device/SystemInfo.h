// Host::SystemInfo: facts about the device the app runs on (processors, memory, graphics device,
// temperatures, model, operating system, a stable device id). On Linux they come from the kernel's
// files; tests replace any of them with a Host::SystemInfoOverride. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Host {

// One field per value; an empty field means "as the device reports it".
struct SystemInfoValues {
    std::optional<int> processorCount{};
    std::optional<int> processorFrequency{};  // MHz
    std::optional<std::string> processorType{};
    std::optional<std::string> graphicsDeviceName{};
    std::optional<std::string> graphicsDeviceVendor{};
    std::optional<int> graphicsMemorySize{};        // MB
    std::optional<std::string> graphicsDeviceVersion{};
    std::optional<std::string> graphicsDeviceType{};  // the graphics API's name
    std::optional<int> systemMemorySize{};          // MB
    std::optional<std::int64_t> totalMemory{};      // MiB
    std::optional<std::int64_t> availableMemory{};  // MiB
    std::optional<int> appPrivateDirtyMemory{};     // MiB
    std::optional<double> batteryTemperature{};     // degrees Celsius
    std::optional<std::vector<std::string>> cpuThermalReadings{};
    std::optional<std::string> deviceModel{};
    std::optional<std::string> deviceName{};
    std::optional<std::string> operatingSystem{};
    std::optional<std::string> deviceUniqueIdentifier{};
    // Reads the kernel's files under this folder instead of "/" (a fake /proc and /sys for tests).
    std::optional<std::string> fileRoot{};
};

// Unknown values answer 0 (counts, MHz, MB), -1 (MiB and temperatures) or "" (texts), never fail.
class SystemInfo {
public:
    // Online processors ("processor" entries of /proc/cpuinfo).
    static int ProcessorCount();
    // Highest frequency of the first processor in MHz (cpufreq, else the "cpu MHz" of /proc/cpuinfo).
    static int ProcessorFrequency();
    // "model name" of /proc/cpuinfo, else its last "Hardware" line, else its "Processor" line.
    static std::string ProcessorType();
    // A headless host has no graphics device: "", "" and 0 unless overridden.
    static std::string GraphicsDeviceName();
    static std::string GraphicsDeviceVendor();
    static int GraphicsMemorySize();
    // The graphics API's version text ("" headless) and its name ("Null" headless).
    static std::string GraphicsDeviceVersion();
    static std::string GraphicsDeviceType();
    // MemTotal of /proc/meminfo in MB (0 when unknown).
    static int SystemMemorySize();
    // MemTotal and MemAvailable of /proc/meminfo in MiB (-1 when unknown).
    static std::int64_t TotalMemory();
    static std::int64_t AvailableMemory();
    // The app's private dirty memory in MiB ("/proc/self/smaps_rollup"; -1 when unknown).
    static int AppPrivateDirtyMemory();
    // The first battery's temperature in degrees Celsius (-1 when there is none).
    static double BatteryTemperature();
    // The first line of each readable thermal zone's "temp", in zone order, raw as the kernel
    // gives it (millidegrees on Linux); empty when there is none.
    static std::vector<std::string> CpuThermalReadings();
    static std::string DeviceModel();
    // The host name.
    static std::string DeviceName();
    // "Linux <kernel release> (<distribution>)", as far as known.
    static std::string OperatingSystem();
    // The name of the platform kind (Host::Platform), e.g. "Android".
    static std::string PlatformName();
    // 40 hex digits, the same on every run on this machine: a hash of the machine id (never the id
    // itself), or of an id generated once and kept in the persistent folder when there is none.
    static std::string DeviceUniqueIdentifier();

    // A kernel or device file ("/proc/cpuinfo", "/sys/...") under the file root (the fileRoot
    // override, else "/"), read to its end but at most `maxBytes` (kernel files report a size of
    // 0). None when it cannot be opened or read; `error` (when given) then holds the reason.
    static std::optional<std::string> ReadDeviceFile(const std::string& path, std::size_t maxBytes = 1u << 20,
                                                     std::string* error = nullptr);

    // The values overridden now (for the override scope).
    static SystemInfoValues Overrides();
    static void SetOverrides(SystemInfoValues values);
};

}  // namespace Host
