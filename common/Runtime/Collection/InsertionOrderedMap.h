// Qor::InsertionOrderedMap: a hash map that enumerates its entries in the order they were added,
// for the framework's dictionaries whose enumeration order is observable (what is stored, what a
// caller lists). Lookups are constant time; Remove shifts the entries behind. One thread at a time.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qor {

template <typename K, typename V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Entries in insertion order; the keys must not be changed through them.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool Contains(const K& key) const { return index_.count(key) != 0; }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    // The value of a present key; an absent key throws std::out_of_range.
    V& At(const K& key) {
        if (V* v = Find(key)) return *v;
        throw std::out_of_range("The given key was not present in the dictionary.");
    }
    const V& At(const K& key) const { return const_cast<InsertionOrderedMap*>(this)->At(key); }

    // Appends a new entry; a present key throws std::invalid_argument and changes nothing.
    V& Add(K key, V value) {
        if (Contains(key)) throw std::invalid_argument("An item with the same key has already been added.");
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return entries_.back().second;
    }
    // The value of `key`, appended with a default value when absent.
    V& GetOrAdd(const K& key) {
        if (V* v = Find(key)) return *v;
        return Add(key, V{});
    }
    // Replaces the value of a present key in place, or appends the entry.
    void Set(const K& key, V value) { GetOrAdd(key) = std::move(value); }

    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
};

}  // namespace Qor
