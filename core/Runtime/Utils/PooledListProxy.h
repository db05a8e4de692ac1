// Qor::PooledListProxy<T>: a handle on a pooled list of pooled elements; Dispose gives every
// element back to Pool<T> and then the list to ListPool. Copies share the list; each Create is
// matched by one Dispose. One thread; no lock.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/Pool.h"

namespace Qor {

template <typename T>
class PooledListProxy {
public:
    using List = std::vector<T*>;

    static PooledListProxy Create() { return PooledListProxy(Utility::ListPool<T*>::Get()); }

    // The elements, borrowed from Pool<T> until Dispose.
    const List& list() const { return *m_List; }
    int Count() const { return static_cast<int>(m_List->size()); }

    // An element from Pool<T> in the state it was given back in, appended.
    T* Add() {
        T* element = Utility::Pool<T>::Get();
        m_List->push_back(element);
        return element;
    }
    // An element from Pool<T>, inserted at index; an index outside 0..Count throws
    // ArgumentOutOfRangeException before anything is taken from the pool.
    T* Insert(int index) {
        if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index", "ArgumentOutOfRange_ListInsert");
        T* element = Utility::Pool<T>::Get();
        m_List->insert(m_List->begin() + index, element);
        return element;
    }
    // Removes the element at index without giving it back to the pool.
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index", "ArgumentOutOfRange_Index");
        m_List->erase(m_List->begin() + index);
    }
    // comparison(a, b) is below 0 when a goes before b.
    template <typename Comparison>
    void Sort(Comparison comparison) {
        std::sort(m_List->begin(), m_List->end(), [&](T* a, T* b) { return comparison(a, b) < 0; });
    }

    typename List::const_iterator begin() const { return m_List->cbegin(); }
    typename List::const_iterator end() const { return m_List->cend(); }

    // Gives every element back in list order, then the list, which the pool empties.
    void Dispose() {
        for (T* element : *m_List) Utility::Pool<T>::Release(element);
        Utility::ListPool<T*>::Release(m_List);
    }

private:
    explicit PooledListProxy(List* list) : m_List(list) {}
    List* m_List;
};

}  // namespace Qor
