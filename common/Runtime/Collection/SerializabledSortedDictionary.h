// Qor::SerializabledSortedDictionary: a dictionary ordered by key that the host serialiser
// stores as two parallel lists, "keys" and "values": filled from the entries just before a write,
// read back into the entries just after a read (and left filled). Main thread.
#pragma once

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "host/reflect/TypeRegistration.h"

namespace Qor {

template <typename TKey, typename TValue>
class SerializabledSortedDictionary : public std::map<TKey, TValue> {
public:
    // A present key throws std::invalid_argument and changes nothing.
    void Add(const TKey& key, const TValue& value) {
        if (!this->emplace(key, value).second)
            throw std::invalid_argument("An item with the same key has already been added.");
    }

    // Run by the host just before it writes the object.
    void OnBeforeSerialize() {
        std::vector<TKey> k;
        std::vector<TValue> v;
        k.reserve(this->size());
        v.reserve(this->size());
        for (const auto& [key, value] : *this) {
            k.push_back(key);
            v.push_back(value);
        }
        keys = std::move(k);
        values = std::move(v);
    }
    // Run by the host just after it read the object: pairs up to the shorter list. A key stored
    // twice throws std::invalid_argument; the entries added before it stay.
    void OnAfterDeserialize() {
        this->clear();
        const std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i) Add(keys[i], values[i]);
    }

    // Registers the stored form of `Self` (this class or one derived from it) with the host
    // serialiser: the two lists and the two steps.
    template <typename Self>
    static Host::TypeRegistration Register(std::string_view fullName) {
        static_assert(std::is_base_of_v<SerializabledSortedDictionary, Self>);
        return Host::RegisterType<Self>(fullName)
            .Field("keys", static_cast<std::vector<TKey> Self::*>(&Self::keys))
            .Field("values", static_cast<std::vector<TValue> Self::*>(&Self::values))
            .BeforeSave(static_cast<void (Self::*)()>(&Self::OnBeforeSerialize))
            .AfterLoad(static_cast<void (Self::*)()>(&Self::OnAfterDeserialize));
    }

    // The stored form: as last copied from the entries, or as the host read it.
    std::vector<TKey> keys;
    std::vector<TValue> values;
};

}  // namespace Qor
