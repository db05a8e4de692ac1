// StringMixedDictionary: string keys to variants, storable in scene and asset data. The host
// serialiser stores only the nine typed lists: the entries are split into them just before a
// write and rebuilt from them (which empties them) just after a read. Values of a type without a
// list (quaternions, enumerations, arrays, ...) are not stored. Main thread.
#pragma once

#include <string>
#include <utility>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "common/Runtime/Collection/MixedValue.h"
#include "common/Runtime/Collection/TypedValueLists.h"
#include "host/reflect/TypeRegistration.h"

class StringMixedDictionary {
public:
    using Entries = Qor::InsertionOrderedMap<std::string, Qor::MixedValue>;

    StringMixedDictionary();

    // --- The dictionary ---------------------------------------------------------------------
    int Count() const { return static_cast<int>(entries_.size()); }
    bool ContainsKey(const std::string& key) const { return entries_.Contains(key); }
    // A present key throws std::invalid_argument.
    void Add(const std::string& key, Qor::MixedValue value) { entries_.Add(key, std::move(value)); }
    // The variant of `key`, added empty when absent.
    Qor::MixedValue& operator[](const std::string& key) { return entries_.GetOrAdd(key); }
    // An absent key throws std::out_of_range.
    const Qor::MixedValue& At(const std::string& key) const { return entries_.At(key); }
    bool TryGetValue(const std::string& key, Qor::MixedValue& value) const;
    bool Remove(const std::string& key) { return entries_.Remove(key); }
    void Clear() { entries_.Clear(); }
    // Entries in the order they were added.
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }
    Entries::iterator begin() { return entries_.begin(); }
    Entries::iterator end() { return entries_.end(); }

    // --- The stored form --------------------------------------------------------------------
    // Run by the host just before it writes the object: fills the lists from the entries.
    void OnBeforeSerialize();
    // Run by the host just after it read the object: rebuilds the entries from the lists, then
    // empties them. A key met twice throws std::invalid_argument and stops the rebuild there,
    // leaving the lists as they were read.
    void OnAfterDeserialize();
    void ClearValues();
    // Appends one entry to the list of its held type; other types are left out.
    void DispatchValue(const std::string& key, const Qor::MixedValue& value);

    IntValues intValues;
    FloatValues floatValues;
    DoubleValues doubleValues;
    BoolValues boolValues;
    StringValues stringValues;
    Vec2Values vec2Values;
    Vec3Values vec3Values;
    ColorValues colorValues;
    ObjectValues objectValues;

private:
    Entries entries_;
    HOST_REFLECTED;
};
