// Qor::OrderedDictionary: a dictionary that also keeps its keys in an order of its own (insertion
// order, changed only by swaps to the front or back and by removals), with access by position.
// Setting an absent key appends it to the order, so the order always holds every key. One thread
// at a time.
#pragma once

#include <algorithm>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"

namespace Qor {

template <typename TKey, typename TValue>
class OrderedDictionary {
public:
    int Count() const { return static_cast<int>(m_list.size()); }
    // The key order itself; later changes show through.
    const std::vector<TKey>& Keys() const { return m_list; }
    // A live view of the values in the order their keys entered (it does not follow PutFirst or
    // PutLast).
    auto Values() const { return std::views::values(m_dictionary); }

    // The value of `key`; an absent key throws std::out_of_range.
    const TValue& operator[](const TKey& key) const { return m_dictionary.At(key); }
    // Replaces the value of a present key (which keeps its position), or appends a new key.
    void Set(const TKey& key, TValue value) {
        if (TValue* present = m_dictionary.Find(key)) {
            *present = std::move(value);
            return;
        }
        Add(key, std::move(value));
    }
    // A present or missing (none) key throws std::invalid_argument and changes nothing.
    void Add(const TKey& key, TValue value) {
        if (IsNone(key)) throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
        m_dictionary.Add(key, std::move(value));
        m_list.push_back(key);
    }

    // Swap `key` with the last or first key; false when absent.
    bool PutLast(const TKey& key) { return SwapWith(key, m_list.size() - 1); }
    bool PutFirst(const TKey& key) { return SwapWith(key, 0); }

    void Clear() {
        m_dictionary.Clear();
        m_list.clear();
    }
    // Whether the dictionary held `key`.
    bool Remove(const TKey& key) {
        auto it = std::find(m_list.begin(), m_list.end(), key);
        if (it != m_list.end()) m_list.erase(it);
        return m_dictionary.Remove(key);
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = m_dictionary.Find(key);
        value = found ? *found : TValue{};
        return found != nullptr;
    }
    bool Contains(const TKey& key) const { return !IsNone(key) && m_dictionary.Contains(key); }

    // Nothing for an index outside the order.
    void RemoveByIndex(int index) {
        if (!InRange(index)) return;
        const TKey key = m_list[static_cast<std::size_t>(index)];
        m_list.erase(m_list.begin() + index);
        m_dictionary.Remove(key);
    }
    // The defaults for an index outside the order.
    TKey GetKeyByIndex(int index) const { return InRange(index) ? m_list[static_cast<std::size_t>(index)] : TKey{}; }
    TValue GetValueByIndex(int index) const { return InRange(index) ? (*this)[m_list[index]] : TValue{}; }
    TKey GetFirstKey() const { return GetKeyByIndex(0); }
    TKey GetLastKey() const { return GetKeyByIndex(Count() - 1); }
    TValue GetLastValue() const { return GetValueByIndex(Count() - 1); }

private:
    static bool IsNone(const TKey& key) {
        // Only pointer keys can be missing.
        if constexpr (std::is_pointer_v<TKey>)
            return key == nullptr;
        else
            return false;
    }
    bool InRange(int index) const { return index >= 0 && index < Count(); }
    bool SwapWith(const TKey& key, std::size_t target) {
        auto it = std::find(m_list.begin(), m_list.end(), key);
        if (it == m_list.end()) return false;
        std::iter_swap(it, m_list.begin() + static_cast<std::ptrdiff_t>(target));
        return true;
    }

    InsertionOrderedMap<TKey, TValue> m_dictionary;
    std::vector<TKey> m_list;
};

}  // namespace Qor
