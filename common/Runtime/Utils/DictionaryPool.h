// Qor::Utility::DictionaryPool<T, U>: the process-wide pool of scratch dictionaries from T to U,
// emptied when given back. One thread at a time per type pair; no lock.
#pragma once

#include <unordered_map>

#include "common/Runtime/Utils/Utility_ObjectPool.h"

namespace Qor::Utility {

template <typename T, typename U>
class DictionaryPool {
public:
    using Dictionary = std::unordered_map<T, U>;

    // An empty dictionary, borrowed from the pool until Release.
    static Dictionary* Get() { return Pools().Get(); }
    // Empties the dictionary and makes it free; null is ignored.
    static void Release(Dictionary* toRelease) {
        if (toRelease) Pools().Release(toRelease);
    }

private:
    static void Clear(Dictionary& d) { d.clear(); }
    static ObjectPool<Dictionary>& Pools() {
        // Process-wide: a pool of scratch dictionaries, emptied when given back.
        static ObjectPool<Dictionary> _listPool(nullptr, [](Dictionary& d) { Clear(d); });
        return _listPool;
    }
};

}  // namespace Qor::Utility
