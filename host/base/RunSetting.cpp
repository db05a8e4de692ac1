#include "host/base/RunSetting.h"

#include <algorithm>
#include <vector>

namespace Host {

namespace {
std::atomic<std::uint64_t> g_run{0};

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

void Begin(std::uint64_t serial) { g_run.store(serial, std::memory_order_release); }

void End(std::uint64_t serial) {
    std::uint64_t expected = serial;
    if (!g_run.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return;
    Registry& registry = Values();
    std::lock_guard lock(registry.mutex);
    for (Detail::RunValue* value : registry.values) value->DropRunValue();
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
