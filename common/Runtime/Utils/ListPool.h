// Qor::Utility::ListPool<T>: the process-wide pool of scratch lists of T. A list is emptied when it
// is given back and keeps the capacity it grew to. One thread at a time per element type; no lock.
#pragma once

#include <vector>

#include "common/Runtime/Utils/Utility_ObjectPool.h"

namespace Qor::Utility {

template <typename T>
class ListPool {
public:
    using List = std::vector<T>;

    // An empty list, borrowed from the pool until Release.
    static List* Get() { return Pools().Get(); }
    // Empties the list and makes it free; null is ignored. The caller must not use it afterwards.
    static void Release(List* toRelease) {
        if (toRelease) Pools().Release(toRelease);
    }
    static void Clear(List& l) { l.clear(); }

private:
    static ObjectPool<List>& Pools() {
        // Process-wide: a pool of scratch lists, emptied when given back.
        static ObjectPool<List> _listPool(nullptr, [](List& l) { Clear(l); });
        return _listPool;
    }
};

}  // namespace Qor::Utility
