// Qor::Utility::CachePoolBase<T_OB, T_CREATE_DATA>: the limits, callbacks and per-name stacks that
// both cache pools share; each pool adds its own order of names. One thread at a time; no lock.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qor::Utility {

template <typename T_OB, typename T_CREATE_DATA>
class CachePoolBase {
public:
    using CreateFunc = std::function<T_OB(const T_CREATE_DATA&)>;
    using DestroyFunc = std::function<void(T_OB&)>;
    using CacheCheckFunc = std::function<bool(const T_OB&)>;

    CachePoolBase(int typeMaxCount, int elementMaxCount)
        : m_TypeMaxCount(typeMaxCount), m_ElementMaxCount(elementMaxCount) {}
    CachePoolBase(CreateFunc createFunc, DestroyFunc destroyFunc, CacheCheckFunc cacheCheckFunc)
        : m_CreateFunc(std::move(createFunc)),
          m_DestroyFunc(std::move(destroyFunc)),
          m_CacheCheckFunc(std::move(cacheCheckFunc)) {}
    // Without a cache check every object may be cached.
    CachePoolBase(int typeMaxCount, int elementMaxCount, CreateFunc createFunc, DestroyFunc destroyFunc,
                  CacheCheckFunc cacheCheckFunc = nullptr)
        : m_TypeMaxCount(typeMaxCount),
          m_ElementMaxCount(elementMaxCount),
          m_CreateFunc(std::move(createFunc)),
          m_DestroyFunc(std::move(destroyFunc)),
          m_CacheCheckFunc(std::move(cacheCheckFunc)) {}
    CachePoolBase(const CachePoolBase&) = delete;
    CachePoolBase& operator=(const CachePoolBase&) = delete;

    // The object given back last under the name, else a created one, else the default value; the
    // caller owns what it gets. Only a take from the cache touches the order of names.
    T_OB Get(const std::string& typeName, const T_CREATE_DATA& info) {
        const auto found = m_Pool.find(typeName);
        if (found == m_Pool.end() || found->second.empty()) return m_CreateFunc ? m_CreateFunc(info) : T_OB{};
        T_OB ob = std::move(found->second.back());
        found->second.pop_back();
        Taken(typeName, found->second.empty());
        return ob;
    }

protected:
    using Stack = std::vector<T_OB>;
    ~CachePoolBase() = default;

    // Called by Get after it has taken an object from the name's stack.
    virtual void Taken(const std::string& typeName, bool emptied) = 0;

    bool Refused(const T_OB& ob) const { return m_CacheCheckFunc && !m_CacheCheckFunc(ob); }
    bool TypesFull() const { return static_cast<long long>(m_Pool.size()) >= m_TypeMaxCount; }
    // Pushes ob when the stack has room, else destroys it; true when stored.
    bool Store(Stack& stack, T_OB ob) {
        if (static_cast<long long>(stack.size()) < m_ElementMaxCount) {
            stack.push_back(std::move(ob));
            return true;
        }
        Destroy(ob);
        return false;
    }

    // A new stack for the name, sized to the per-name limit, holding ob.
    void Register(const std::string& typeName, T_OB ob) {
        Stack stack;
        stack.reserve(static_cast<std::size_t>(std::max(m_ElementMaxCount, 0)));
        stack.push_back(std::move(ob));
        m_Pool.emplace(typeName, std::move(stack));
    }
    // Destroys the name's objects and unregisters it; false when it was not registered.
    bool DropStack(const std::string& typeName) {
        const auto found = m_Pool.find(typeName);
        if (found == m_Pool.end()) return false;
        DestroyAll(found->second);
        m_Pool.erase(found);
        return true;
    }
    void DropAllStacks() {
        for (auto& [name, stack] : m_Pool) DestroyAll(stack);
        m_Pool.clear();
    }

    void Destroy(T_OB& ob) {
        if (m_DestroyFunc) m_DestroyFunc(ob);
    }

    int m_TypeMaxCount = 100;
    int m_ElementMaxCount = 1;
    CreateFunc m_CreateFunc;
    DestroyFunc m_DestroyFunc;
    CacheCheckFunc m_CacheCheckFunc;
    std::unordered_map<std::string, Stack> m_Pool;

private:
    // Newest first, as the stack would pop them.
    void DestroyAll(Stack& stack) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) Destroy(*it);
        stack.clear();
    }
};

}  // namespace Qor::Utility
