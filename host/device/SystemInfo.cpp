/*
 * Answers questions about the device, as a rule from an override first, then by parsing kernel
 * text files, and at last with a fixed unknown value. Graphics values skip the file step, and the
 * platform name comes from the platform kind alone. Device paths get the file root put in front,
 * so one fileRoot override redirects those reads together. Results are not cached: a call looks at
 * the overrides and files again. Small helpers trim, split and parse the text, and turn missing or
 * malformed input into an empty result.
 */
#include "host/device/SystemInfo.h"


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "host/base/AsciiText.h"
#include "host/base/Digest.h"
#include "host/base/Guid.h"
#include "host/device/LockedValue.h"
#include "host/device/PlatformKind.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Host {

namespace {

// Shared by the getters and the override scopes, so it is reached only through its locking
// wrapper.
LockedValue<SystemInfoValues> g_overrides;

// Copies a single field out, so a getter does not copy the whole set of strings and vectors. An
// empty result sends the caller on to the device files or its default.
template <typename T>
std::optional<T> Overridden(std::optional<T> SystemInfoValues::*field) {
    return g_overrides.Read([field](const SystemInfoValues& v) { return v.*field; });
}

// Joined to paths by plain concatenation: root /tmp/x turns /proc/cpuinfo into
// /tmp/x/proc/cpuinfo, and an empty root leaves the path as it is.
std::string Root() {
    return Overridden(&SystemInfoValues::fileRoot).value_or("");
}

std::optional<std::string> ReadKernelFile(const std::string& path, std::size_t maxBytes = 1u << 20) {
    return SystemInfo::ReadDeviceFile(path, maxBytes);
}

std::string Trim(std::string_view text) {
    return std::string(TrimAscii(text));
}

// Without a newline, find gives npos and substr takes the whole text, so a missing final line end
// does no harm.
std::string FirstLine(const std::string& text) {
    return Trim(std::string_view(text).substr(0, text.find('\n')));
}

// "key : value" lines (cpuinfo, meminfo, smaps_rollup, os-release with '=').
struct Entry {
    std::string key;
    std::string value;
};

// Splits at the first separator only, so later ones stay in the value, and skips lines that have
// none. Repeated keys are kept in file order; the processor count and the last Hardware line
// depend on that.
std::vector<Entry> Entries(const std::string& text, char separator) {
    std::vector<Entry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const auto sep = line.find(separator);
        if (sep != std::string_view::npos) entries.push_back({Trim(line.substr(0, sep)), Trim(line.substr(sep + 1))});
        start = end + 1;
    }
    return entries;
}

// Text after the number is ignored: "3891200 kB" gives 3891200. from_chars skips no leading
// spaces, so file text must be trimmed first. No number at the start, or one out of range for T,
// gives none.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr == text.data()) return std::nullopt;
    return value;
}

std::vector<Entry> CpuInfo() {
    return Entries(ReadKernelFile("/proc/cpuinfo").value_or(""), ':');
}

// A "<name>: <number> kB" value of a /proc file, in kB.
std::optional<std::int64_t> KilobyteValue(const std::string& path, std::string_view name) {
    const auto text = ReadKernelFile(path);
    if (!text) return std::nullopt;
    for (const auto& e : Entries(*text, ':')) {
        // The first matching key decides, even when its value does not parse.
        if (e.key == name) return ParseNumber<std::int64_t>(e.value);
    }
    return std::nullopt;
}

std::optional<std::int64_t> MemInfoMiB(std::string_view name) {
    const auto kb = KilobyteValue("/proc/meminfo", name);
    if (!kb || *kb < 0) return std::nullopt;
    // Whole MiB, rounded down: 3891200 kB gives 3800.
    return *kb / 1024;
}

// The numbered entries "<prefix><N>" of a folder, in the order of N.
std::vector<std::string> NumberedEntries(const std::string& folder, std::string_view prefix) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(Root() + folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        if (auto n = ParseNumber<int>(std::string_view(name).substr(prefix.size()))) found.emplace_back(*n, name);
    }
    // Pairs compare by number first, so zone 2 comes before zone 10; sorting by name would swap
    // them.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    // Returned without the root, because ReadDeviceFile puts it in front again.
    for (auto& f : found) names.push_back(folder + "/" + f.second);
    return names;
}

// The ids handed out depend on this prefix and length: changing either gives every device a new
// id.
std::string HashedDeviceId(const std::string& source) {
    return Digest::Sha256Hex("brask-device-id:" + source).substr(0, 40);
}

}  // namespace

std::optional<std::string> SystemInfo::ReadDeviceFile(const std::string& path, std::size_t maxBytes,
                                                      std::string* error) {
    const std::string full = Root() + path;
    const auto fail = [&](int code) -> std::optional<std::string> {
        // A stream may fail without setting errno; EIO then stands in, so the message does not
        // report success.
        if (error) *error = full + ": " + std::strerror(code != 0 ? code : EIO);
        return std::nullopt;
    };
    // Cleared so that a code left by an earlier call is not given as the reason.
    errno = 0;
    std::ifstream in(full, std::ios::binary);
    if (!in) return fail(errno);
    std::string data;
    char buffer[4096];
    // A short last block sets the stream's fail state but still has a count above 0, so it is
    // kept; the next pass counts 0 and ends the loop.
    while (data.size() < maxBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // A device error part way through.
    if (in.bad()) return fail(errno);
    // Reading goes in blocks of 4096, so a limit of 256 can be overshot and the excess is cut
    // here.
    if (data.size() > maxBytes) data.resize(maxBytes);
    return data;
}

SystemInfoValues SystemInfo::Overrides() {
    return g_overrides.Get();
}
void SystemInfo::SetOverrides(SystemInfoValues values) {
    g_overrides.Set(std::move(values));
}

int SystemInfo::ProcessorCount() {
    if (auto v = Overridden(&SystemInfoValues::processorCount)) return *v;
    const auto entries = CpuInfo();
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.key == "processor"; }));
}

// The cpufreq value is in kHz and is cut to whole MHz: 2841600 gives 2841. The cpuinfo value is
// already in MHz and is rounded: 1800.6 gives 1801. Zero, negative or unparsable values are passed
// over.
int SystemInfo::ProcessorFrequency() {
    if (auto v = Overridden(&SystemInfoValues::processorFrequency)) return *v;
    if (auto text = ReadKernelFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
        if (auto khz = ParseNumber<std::int64_t>(FirstLine(*text)); khz && *khz > 0)
            return static_cast<int>(*khz / 1000);
    }
    for (const auto& e : CpuInfo()) {
        if (e.key != "cpu MHz") continue;
        if (auto mhz = ParseNumber<double>(e.value); mhz && *mhz > 0) return static_cast<int>(std::lround(*mhz));
    }
    return 0;
}

std::string SystemInfo::ProcessorType() {
    if (auto v = Overridden(&SystemInfoValues::processorType)) return *v;
    const auto entries = CpuInfo();
    std::string hardware;
    std::string processor;
    for (const auto& e : entries) {
        // Returns at once, while the other two keys are only remembered, since a model name may
        // still follow them.
        if (e.key == "model name" && !e.value.empty()) return e.value;
        if (EqualsIgnoreAsciiCase(e.key, "Hardware")) hardware = e.value;
        // The case matters here: lower-case "processor" lines carry the processor's index, not its
        // name.
        if (e.key == "Processor" && processor.empty()) processor = e.value;
    }
    return hardware.empty() ? processor : hardware;
}

std::string SystemInfo::GraphicsDeviceName() {
    return Overridden(&SystemInfoValues::graphicsDeviceName).value_or("");
}
std::string SystemInfo::GraphicsDeviceVendor() {
    return Overridden(&SystemInfoValues::graphicsDeviceVendor).value_or("");
}
int SystemInfo::GraphicsMemorySize() {
    return Overridden(&SystemInfoValues::graphicsMemorySize).value_or(0);
}
std::string SystemInfo::GraphicsDeviceVersion() {
    return Overridden(&SystemInfoValues::graphicsDeviceVersion).value_or("");
}
std::string SystemInfo::GraphicsDeviceType() {
    return Overridden(&SystemInfoValues::graphicsDeviceType).value_or("Null");
}

int SystemInfo::SystemMemorySize() {
    if (auto v = Overridden(&SystemInfoValues::systemMemorySize)) return *v;
    return static_cast<int>(MemInfoMiB("MemTotal").value_or(0));
}

std::int64_t SystemInfo::TotalMemory() {
    if (auto v = Overridden(&SystemInfoValues::totalMemory)) return *v;
    return MemInfoMiB("MemTotal").value_or(-1);
}

std::int64_t SystemInfo::AvailableMemory() {
    if (auto v = Overridden(&SystemInfoValues::availableMemory)) return *v;
    return MemInfoMiB("MemAvailable").value_or(-1);
}

int SystemInfo::AppPrivateDirtyMemory() {
    if (auto v = Overridden(&SystemInfoValues::appPrivateDirtyMemory)) return *v;
    const auto kb = KilobyteValue("/proc/self/smaps_rollup", "Private_Dirty");
    // Less than 1 MiB gives 0, which stays distinct from the unknown -1.
    return kb && *kb >= 0 ? static_cast<int>(*kb / 1024) : -1;
}

double SystemInfo::BatteryTemperature() {
    if (auto v = Overridden(&SystemInfoValues::batteryTemperature)) return *v;
    const std::string folder = "/sys/class/power_supply";
    std::vector<std::string> supplies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Root() + folder, ec)) {
        supplies.push_back(folder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the choice between several batteries
    // repeatable.
    std::sort(supplies.begin(), supplies.end());
    // A battery without a readable temperature is passed over for the next supply. A raw 312 gives
    // 31.2.
    for (const auto& supply : supplies) {
        if (FirstLine(ReadKernelFile(supply + "/type").value_or("")) != "Battery") continue;
        // Tenths of a degree.
        if (auto tenths = ParseNumber<double>(FirstLine(ReadKernelFile(supply + "/temp").value_or(""))))
            return *tenths / 10.0;
    }
    return -1.0;
}

std::vector<std::string> SystemInfo::CpuThermalReadings() {
    if (auto v = Overridden(&SystemInfoValues::cpuThermalReadings)) return *v;
    std::vector<std::string> readings;
    for (const auto& zone : NumberedEntries("/sys/class/thermal", "thermal_zone")) {
        const std::string line = FirstLine(ReadKernelFile(zone + "/temp", 256).value_or(""));
        // Blank or unreadable zones leave no gap, so a position in the list is not a zone number.
        if (!line.empty()) readings.push_back(line);
    }
    return readings;
}

std::string SystemInfo::DeviceModel() {
    if (auto v = Overridden(&SystemInfoValues::deviceModel)) return *v;
    for (const char* path : {"/sys/devices/virtual/dmi/id/product_name", "/sys/firmware/devicetree/base/model"}) {
        const std::string model = FirstLine(ReadKernelFile(path, 4096).value_or(""));
        if (!model.empty()) return model;
    }
    return "";
}

std::string SystemInfo::DeviceName() {
    if (auto v = Overridden(&SystemInfoValues::deviceName)) return *v;
    return FirstLine(ReadKernelFile("/proc/sys/kernel/hostname", 4096).value_or(""));
}

std::string SystemInfo::OperatingSystem() {
    if (auto v = Overridden(&SystemInfoValues::operatingSystem)) return *v;
    const std::string release = FirstLine(ReadKernelFile("/proc/sys/kernel/osrelease", 4096).value_or(""));
    std::string distribution;
    for (const auto& e : Entries(ReadKernelFile("/etc/os-release", 64 * 1024).value_or(""), '=')) {
        if (e.key != "PRETTY_NAME") continue;
        distribution = e.value;
        // The size check keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (distribution.size() >= 2 && distribution.front() == '"' && distribution.back() == '"') {
            distribution = distribution.substr(1, distribution.size() - 2);
        }
    }
    // Either part may be missing: without a release only "(distribution)" remains, with no leading
    // space.
    std::string text = release.empty() ? "" : "Linux " + release;
    if (!distribution.empty()) text += (text.empty() ? "" : " ") + ("(" + distribution + ")");
    return text;
}

std::string SystemInfo::PlatformName() {
    return PlatformKindName(Platform::Kind());
}

std::string SystemInfo::DeviceUniqueIdentifier() {
    if (auto v = Overridden(&SystemInfoValues::deviceUniqueIdentifier)) return *v;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const std::string id = FirstLine(ReadKernelFile(path, 4096).value_or(""));
        if (!id.empty()) return HashedDeviceId(id);
    }
    // No machine id: one generated on the first call and kept with the app's files.
    static std::mutex fileMutex;
    // Held from the read to the write, so two threads making the first call cannot generate
    // different ids.
    std::lock_guard lock(fileMutex);
    // This path does not get the file root, so a fileRoot override hides the machine id but not
    // this file.
    const std::string file = Folders::Persistent() + "/device-id";
    std::string id = FirstLine(ReadWholeFile(file, 4096).value_or(""));
    if (id.empty()) {
        id = Guid::NewGuid().ToString('N');
        WriteFileAtomically(file, id + "\n");
    }
    return HashedDeviceId(id);
}

}  // namespace Host
