// Qor::Common collection helpers: visiting, map insertion and lookup, grouping, sorting, the
// smallest element, shuffling, swapping and boxing. Any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/Any.h"

namespace Qor::Common {

// --- Collections ----------------------------------------------------------------------
template <typename T, typename Action>
void ArrayForEach(const std::vector<T>& array, Action&& action) {
    // The action gets each element in place, so it must not grow or shrink the same vector, which
    // would invalidate the loop's iterators.
    for (const T& item : array) action(item);
}
template <typename Map, typename K, typename U>
bool DictionaryListAdd(Map& map, const K& key, U&& value) {
    // An absent key gets an empty list here and a present one keeps its list, so the push works
    // for both. Adding 5 and then 7 under a new key returns true, then false, and leaves {5, 7}.
    auto [it, created] = map.try_emplace(key);
    it->second.push_back(std::forward<U>(value));
    return created;
}
template <typename Map, typename K, typename U>
bool DictionarySet(Map& map, const K& key, U&& value) {
    // An existing value is overwritten, and the result is true only when the key was new.
    return map.insert_or_assign(key, std::forward<U>(value)).second;
}
template <typename Map, typename K>
typename Map::mapped_type TryGetDictionaryValue(const Map& map, const K& key,
                                                typename Map::mapped_type defaultValue = {},
                                                std::string_view warningStr = {}) {
    // Lookup through find never inserts the missing key, and the caller gets a copy of the value.
    if (const auto it = map.find(key); it != map.end()) return it->second;
    if (!warningStr.empty())
        if (const D* d = D::I()) DExtensions::Warning(*d, warningStr, "TryGetDictionaryValue");
    return defaultValue;
}
template <typename Map>
void MergeTo(const Map& source, Map& to) {
    // Entries already in the target win: merging {a:1, b:2} into {a:9} gives {a:9, b:2}.
    for (const auto& [key, value] : source) to.try_emplace(key, value);
}
template <typename Range, typename ValueFunc>
auto GroupList(const Range& list, ValueFunc&& valueFunc,
               const std::function<bool(const typename Range::value_type&)>& canAdd = nullptr) {
    using K = typename Range::value_type;
    using T = std::decay_t<std::invoke_result_t<ValueFunc&, const K&>>;
    std::unordered_map<T, std::vector<K>> groups;
    // The filter runs before the key function, so a rejected item never creates a group. Items
    // keep their list order within a group, but the order of the groups is unspecified.
    for (const K& item : list)
        if (!canAdd || canAdd(item)) groups[valueFunc(item)].push_back(item);
    return groups;
}
// Stable: an element moves left only past elements that compare greater.
template <typename T, typename Comparison>
void InsertionSort(std::vector<T>& list, Comparison&& comparison) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        T item = std::move(list[i]);
        std::size_t j = i;
        // Testing j first keeps list[j - 1] in range. With {3, 1, 2}, 1 passes 3, then 2 passes 3
        // and stops at 1.
        while (j > 0 && comparison(list[j - 1], item) > 0) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(item);
    }
}
// Index of the first smallest element; -1 for an empty list.
template <typename T, typename Comparison>
int MinInList(const std::vector<T>* list, Comparison&& comp) {
    if (!list || list->empty()) return -1;
    std::size_t best = 0;
    // Only a strictly smaller element replaces the best, so {4, 2, 2} yields 1.
    for (std::size_t i = 1; i < list->size(); ++i)
        if (comp((*list)[best], (*list)[i]) > 0) best = i;
    return static_cast<int>(best);
}
template <typename T>
void Shuffle(std::vector<T>& list) {
    std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::int32_t> draw(0, INT32_MAX);
    const std::size_t count = list.size();
    // Position i swaps with one from i to the end: with count 5, i 2 and a draw of 10, 10 % 3 = 1
    // picks index 3. The divisor is at least 1 because i stays below count.
    for (std::size_t i = 0; i < count; ++i)
        std::swap(list[i], list[i + static_cast<std::size_t>(draw(random)) % (count - i)]);
}
template <typename T>
void Swap(T& a, T& b) {
    std::swap(a, b);
}
template <typename T>
std::vector<T>& Swap(std::vector<T>& list, int i, int j) {
    // A negative index converts to a huge unsigned value, so at() throws std::out_of_range before
    // anything is swapped.
    std::swap(list.at(static_cast<std::size_t>(i)), list.at(static_cast<std::size_t>(j)));
    return list;
}
template <typename T>
std::optional<std::vector<Host::Any>> ToObjectArray(const std::vector<T>* list) {
    // A null list gives nullopt, while an empty one gives an empty vector, so callers can tell
    // them apart.
    if (!list) return std::nullopt;
    return std::vector<Host::Any>(list->begin(), list->end());
}

}  // namespace Qor::Common
