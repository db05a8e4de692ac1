// Qor::LRUCache<TKey, TValue>: a bounded key-to-value cache that drops the least recently used key
// when a new key arrives at capacity. Any thread: every operation holds the cache's own lock,
// which the holding thread may take again (so a ForEach action may read the cache).
#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/Runtime/Utils/CollectionVersion.h"

namespace Qor {

template <typename TKey, typename TValue>
class LRUCache {
public:
    static constexpr int DefaultCapacity = 255;

    LRUCache() : LRUCache(DefaultCapacity) {}
    // A capacity below 1 gives DefaultCapacity.
    explicit LRUCache(int capacity) : m_Capacity(capacity < 1 ? DefaultCapacity : capacity) {}
    LRUCache(const LRUCache&) = delete;
    LRUCache& operator=(const LRUCache&) = delete;

    // True and the key's value (the key becomes the most recently used), or false and the default.
    bool TryGet(const TKey& key, TValue& value) {
        std::lock_guard lock(m_LockObj);
        const auto found = m_CacheMap.find(key);
        if (found == m_CacheMap.end()) {
            value = TValue{};
            return false;
        }
        Touch(found->second.node);
        value = found->second.value;
        return true;
    }

    // Stores the value; the key becomes the most recently used. A new key at capacity evicts the
    // least recently used one and takes over its list node.
    void Set(const TKey& key, TValue value) {
        std::lock_guard lock(m_LockObj);
        if (const auto found = m_CacheMap.find(key); found != m_CacheMap.end()) {
            found->second.value = std::move(value);
            Touch(found->second.node);
            return;
        }
        typename KeyList::iterator node;
        if (static_cast<long long>(m_CacheMap.size()) < m_Capacity) {
            node = m_CacheList.insert(m_CacheList.begin(), key);
        } else {
            node = std::prev(m_CacheList.end());
            m_CacheMap.erase(*node);
            *node = key;
            Touch(node);
        }
        try {
            m_CacheMap.emplace(key, Entry{node, std::move(value)});
        } catch (...) {
            m_CacheList.erase(node);
            throw;
        }
        m_Version.Bump();
    }

    // Calls action(key, value) for every key, in the map's order, holding the lock; the recency
    // order is left as it is. Adding a key or clearing from inside the action throws
    // std::logic_error at the next step rather than walking a changed map.
    void ForEach(const std::function<void(const TKey&, const TValue&)>& action) {
        if (!action) throw std::invalid_argument("Value cannot be null. (Parameter 'action')");
        std::lock_guard lock(m_LockObj);
        const CollectionVersion::Stamp version = m_Version.Current();
        for (auto it = m_CacheMap.begin(); it != m_CacheMap.end(); ++it) {
            action(it->first, it->second.value);
            m_Version.Check(version);
        }
    }

    // Keys held.
    int Count() {
        std::lock_guard lock(m_LockObj);
        return static_cast<int>(m_CacheMap.size());
    }

    void Clear() {
        std::lock_guard lock(m_LockObj);
        m_CacheMap.clear();
        m_CacheList.clear();
        m_Version.Bump();
    }

private:
    using KeyList = std::list<TKey>;
    struct Entry {
        typename KeyList::iterator node;
        TValue value;
    };

    void Touch(typename KeyList::iterator node) {
        if (node != m_CacheList.begin()) m_CacheList.splice(m_CacheList.begin(), m_CacheList, node);
    }

    std::recursive_mutex m_LockObj;
    const int m_Capacity;
    std::unordered_map<TKey, Entry> m_CacheMap;
    // Most recently used first; exactly the keys of m_CacheMap.
    KeyList m_CacheList;
    CollectionVersion m_Version;
};

}  // namespace Qor
