// Host::ProfilerRecorder: reads one of the running host's render counters ("Draw Calls Count",
// "Vertices Count", "Triangles Count") as its last sample. A GPU renderer sets them for each frame
// it draws; headless they read 0 unless something sets them (ProfilerCounters); a name
// the host does not count, or a counter switched off, gives an invalid recorder. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Host {

class ProfilerRecorder {
public:
    // An invalid recorder.
    ProfilerRecorder() = default;
    // `capacity` is how many samples the recorder would keep; only the last is read here.
    static ProfilerRecorder StartNew(std::string_view category, std::string_view name, int capacity = 1);

    // Started on a counter the running host has.
    bool Valid() const;
    // The counter's current value (0 while invalid).
    std::int64_t LastValue() const;
    // Ends the recording; the recorder is invalid from then on.
    void Dispose() { name_.clear(); }

private:
    std::string name_;
};

// The running host's render counters.
class ProfilerCounters {
public:
    static void Set(std::string_view name, std::int64_t value);
    // Off: recorders of the counter read as invalid (a counter the platform cannot provide).
    static void SetAvailable(std::string_view name, bool available);
};

}  // namespace Host
