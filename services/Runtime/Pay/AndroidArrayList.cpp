#include "services/Runtime/Pay/AndroidArrayList.h"

#include <algorithm>

namespace Vyn {

AndroidArrayList::AndroidArrayList(std::int32_t initialCapacity)
    : _nativeArray("java.util.ArrayList", std::max<std::int32_t>(initialCapacity, 0)) {}

bool AndroidArrayList::AddAll(const Platform::Android::JavaObject& list) {
    if (list.IsNull() || _nativeArray.IsNull()) return false;
    return _nativeArray.Call<bool>("addAll", list);
}

std::int32_t AndroidArrayList::Size() const {
    if (_nativeArray.IsNull()) return -1;
    return _nativeArray.Call<std::int32_t>("size");
}

void AndroidArrayList::Clear() {
    if (!_nativeArray.IsNull()) _nativeArray.Call("clear");
}

}  // namespace Vyn
