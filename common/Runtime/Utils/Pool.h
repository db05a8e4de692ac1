// Qor::Utility::Pool<T>: the process-wide pool of plain objects of T, handed out again exactly as
// they were given back (nothing is reset). One thread at a time per type; no lock.
#pragma once

#include "common/Runtime/Utils/Utility_ObjectPool.h"

namespace Qor::Utility {

template <typename T>
class Pool {
public:
    // The object given back last, or a new T; borrowed from the pool until Release.
    static T* Get() { return Pools().Get(); }
    // Gives back an object taken from Get, unchanged.
    static void Release(T* element) { Pools().Release(element); }

private:
    static ObjectPool<T>& Pools() {
        // Process-wide: a pool of scratch objects, handed out exactly as given back.
        static ObjectPool<T> _objectPool;
        return _objectPool;
    }
};

}  // namespace Qor::Utility
