// TLists: two parallel lists, keys and values, that the host serialiser stores as they are, with
// dictionary-like adding and removing. The lists as read back from stored data may hold a key
// twice or differ in length; the enumerator stops at the shorter one. One thread at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"

template <typename TKey, typename TValue>
class TLists {
public:
    // Walks the pairs of the lists it was made from, seeing every change made to them meanwhile.
    class Enumerater {
    public:
        Enumerater(const std::vector<TKey>* keys, const std::vector<TValue>* values) : Keys(keys), Values(values) {}

        bool MoveNext() {
            ++index;
            if (!InRange()) return false;
            current = {(*Keys)[static_cast<std::size_t>(index)], (*Values)[static_cast<std::size_t>(index)]};
            return true;
        }
        // The pair of the last successful step, without any test.
        const std::pair<TKey, TValue>& Current() const { return current; }
        // As Current, but throws std::logic_error before the first step, after a Reset and once the
        // run has ended.
        const std::pair<TKey, TValue>& CheckedCurrent() const {
            if (index == -1 || !InRange())
                throw std::logic_error("Enumeration has either not started or has already finished.");
            return current;
        }
        void Reset() { index = -1; }
        void Dispose() {}

    private:
        bool InRange() const {
            return Keys && Values && index >= 0 && static_cast<std::size_t>(index) < Keys->size() &&
                   static_cast<std::size_t>(index) < Values->size();
        }

        int index = -1;
        const std::vector<TKey>* Keys;
        const std::vector<TValue>* Values;
        std::pair<TKey, TValue> current{};
    };

    std::vector<TKey> Keys;
    std::vector<TValue> Values;

    // Appends the pair; a key already present is reported and nothing is added.
    void Add(const TKey& key, const TValue& value) {
        if (std::find(Keys.begin(), Keys.end(), key) != Keys.end()) {
            Qor::D::Error("Key already exists: {0}", key);
            return;
        }
        Keys.push_back(key);
        Values.push_back(value);
    }
    // Removes the pair at the first position of `key`; nothing when absent.
    void Remove(const TKey& key) {
        auto it = std::find(Keys.begin(), Keys.end(), key);
        if (it == Keys.end()) return;
        const auto at = it - Keys.begin();
        Keys.erase(it);
        if (static_cast<std::size_t>(at) < Values.size()) Values.erase(Values.begin() + at);
    }
    void Clear() {
        Keys.clear();
        Values.clear();
    }
    int Count() const { return static_cast<int>(Keys.size()); }
    Enumerater GetEnumerator() const { return Enumerater(&Keys, &Values); }
};
