// Vyn::AndroidArrayList: a handle on an Android java.util.ArrayList, used to keep the store's own
// product-details objects between the product query and the purchase. Any thread; one at a time.
#pragma once

#include <cstdint>

#include "platform/android/JavaObject.h"

namespace Vyn {

class AndroidArrayList {
public:
    // An empty Android list of the given initial capacity (a negative one counts as 0).
    explicit AndroidArrayList(std::int32_t initialCapacity = 0);

    // Adds every element of `list`; false without a list or without the Android array.
    bool AddAll(const Platform::Android::JavaObject& list);
    // The number of elements; -1 without the Android array.
    std::int32_t Size() const;
    // Empties the list; nothing without the Android array.
    void Clear();
    // The Android array itself, for handing to Android calls (null when it could not be made).
    const Platform::Android::JavaObject& GetNativeAndroidJavaObject() const { return _nativeArray; }

private:
    Platform::Android::JavaObject _nativeArray;
};

}  // namespace Vyn
