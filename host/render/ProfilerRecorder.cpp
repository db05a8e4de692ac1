/*
 * Keeps one table of counter values and on/off flags per running host, which ProfilerCounters
 * writes and recorders read. A recorder holds just a counter's name and looks it up again on each
 * call.
 */
#include "host/render/ProfilerRecorder.h"

#include <array>

#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
constexpr std::array<std::string_view, 3> kCounters = {"Draw Calls Count", "Vertices Count", "Triangles Count"};

struct Counters {
    explicit Counters(EngineContext&) {}
    std::array<std::int64_t, kCounters.size()> values{};
    // Counters start available, in step with Valid, which also says yes when Peek finds no table.
    std::array<bool, kCounters.size()> available{true, true, true};
};
EngineLocal<Counters> g_counters;

int IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kCounters.size(); ++i)
        if (kCounters[i] == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

ProfilerRecorder ProfilerRecorder::StartNew(std::string_view /*category*/, std::string_view name, int /*capacity*/) {
    ProfilerRecorder r;
    // An unknown name leaves name_ empty, the same state Dispose makes; IndexOf finds no empty
    // name, so Valid is false.
    if (IndexOf(name) >= 0) r.name_ = std::string(name);
    return r;
}

bool ProfilerRecorder::Valid() const {
    const int i = IndexOf(name_);
    if (i < 0) return false;
    const Counters* c = g_counters.Peek();
    return !c || c->available[static_cast<std::size_t>(i)];
}

std::int64_t ProfilerRecorder::LastValue() const {
    const Counters* c = g_counters.Peek();
    // Valid must come first: it rules out an index of -1, which the cast would turn into a huge
    // one.
    return c && Valid() ? c->values[static_cast<std::size_t>(IndexOf(name_))] : 0;
}

void ProfilerCounters::Set(std::string_view name, std::int64_t value) {
    const int i = IndexOf(name);
    if (Counters* c = g_counters.Get(); c && i >= 0) c->values[static_cast<std::size_t>(i)] = value;
}

void ProfilerCounters::SetAvailable(std::string_view name, bool available) {
    const int i = IndexOf(name);
    if (Counters* c = g_counters.Get(); c && i >= 0) c->available[static_cast<std::size_t>(i)] = available;
}

}  // namespace Host
