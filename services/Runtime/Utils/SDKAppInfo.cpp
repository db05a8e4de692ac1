#include "services/Runtime/Utils/SDKAppInfo.h"

#include <mutex>

#include "services/Runtime/Utils/RunShared.h"

namespace Vyn {

namespace {
struct Slot {
    std::mutex mutex;
    std::optional<SDKAppInfo> info;
};
Utils::RunShared<Slot> g_slot;
}  // namespace

std::optional<SDKAppInfo> SDKAppInfo::Current() {
    const auto slot = g_slot.Get();
    if (!slot) return std::nullopt;
    std::lock_guard lock(slot->mutex);
    return slot->info;
}

void SDKAppInfo::Use(SDKAppInfo info) {
    const auto slot = g_slot.Get();
    if (!slot) return;
    std::lock_guard lock(slot->mutex);
    slot->info = std::move(info);
}

}  // namespace Vyn
