#include "core/Runtime/Utils/WaitForSecondsCache.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace {
struct Cache {
    // Most recently used key first.
    std::list<std::int32_t> cacheQueue;
    std::unordered_map<std::int32_t, std::shared_ptr<const Host::WaitForSeconds>> cache;
    Cache() { cache.reserve(WaitForSecondsCache::cacheSize); }
};
Cache& C() {
    static Cache c;
    return c;
}

// Times beyond the key range saturate instead of overflowing the conversion.
std::int32_t KeyOf(float seconds) {
    const float scaled = seconds * static_cast<float>(WaitForSecondsCache::fractionalPartMultiplicand);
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
    if (auto it = c.cache.find(key); it != c.cache.end()) {
        wait = it->second;
    } else {
        if (static_cast<int>(c.cache.size()) >= cacheSize && !c.cacheQueue.empty()) {
            c.cache.erase(c.cacheQueue.back());
            c.cacheQueue.pop_back();
        }
        wait = std::make_shared<const Host::WaitForSeconds>(seconds);
        c.cache.emplace(key, wait);
    }
    auto node = std::find(c.cacheQueue.begin(), c.cacheQueue.end(), key);
    if (node == c.cacheQueue.end())
        c.cacheQueue.push_front(key);
    else
        c.cacheQueue.splice(c.cacheQueue.begin(), c.cacheQueue, node);
    return wait;
}

int WaitForSecondsCache::Count() {
    return static_cast<int>(C().cache.size());
}
