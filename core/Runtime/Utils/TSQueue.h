// Qor::Utils::TSQueue<T>: a first-in first-out queue whose operations run under the collection's
// lock. Any thread; Container() is the unguarded queue, for a holder of BeginLock.
#pragma once

#include <deque>
#include <mutex>
#include <utility>

#include "core/Runtime/Utils/TSCollection.h"

namespace Qor::Utils {

template <typename T>
class TSQueue : public TSCollection {
public:
    void Enqueue(T item) {
        std::lock_guard lock(Lock());
        m_container.push_back(std::move(item));
    }

    // False and the default when empty; else removes the head into result.
    bool TryDequeue(T& result) {
        std::lock_guard lock(Lock());
        if (m_container.empty()) {
            result = T{};
            return false;
        }
        result = std::move(m_container.front());
        m_container.pop_front();
        return true;
    }

    bool IsEmpty() {
        std::lock_guard lock(Lock());
        return m_container.empty();
    }
    int Count() {
        std::lock_guard lock(Lock());
        return static_cast<int>(m_container.size());
    }
    void Clear() {
        std::lock_guard lock(Lock());
        m_container.clear();
    }

    // The queue itself, head first, without the lock: take BeginLock first or be its only user.
    std::deque<T>& Container() { return m_container; }

private:
    std::deque<T> m_container;
};

}  // namespace Qor::Utils
