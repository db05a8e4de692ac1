// Qor::Utility::CachePool<T_OB, T_CREATE_DATA>: reusable objects stacked under a name, at most
// m_ElementMaxCount a name and about m_TypeMaxCount names, the least recently used name dropped
// with its objects when a new one comes. One thread at a time; no lock.
#pragma once

#include <string>
#include <vector>

#include "common/Runtime/Utils/CachePoolBase.h"

namespace Qor::Utility {

template <typename T_OB, typename T_CREATE_DATA>
class CachePool final : public CachePoolBase<T_OB, T_CREATE_DATA> {
    using Base = CachePoolBase<T_OB, T_CREATE_DATA>;

public:
    using Base::Base;
    ~CachePool() { Dispose(); }

    // Caches ob under the name, or destroys it when the check refuses it or the name is full. The
    // name becomes the most recently used even when its stack is full.
    void Release(const std::string& typeName, T_OB ob) {
        if (this->Refused(ob)) return this->Destroy(ob);
        UpdateWeight(typeName);
        const auto found = this->m_Pool.find(typeName);
        if (found == this->m_Pool.end()) {
            if (this->TypesFull()) RemoveType(m_TypeUseStack.back());
            this->Register(typeName, std::move(ob));
        } else {
            this->Store(found->second, std::move(ob));
        }
    }

    // Destroys every cached object and forgets every name; the cache stays usable.
    void ClearAll() {
        m_TypeUseStack.clear();
        this->DropAllStacks();
    }
    void Dispose() { ClearAll(); }

private:
    // A take makes the name the most recently used.
    void Taken(const std::string& typeName, bool /*emptied*/) override { UpdateWeight(typeName); }

    void UpdateWeight(const std::string& typeName) {
        std::erase(m_TypeUseStack, typeName);
        m_TypeUseStack.insert(m_TypeUseStack.begin(), typeName);
    }

    // A name not yet holding a stack is left as it is, listed or not.
    void RemoveType(std::string typeName) {
        if (this->DropStack(typeName)) std::erase(m_TypeUseStack, typeName);
    }

    // Most recently used first.
    std::vector<std::string> m_TypeUseStack;
};

}  // namespace Qor::Utility
