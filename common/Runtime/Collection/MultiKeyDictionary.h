// MultiKeyDictionary: values keyed by a pair of keys, as a dictionary of dictionaries. The first
// key's indexer creates the inner dictionary on first use; Remove drops an inner dictionary it
// empties. One thread at a time.
#pragma once

#include <unordered_map>

template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto outer = this->find(key1);
        return outer != this->end() && outer->second.count(key2) != 0;
    }
    // False with the default of T3 unless both levels hold the keys; adds nothing.
    bool TryGetValue(const T1& key1, const T2& key2, T3& val) const {
        auto outer = this->find(key1);
        if (outer != this->end()) {
            auto inner = outer->second.find(key2);
            if (inner != outer->second.end()) {
                val = inner->second;
                return true;
            }
        }
        val = T3{};
        return false;
    }
    bool Remove(const T1& key1, const T2& key2) {
        auto outer = this->find(key1);
        if (outer == this->end() || outer->second.erase(key2) == 0) return false;
        if (outer->second.empty()) this->erase(outer);
        return true;
    }
};
