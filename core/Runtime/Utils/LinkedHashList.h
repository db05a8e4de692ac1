// Qor::LinkedHashList<ITEM, KEY>: an ordered list whose items are added at either end, popped,
// removed and moved to either end by a key of their own in constant time; LinkedHashList<ITEM>
// keys every item by itself. One thread at a time; no lock.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Utils/CollectionVersion.h"
#include "host/base/Format.h"

namespace Qor {

template <typename ITEM, typename KEY = void>
class LinkedHashList {
    struct Node {
        ITEM item;
        KEY key;
    };
    using NodeList = std::list<Node>;

public:
    // Walks the items front to back. Changing the list during the walk makes the next step or
    // read throw std::logic_error instead of touching a node that may be gone.
    class Enumerator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ITEM;
        using difference_type = std::ptrdiff_t;
        using pointer = const ITEM*;
        using reference = const ITEM&;

        Enumerator() = default;
        reference operator*() const {
            Check();
            return at_->item;
        }
        pointer operator->() const { return &**this; }
        Enumerator& operator++() {
            Check();
            ++at_;
            return *this;
        }
        Enumerator operator++(int) {
            Enumerator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Enumerator& other) const { return at_ == other.at_; }

    private:
        friend class LinkedHashList;
        Enumerator(const LinkedHashList* owner, typename NodeList::const_iterator at)
            : owner_(owner), at_(at), version_(owner->m_Version.Current()) {}
        void Check() const { owner_->m_Version.Check(version_); }
        const LinkedHashList* owner_ = nullptr;
        typename NodeList::const_iterator at_;
        CollectionVersion::Stamp version_ = 0;
    };

    LinkedHashList() = default;
    LinkedHashList(const LinkedHashList&) = delete;
    LinkedHashList& operator=(const LinkedHashList&) = delete;
    virtual ~LinkedHashList() = default;

    int Count() const { return static_cast<int>(m_StackList.size()); }

    // Scans the items front to back.
    bool ContainsItem(const ITEM& item) const {
        for (const Node& node : m_StackList)
            if (node.item == item) return true;
        return false;
    }
    bool ContainsKey(const KEY& key) const { return m_Key2NodeDict.contains(key); }
    // Every key, in no defined order.
    std::vector<KEY> GetKeys() const {
        std::vector<KEY> keys;
        keys.reserve(m_Key2NodeDict.size());
        for (const auto& [key, node] : m_Key2NodeDict) keys.push_back(key);
        return keys;
    }
    // The key's item; a missing key throws std::out_of_range.
    const ITEM& Get(const KEY& key) const {
        const auto found = m_Key2NodeDict.find(key);
        if (found == m_Key2NodeDict.end()) throw std::out_of_range("The given key was not present in the list.");
        return found->second->item;
    }

    // The front / back item, or the default value when empty.
    ITEM PeekFirst() const { return m_StackList.empty() ? ITEM{} : m_StackList.front().item; }
    ITEM PeekLast() const { return m_StackList.empty() ? ITEM{} : m_StackList.back().item; }

    // A key that is present throws std::invalid_argument and changes nothing.
    void AddFirst(ITEM item, KEY key) { Link(m_StackList.begin(), std::move(item), std::move(key)); }
    void AddLast(ITEM item, KEY key) { Link(m_StackList.end(), std::move(item), std::move(key)); }

    // Removes the front / back item and its key; the default value when empty.
    ITEM PopFirst() { return m_StackList.empty() ? ITEM{} : Pop(m_StackList.begin(), "PopFirst"); }
    ITEM PopLast() { return m_StackList.empty() ? ITEM{} : Pop(std::prev(m_StackList.end()), "PopLast"); }
    void RemoveFirst() { PopFirst(); }
    void RemoveLast() { PopLast(); }

    // Removes the key's item and returns it; the default value when the key is absent.
    ITEM Remove(const KEY& key) {
        const auto found = m_Key2NodeDict.find(key);
        if (found == m_Key2NodeDict.end()) return ITEM{};
        const auto node = found->second;
        m_Key2NodeDict.erase(found);
        ITEM item = std::move(node->item);
        m_StackList.erase(node);
        m_Version.Bump();
        return item;
    }

    // Moves the key's item to the front / back; false and no change when the key is absent.
    bool MoveToFirst(const KEY& key) { return Move(key, m_StackList.begin()); }
    bool MoveToLast(const KEY& key) { return Move(key, m_StackList.end()); }

    void Clear() {
        m_StackList.clear();
        m_Key2NodeDict.clear();
        m_Version.Bump();
    }

    Enumerator begin() const { return Enumerator(this, m_StackList.cbegin()); }
    Enumerator end() const { return Enumerator(this, m_StackList.cend()); }
    Enumerator GetEnumerator() const { return begin(); }

private:
    void Link(typename NodeList::iterator at, ITEM item, KEY key) {
        if (m_Key2NodeDict.contains(key))
            throw std::invalid_argument("An item with the same key has already been added.");
        const auto node = m_StackList.insert(at, Node{std::move(item), key});
        try {
            m_Key2NodeDict.emplace(std::move(key), node);
        } catch (...) {
            m_StackList.erase(node);
            throw;
        }
        m_Version.Bump();
    }

    ITEM Pop(typename NodeList::iterator node, const char* memberName) {
        if (const D* d = D::I()) {
            const auto found = m_Key2NodeDict.find(node->key);
            DExtensions::Assert(*d, found != m_Key2NodeDict.end() && found->second == node,
                                Host::Format("[LinkedHashList] {0} 异常，m_Key2NodeDict 中获取 {1} 失败.",
                                             std::string_view(memberName), KeyText(node->key)),
                                memberName);
        }
        m_Key2NodeDict.erase(node->key);
        ITEM item = std::move(node->item);
        m_StackList.erase(node);
        m_Version.Bump();
        return item;
    }

    bool Move(const KEY& key, typename NodeList::iterator to) {
        const auto found = m_Key2NodeDict.find(key);
        if (found == m_Key2NodeDict.end()) return false;
        m_StackList.splice(to, m_StackList, found->second);
        m_Version.Bump();
        return true;
    }

    static std::string KeyText(const KEY& key) {
        if constexpr (std::is_arithmetic_v<KEY> || std::is_convertible_v<const KEY&, std::string_view>) {
            return Host::Format("{0}", key);
        } else {
            return std::string("?");
        }
    }

    // Each node carries its key, so the node-to-key lookup is the node itself.
    NodeList m_StackList;
    std::unordered_map<KEY, typename NodeList::iterator> m_Key2NodeDict;
    CollectionVersion m_Version;
};

// The one-type form: every item is its own key; a key argument is ignored.
template <typename ITEM>
class LinkedHashList<ITEM, void> : public LinkedHashList<ITEM, ITEM> {
    using Base = LinkedHashList<ITEM, ITEM>;

public:
    void AddFirst(const ITEM& item) { Base::AddFirst(item, item); }
    void AddLast(const ITEM& item) { Base::AddLast(item, item); }
    void AddFirst(const ITEM& item, const ITEM& /*key*/) { Base::AddFirst(item, item); }
    void AddLast(const ITEM& item, const ITEM& /*key*/) { Base::AddLast(item, item); }
};

}  // namespace Qor
