#include "host/base/RunSetting.h"

#include <algorithm>
#include <vector>

#include "host/base/RunCarry.h"

namespace Host {

namespace {
// The run the settings' values belong to: the running host's serial, or the serial of an earlier
// host whose values carry over into it.
std::atomic<std::uint64_t> g_run{0};
// The serial of the host that runs now; 0 while none does.
std::uint64_t g_host = 0;
// Set by CarryIntoNext: the run whose values the next host takes on, once the running one ends.
bool g_carry = false;
std::uint64_t g_carried = 0;

// Process-wide: the settings of the process, each added as it is made and removed as it goes.
struct Registry {
    std::mutex mutex;
    std::vector<Detail::RunValue*> values;
};
Registry& Values() {
    static Registry registry;
    return registry;
}
}  // namespace

namespace Run {
std::uint64_t Current() { return g_run.load(std::memory_order_acquire); }

void Begin(std::uint64_t serial) {
    g_host = serial;
    const std::uint64_t run = g_carried ? g_carried : serial;
    g_carried = 0;
    g_run.store(run, std::memory_order_release);
}

void End(std::uint64_t serial) {
    if (serial != g_host) return;
    g_host = 0;
    const std::uint64_t run = g_run.exchange(0, std::memory_order_acq_rel);
    if (std::exchange(g_carry, false)) {
        g_carried = run;
        return;
    }
    Registry& registry = Values();
    std::lock_guard lock(registry.mutex);
    for (Detail::RunValue* value : registry.values) value->DropRunValue();
}

void CarryIntoNext() {
    if (g_host) g_carry = true;
}
}  // namespace Run

namespace Detail {
RunValue::RunValue() {
    Registry& registry = Values();
    std::lock_guard lock(registry.mutex);
    registry.values.push_back(this);
}

RunValue::~RunValue() {
    Registry& registry = Values();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.values, this);
}
}  // namespace Detail

}  // namespace Host
