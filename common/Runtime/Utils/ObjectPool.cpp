/*
 * Keeps one stack per key in a map: Add pushes at the back and Get moves the back object out. A
 * stack that Get empties stays in the map, so the next Add for that key goes through the capacity
 * check.
 */
#include "common/Runtime/Utils/ObjectPool.h"

namespace Qor {

Host::Any ObjectPool::Get(const std::string& key) {
    if (key.empty()) return {};
    const auto found = m_PoolMap.find(key);
    if (found == m_PoolMap.end() || found->second.empty()) return {};
    Host::Any obj = std::move(found->second.back());
    found->second.pop_back();
    return obj;
}

bool ObjectPool::Add(const std::string& key, Host::Any obj) {
    if (!obj.has_value() || key.empty()) return false;
    const auto found = m_PoolMap.find(key);
    if (found == m_PoolMap.end()) {
        m_PoolMap[key].push_back(std::move(obj));
        return true;
    }
    // With capacity 2, sizes 0 to 2 pass and size 3 is refused. The signed cast keeps a negative
    // capacity from turning into a huge unsigned limit.
    if (static_cast<long long>(found->second.size()) > m_Capacity) return false;
    found->second.push_back(std::move(obj));
    return true;
}

void ObjectPool::Clear(const std::function<void(Host::Any&)>& dispose) {
    for (auto& [key, stack] : m_PoolMap) {
        while (!stack.empty()) {
            Host::Any obj = std::move(stack.back());
            stack.pop_back();
            if (dispose && obj.has_value()) dispose(obj);
        }
    }
    m_PoolMap.clear();
}

}  // namespace Qor
