// Qor::Utility::CachePool<T_OB, T_CREATE_DATA>: reusable objects stacked under a name, at most
// m_ElementMaxCount a name and about m_TypeMaxCount names, the least recently used name dropped
// with its objects when a new one comes. One thread at a time; no lock.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qor::Utility {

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

    // The object given back last under the name (the name becomes the most recently used), else a
    // created one, else the default value; the caller owns what it gets.
    T_OB Get(const std::string& typeName, const T_CREATE_DATA& info) {
        if (const auto found = m_Pool.find(typeName); found != m_Pool.end() && !found->second.empty()) {
            T_OB ob = std::move(found->second.back());
            found->second.pop_back();
            UpdateWeight(typeName);
            return ob;
        }
        if (m_CreateFunc) return m_CreateFunc(info);
        return T_OB{};
    }

    // Caches ob under the name, or destroys it when the check refuses it or the name is full. The
    // name becomes the most recently used even when its stack is full.
    void Release(const std::string& typeName, T_OB ob) {
        if (m_CacheCheckFunc && !m_CacheCheckFunc(ob)) return Destroy(ob);
        UpdateWeight(typeName);
        const auto found = m_Pool.find(typeName);
        if (found == m_Pool.end()) {
            if (static_cast<long long>(m_Pool.size()) >= m_TypeMaxCount) RemoveType(m_TypeUseStack.back());
            std::vector<T_OB> stack;
            stack.reserve(static_cast<std::size_t>(std::max(m_ElementMaxCount, 0)));
            stack.push_back(std::move(ob));
            m_Pool.emplace(typeName, std::move(stack));
            return;
        }
        if (static_cast<long long>(found->second.size()) < m_ElementMaxCount) {
            found->second.push_back(std::move(ob));
            return;
        }
        Destroy(ob);
    }

    // Destroys every cached object and forgets every name; the cache stays usable.
    void ClearAll() {
        m_TypeUseStack.clear();
        for (auto& [name, stack] : m_Pool) DestroyAll(stack);
        m_Pool.clear();
    }
    void Dispose() { ClearAll(); }

private:
    void UpdateWeight(const std::string& typeName) {
        std::erase(m_TypeUseStack, typeName);
        m_TypeUseStack.insert(m_TypeUseStack.begin(), typeName);
    }

    // A name not yet holding a stack is left as it is, listed or not.
    void RemoveType(std::string typeName) {
        const auto found = m_Pool.find(typeName);
        if (found == m_Pool.end()) return;
        DestroyAll(found->second);
        m_Pool.erase(found);
        std::erase(m_TypeUseStack, typeName);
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
    // Most recently used first.
    std::vector<std::string> m_TypeUseStack;
};

}  // namespace Qor::Utility
