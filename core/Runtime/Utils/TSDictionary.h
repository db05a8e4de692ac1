// Qor::Utils::TSDictionary<TKey, TValue>: a hash map whose operations run under the collection's
// lock. Any thread; walking it is not locked: bracket the walk with BeginLock / EndLock.
#pragma once

#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/Runtime/Utils/TSCollection.h"

namespace Qor::Utils {

template <typename TKey, typename TValue>
class TSDictionary : public TSCollection {
public:
    using Container = std::unordered_map<TKey, TValue>;
    using UpdateValueFactory = std::function<TValue(const TKey&, const TValue&)>;

    // True and the key's value, or false and the default.
    bool TryGetValue(const TKey& key, TValue& value) {
        std::lock_guard lock(Lock());
        const auto found = m_container.find(key);
        value = found == m_container.end() ? TValue{} : found->second;
        return found != m_container.end();
    }

    // Gives the key's value (the default when missing) and removes the key; true when present.
    bool TryRemove(const TKey& key, TValue& value) {
        std::lock_guard lock(Lock());
        const auto found = m_container.find(key);
        if (found == m_container.end()) {
            value = TValue{};
            return false;
        }
        value = std::move(found->second);
        m_container.erase(found);
        return true;
    }

    // Stores addValue under a missing key, or updateValueFactory(key, old value) under a present
    // one, and returns what is now stored. The factory runs under the lock: it must not wait for
    // another thread that needs this collection. A factory that throws leaves the map unchanged.
    TValue AddOrUpdate(const TKey& key, const TValue& addValue, const UpdateValueFactory& updateValueFactory) {
        std::lock_guard lock(Lock());
        const auto found = m_container.find(key);
        if (found == m_container.end()) return m_container.emplace(key, addValue).first->second;
        TValue updated = updateValueFactory(key, found->second);
        found->second = updated;
        return updated;
    }

    int Count() {
        std::lock_guard lock(Lock());
        return static_cast<int>(m_container.size());
    }

    // The pairs, without the lock: hold BeginLock for the whole walk; changing the map during the
    // walk invalidates it.
    typename Container::iterator begin() { return m_container.begin(); }
    typename Container::iterator end() { return m_container.end(); }

private:
    Container m_container;
};

}  // namespace Qor::Utils
