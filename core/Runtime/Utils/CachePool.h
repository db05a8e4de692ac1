// Qor::CachePool<T_OB, T_CREATE_DATA>: reusable objects stacked under a type name, at most
// m_ElementMaxCount a name and m_TypeMaxCount names, the least recently used name dropped with its
// objects when a new one comes; names are kept in a LinkedHashList. One thread at a time; no lock.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Runtime/Utils/LinkedHashList.h"

namespace Qor {

template <typename T_OB, typename T_CREATE_DATA>
class CachePool {
public:
    using CreateFunc = std::function<T_OB(const T_CREATE_DATA&)>;
    using DestroyFunc = std::function<void(T_OB&)>;
    using CacheCheckFunc = std::function<bool(const T_OB&)>;

    CachePool(int typeMaxCount, int elementMaxCount)
        : m_TypeMaxCount(typeMaxCount), m_ElementMaxCount(elementMaxCount) {}
    CachePool(CreateFunc createFunc, DestroyFunc destroyFunc, CacheCheckFunc cacheCheckFunc)
        : m_CreateFunc(std::move(createFunc)),
          m_DestroyFunc(std::move(destroyFunc)),
          m_CacheCheckFunc(std::move(cacheCheckFunc)) {}
    CachePool(int typeMaxCount, int elementMaxCount, CreateFunc createFunc, DestroyFunc destroyFunc,
              CacheCheckFunc cacheCheckFunc)
        : m_TypeMaxCount(typeMaxCount),
          m_ElementMaxCount(elementMaxCount),
          m_CreateFunc(std::move(createFunc)),
          m_DestroyFunc(std::move(destroyFunc)),
          m_CacheCheckFunc(std::move(cacheCheckFunc)) {}
    CachePool(const CachePool&) = delete;
    CachePool& operator=(const CachePool&) = delete;
    ~CachePool() { Dispose(); }

    // The object given back last under the name, else a created one, else the default value; the
    // caller owns what it gets. A take that empties the name forgets the name.
    T_OB Get(const std::string& typeName, const T_CREATE_DATA& info) {
        if (const auto found = m_Pool.find(typeName); found != m_Pool.end() && !found->second.empty()) {
            T_OB ob = std::move(found->second.back());
            found->second.pop_back();
            ReUse(typeName);
            return ob;
        }
        if (m_CreateFunc) return m_CreateFunc(info);
        return T_OB{};
    }

    // Caches ob under the name (the name becomes the most recently used), or destroys it when the
    // check refuses it or the name is full.
    void Release(const std::string& typeName, T_OB ob) {
        if (m_CacheCheckFunc && !m_CacheCheckFunc(ob)) return Destroy(ob);
        const auto found = m_Pool.find(typeName);
        if (found == m_Pool.end()) {
            if (static_cast<long long>(m_Pool.size()) >= m_TypeMaxCount && m_TypeUseStack.Count() > 0)
                RemoveType(m_TypeUseStack.PopLast());
            std::vector<T_OB> stack;
            stack.reserve(static_cast<std::size_t>(std::max(m_ElementMaxCount, 0)));
            stack.push_back(std::move(ob));
            m_Pool.emplace(typeName, std::move(stack));
            m_TypeUseStack.AddFirst(typeName);
            return;
        }
        if (static_cast<long long>(found->second.size()) < m_ElementMaxCount) {
            found->second.push_back(std::move(ob));
            m_TypeUseStack.MoveToFirst(typeName);
            return;
        }
        Destroy(ob);
    }

    // Destroys every cached object and forgets every name; the cache stays usable.
    void ClearAll() {
        m_TypeUseStack.Clear();
        for (auto& [name, stack] : m_Pool) DestroyAll(stack);
        m_Pool.clear();
    }
    void Dispose() { ClearAll(); }

private:
    // A name that still holds objects becomes the most recently used; an emptied name is
    // forgotten, so registered and listed names stay the same set and the limit keeps holding.
    void ReUse(const std::string& typeName) {
        const auto found = m_Pool.find(typeName);
        if (!found->second.empty()) {
            m_TypeUseStack.MoveToFirst(typeName);
            return;
        }
        m_TypeUseStack.Remove(typeName);
        m_Pool.erase(found);
    }

    // Destroys the name's objects and forgets the name.
    void RemoveType(const std::string& typeName) {
        const auto found = m_Pool.find(typeName);
        if (found == m_Pool.end()) return;
        DestroyAll(found->second);
        m_Pool.erase(found);
        m_TypeUseStack.Remove(typeName);
    }

    void Destroy(T_OB& ob) {
        if (m_DestroyFunc) m_DestroyFunc(ob);
    }
    // Newest first, as the stack would pop them.
    void DestroyAll(std::vector<T_OB>& stack) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) Destroy(*it);
        stack.clear();
    }

    int m_TypeMaxCount = 100;
    int m_ElementMaxCount = 1;
    CreateFunc m_CreateFunc;
    DestroyFunc m_DestroyFunc;
    CacheCheckFunc m_CacheCheckFunc;
    std::unordered_map<std::string, std::vector<T_OB>> m_Pool;
    // Most recently used at the front.
    LinkedHashList<std::string> m_TypeUseStack;
};

}  // namespace Qor
