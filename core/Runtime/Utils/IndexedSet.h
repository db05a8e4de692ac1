// Qor::Utility::IndexedSet: unique items in a list with a map from each item to its position:
// constant-time adding at the end, membership and removal (which moves the last item into the
// freed slot, so the order changes). Enumeration fails once the set is changed under it. One
// thread at a time.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "core/Runtime/Utils/CollectionVersion.h"

namespace Qor::Utility {

template <typename T, typename Hash = std::hash<T>, typename Eq = std::equal_to<T>>
class IndexedSet {
public:
    // Walks the items in list order; throws std::logic_error once the set has changed since it began.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        Iterator() = default;
        const T& operator*() const {
            Check();
            return set_->m_List[index_];
        }
        Iterator& operator++() {
            Check();
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const {
            Check();
            return index_ == o.index_;
        }

    private:
        friend class IndexedSet;
        Iterator(const IndexedSet* set, std::size_t index)
            : set_(set), index_(index), version_(set->version_.Current()) {}
        void Check() const {
            if (set_) set_->version_.Check(version_);
        }
        const IndexedSet* set_ = nullptr;
        std::size_t index_ = 0;
        CollectionVersion::Stamp version_ = 0;
    };

    const T& operator[](int index) const { return m_List[Checked(index)]; }
    // Replaces the item at `index`; an item present at another position throws std::invalid_argument.
    void Set(int index, const T& item) {
        const std::size_t at = Checked(index);
        auto present = m_Dictionary.find(item);
        if (present != m_Dictionary.end() && present->second != index)
            throw std::invalid_argument("An item with the same key has already been added.");
        m_Dictionary.erase(m_List[at]);
        m_List[at] = item;
        m_Dictionary[item] = index;
        version_.Bump();
    }
    int IndexOf(const T& item) const {
        auto it = m_Dictionary.find(item);
        return it == m_Dictionary.end() ? -1 : it->second;
    }
    // Positions are not the caller's to choose here.
    [[noreturn]] void Insert(int /*index*/, const T& /*item*/) {
        throw std::logic_error(
            "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }
    void RemoveAt(int index) {
        const std::size_t at = Checked(index);
        m_Dictionary.erase(m_List[at]);
        if (at + 1 != m_List.size()) {
            m_List[at] = std::move(m_List.back());
            m_Dictionary[m_List[at]] = index;
        }
        m_List.pop_back();
        version_.Bump();
    }
    int Count() const { return static_cast<int>(m_List.size()); }
    bool IsReadOnly() const { return false; }
    // A present item throws std::invalid_argument and changes nothing.
    void Add(const T& item) {
        if (!m_Dictionary.emplace(item, Count()).second)
            throw std::invalid_argument("An item with the same key has already been added.");
        m_List.push_back(item);
        version_.Bump();
    }
    bool AddUnique(const T& item) {
        if (Contains(item)) return false;
        Add(item);
        return true;
    }
    void Clear() {
        m_List.clear();
        m_Dictionary.clear();
        version_.Bump();
    }
    bool Contains(const T& item) const { return m_Dictionary.count(item) != 0; }
    // Copies the items in list order into `array` from `arrayIndex` on; `array` must have room.
    void CopyTo(T* array, int arrayIndex) const { std::copy(m_List.begin(), m_List.end(), array + arrayIndex); }
    bool Remove(const T& item) {
        const int at = IndexOf(item);
        if (at < 0) return false;
        RemoveAt(at);
        return true;
    }
    // The same position is tested again after a removal: it now holds the item moved from the end.
    template <typename Pred>
    void RemoveAll(Pred match) {
        std::size_t i = 0;
        while (i < m_List.size()) {
            if (match(m_List[i]))
                Remove(m_List[i]);
            else
                ++i;
        }
    }
    template <typename Compare>
    void Sort(Compare comparison) {
        // Takes a less-than test or a signed three-way result.
        std::sort(m_List.begin(), m_List.end(), [&](const T& a, const T& b) {
            if constexpr (std::is_same_v<decltype(comparison(a, b)), bool>)
                return comparison(a, b);
            else
                return comparison(a, b) < 0;
        });
        for (std::size_t i = 0; i < m_List.size(); ++i) m_Dictionary[m_List[i]] = static_cast<int>(i);
        version_.Bump();
    }

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, m_List.size()); }

private:
    std::size_t Checked(int index) const {
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeException("index",
                                              "Index was out of range. Must be non-negative and less than the size "
                                              "of the collection.");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> m_List;
    std::unordered_map<T, int, Hash, Eq> m_Dictionary;
    CollectionVersion version_;
};

}  // namespace Qor::Utility
