/*
 * Looks up a wait by its time in hundredths and makes one on a miss, storing it for later callers.
 */
#include "core/Runtime/Utils/WaitForSecondsCache.h"

#include <cstdint>

#include "core/Runtime/Utils/LRUCache.h"

namespace {
using Cache = Qor::LRUCache<std::int32_t, std::shared_ptr<const Host::WaitForSeconds>>;

// The cache is created on first use, so no static initialisation order matters.
Cache& C() {
    static Cache c(WaitForSecondsCache::cacheSize);
    return c;
}

// Times beyond the key range saturate instead of overflowing the conversion.
std::int32_t KeyOf(float seconds) {
    // The cast below truncates: 0.5 and 0.509 both give key 50 and share one wait.
    const float scaled = seconds * static_cast<float>(WaitForSecondsCache::fractionalPartMultiplicand);
    // NaN is the one value unequal to itself, and it has no valid integer conversion.
    if (!(scaled == scaled)) return 0;
    if (scaled >= 2147483520.0f) return INT32_MAX;
    if (scaled <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(scaled);
}
}  // namespace

std::shared_ptr<const Host::WaitForSeconds> WaitForSecondsCache::Wait(float seconds) {
    Cache& c = C();
    const std::int32_t key = KeyOf(seconds);
    std::shared_ptr<const Host::WaitForSeconds> wait;
    if (c.TryGet(key, wait)) return wait;
    wait = std::make_shared<const Host::WaitForSeconds>(seconds);
    c.Set(key, wait);
    return wait;
}

int WaitForSecondsCache::Count() {
    return C().Count();
}
