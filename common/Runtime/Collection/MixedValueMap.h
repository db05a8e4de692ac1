// Qor::MixedValueMap: names to variants with typed reads and writes. The map shares its variants
// with whoever handed them in or read them out. One thread at a time.
#pragma once

#include <memory>
#include <string>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "common/Runtime/Collection/MixedValue.h"

namespace Qor {

class MixedValueMap {
public:
    using Data = InsertionOrderedMap<std::string, std::shared_ptr<MixedValue>>;

    // (name, variant) pairs in the order the names were added.
    Data::const_iterator begin() const { return mData.begin(); }
    Data::const_iterator end() const { return mData.end(); }

    // Stores that very variant under `name`; a present name throws std::invalid_argument, as does
    // an absent variant, and the map is unchanged.
    void SetValue(const std::string& name, std::shared_ptr<MixedValue> value) {
        if (!value) throw std::invalid_argument("The variant must exist.");
        mData.Add(name, std::move(value));
    }
    // Replaces any entry of `name` by a fresh variant; a variant read out earlier leaves the map unchanged.
    template <typename T>
    void SetValue(const std::string& name, T value) {
        mData.Remove(name);
        mData.Add(name, std::make_shared<MixedValue>(MixedValue::New<T>(std::move(value))));
    }

    // True with the value when `name` holds exactly a T; never logs.
    template <typename T>
    bool TryGetValue(const std::string& name, T& value) const {
        if (!HasValue<T>(name)) {
            value = T{};
            return false;
        }
        value = (*mData.Find(name))->GetValue<T>();
        return true;
    }
    template <typename T>
    T GetValue(const std::string& name, T defaultValue = T{}) const {
        T value{};
        return TryGetValue<T>(name, value) ? value : defaultValue;
    }
    template <typename T>
    bool HasValue(const std::string& name) const {
        const auto* v = mData.Find(name);
        return v && (*v)->Holds<T>();
    }

private:
    Data mData;
};

}  // namespace Qor
