// Qor::Utility::ObjectPool<T>: a last-in-first-out stack of free elements of T, with optional
// callbacks when an element is taken and given back; the mechanism under ListPool, DictionaryPool
// and Pool. One thread at a time; no lock.
#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "common/Runtime/Debug/D.h"

namespace Qor::Utility {

template <typename T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnGet = nullptr, Action actionOnRelease = nullptr)
        : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The element given back last, or a new T. The pool keeps owning it; the caller borrows it
    // until it gives it back with Release.
    T* Get() {
        T* element;
        if (_stack.empty()) {
            m_Made.push_back(std::make_unique<T>());
            element = m_Made.back().get();
            ++m_CountAll;
        } else {
            element = _stack.back();
            _stack.pop_back();
        }
        if (_actionOnGet) _actionOnGet(*element);
        return element;
    }

    // Gives a taken element back. Giving back the element that is already on top is reported and
    // ignored, so two later takes never hand one element to two holders; a repeat with other
    // give-backs in between is not noticed.
    void Release(T* element) {
        if (!_stack.empty() && _stack.back() == element) {
            D::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (_actionOnRelease) _actionOnRelease(*element);
        _stack.push_back(element);
    }

    // Drops the free elements without any callback; CountAll keeps counting them as made.
    void Clear() {
        const std::unordered_set<T*> free(_stack.begin(), _stack.end());
        std::erase_if(m_Made, [&free](const std::unique_ptr<T>& made) { return free.contains(made.get()); });
        _stack.clear();
    }

    int CountAll() const { return m_CountAll; }
    int CountInactive() const { return static_cast<int>(_stack.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

private:
    std::vector<T*> _stack;
    Action _actionOnGet;
    Action _actionOnRelease;
    int m_CountAll = 0;
    // Every element made and not dropped by Clear, free or taken.
    std::vector<std::unique_ptr<T>> m_Made;
};

}  // namespace Qor::Utility
