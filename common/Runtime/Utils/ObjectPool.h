// Qor::ObjectPool: objects parked under a key string, newest first, with a per-key limit; the
// resource cache keeps unloaded objects here by asset path. One thread at a time; no lock.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/Any.h"

namespace Qor {

class ObjectPool {
public:
    // A key takes capacity + 1 objects; the first object of a new key is always taken.
    explicit ObjectPool(int capacity) : m_Capacity(capacity) {}

    // The object added last under key, removed from the pool; empty for an empty key or stack.
    Host::Any Get(const std::string& key);
    // Stores obj under key; false (obj stays the caller's) for an empty obj or key, or a full key.
    bool Add(const std::string& key, Host::Any obj);
    // Hands every stored object, newest first per key, to dispose (when given) and drops all keys.
    void Clear(const std::function<void(Host::Any&)>& dispose);

private:
    int m_Capacity;
    std::unordered_map<std::string, std::vector<Host::Any>> m_PoolMap;
};

}  // namespace Qor
