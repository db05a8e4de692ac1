// Qor::Utils::TSCollection: the base of the thread-safe collections, one re-entrant lock per
// collection. Any thread; BeginLock brackets a walk of the unguarded container.
#pragma once

#include <mutex>

namespace Qor::Utils {

class TSCollection {
public:
    TSCollection() = default;
    TSCollection(const TSCollection&) = delete;
    TSCollection& operator=(const TSCollection&) = delete;

    // Takes the lock, waiting as long as needed; the holder may take it again, and every take
    // needs its own EndLock.
    void BeginLock() { m_lock.lock(); }
    // Releases one take; only the holder may call it.
    void EndLock() { m_lock.unlock(); }

protected:
    ~TSCollection() = default;
    std::recursive_mutex& Lock() { return m_lock; }

private:
    std::recursive_mutex m_lock;
};

}  // namespace Qor::Utils
