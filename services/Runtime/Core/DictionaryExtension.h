// Vyn::ConcurrentDictionary and Vyn::DictionaryExtension: a map that several threads may read
// and write at once, and the two converters between it and a plain map. Any thread.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vyn {

template <typename K, typename V>
class ConcurrentDictionary {
public:
    ConcurrentDictionary() = default;
    ConcurrentDictionary(const ConcurrentDictionary& other) : map_(other.Locked()) {}
    ConcurrentDictionary(ConcurrentDictionary&& other) : map_(std::move(other).Locked()) {}
    ConcurrentDictionary& operator=(ConcurrentDictionary other) {
        std::lock_guard lock(mutex_);
        map_ = std::move(other.map_);
        return *this;
    }

    // Adds the entry unless the key is there already; answers whether it added.
    bool TryAdd(const K& key, V value) {
        std::lock_guard lock(mutex_);
        return map_.try_emplace(key, std::move(value)).second;
    }
    void AddOrUpdate(const K& key, V value) {
        std::lock_guard lock(mutex_);
        map_.insert_or_assign(key, std::move(value));
    }
    std::optional<V> TryGetValue(const K& key) const {
        std::lock_guard lock(mutex_);
        const auto it = map_.find(key);
        if (it == map_.end()) return std::nullopt;
        return it->second;
    }
    bool TryRemove(const K& key) {
        std::lock_guard lock(mutex_);
        return map_.erase(key) > 0;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return map_.size();
    }
    // The entries at one moment: each at most once, whatever other threads change meanwhile.
    std::vector<std::pair<K, V>> Snapshot() const {
        std::lock_guard lock(mutex_);
        return std::vector<std::pair<K, V>>(map_.begin(), map_.end());
    }

private:
    std::unordered_map<K, V> Locked() const& {
        std::lock_guard lock(mutex_);
        return map_;
    }
    std::unordered_map<K, V> Locked() && {
        std::lock_guard lock(mutex_);
        return std::move(map_);
    }

    mutable std::mutex mutex_;
    std::unordered_map<K, V> map_;
};

struct DictionaryExtension {
    // A new concurrent map with every entry of `dictionary`, added in its enumeration order.
    template <typename Map>
    static ConcurrentDictionary<typename Map::key_type, typename Map::mapped_type> ToConcurrentDictionary(
        const Map& dictionary) {
        ConcurrentDictionary<typename Map::key_type, typename Map::mapped_type> result;
        for (const auto& [key, value] : dictionary) result.TryAdd(key, value);
        return result;
    }
    // A new plain map with every entry an enumeration of the concurrent map yields.
    template <typename K, typename V>
    static std::unordered_map<K, V> ToDictionary(const ConcurrentDictionary<K, V>& concurrentDictionary) {
        std::unordered_map<K, V> result;
        for (auto& [key, value] : concurrentDictionary.Snapshot()) result.emplace(std::move(key), std::move(value));
        return result;
    }
};

}  // namespace Vyn
