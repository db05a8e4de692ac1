// Qor::ResourceManagement::NameMap: a map from names to values that enumerates its entries in the
// order they were added (the manifest file, merges and scans follow that order), comparing names
// exactly or ignoring letter case (ordinal: the invariant upper case of each code point). Each name
// is stored once: the index holds entry positions and hashes the names where they lie, so lookups by
// string_view allocate nothing. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"

namespace Qor::ResourceManagement {

enum class NameComparison { Ordinal, OrdinalIgnoreCase };
HOST_ENUM_NAMES(NameComparison, Ordinal, OrdinalIgnoreCase);

namespace Detail {
inline bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}
inline std::size_t HashName(std::string_view name, NameComparison comparison) {
    if (comparison == NameComparison::Ordinal) return std::hash<std::string_view>{}(name);
    std::size_t h = 1469598103934665603ull;
    auto mix = [&h](char32_t cp) {
        h ^= static_cast<std::size_t>(cp);
        h *= 1099511628211ull;
    };
    if (IsAscii(name)) {
        for (unsigned char c : name) mix(c >= 'a' && c <= 'z' ? c - 32 : c);
    } else {
        for (std::size_t pos = 0; pos < name.size();) mix(Host::Text::ToUpperInvariant(Host::Utf8::Decode(name, pos)));
    }
    return h;
}
inline bool NamesEqual(std::string_view a, std::string_view b, NameComparison comparison) {
    if (comparison == NameComparison::Ordinal) return a == b;
    if (a.size() == b.size() && IsAscii(a) && IsAscii(b)) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
            if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
            if (x != y) return false;
        }
        return true;
    }
    return Host::Text::Equals(a, b, Host::Text::StringComparison::OrdinalIgnoreCase);
}
}  // namespace Detail

template <typename V>
class NameMap {
public:
    using Entry = std::pair<std::string, V>;

    explicit NameMap(NameComparison comparison = NameComparison::Ordinal)
        : comparison_(comparison), index_(0, Hasher{this}, Equal{this}) {}
    NameMap(const NameMap& other)
        : comparison_(other.comparison_), entries_(other.entries_), index_(0, Hasher{this}, Equal{this}) {
        Reindex();
    }
    NameMap(NameMap&& other) noexcept
        : comparison_(other.comparison_), entries_(std::move(other.entries_)), index_(0, Hasher{this}, Equal{this}) {
        Reindex();
        other.Clear();
    }
    NameMap& operator=(const NameMap& other) {
        if (this != &other) {
            comparison_ = other.comparison_;
            entries_ = other.entries_;
            Reindex();
        }
        return *this;
    }
    NameMap& operator=(NameMap&& other) noexcept {
        if (this != &other) {
            comparison_ = other.comparison_;
            entries_ = std::move(other.entries_);
            Reindex();
            other.Clear();
        }
        return *this;
    }

    NameComparison Comparison() const { return comparison_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // Values may be changed through these; names must not.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

    void Reserve(std::size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }

    const V* Find(std::string_view name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? nullptr : &entries_[*it].second;
    }
    V* Find(std::string_view name) {
        const auto it = index_.find(name);
        return it == index_.end() ? nullptr : &entries_[*it].second;
    }
    // The name as stored (its own letter case), or null.
    const std::string* FindName(std::string_view name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? nullptr : &entries_[*it].first;
    }
    bool Contains(std::string_view name) const { return index_.find(name) != index_.end(); }

    // Appends; a name already present (under this map's comparison) throws std::invalid_argument.
    V& Add(std::string name, V value) {
        if (Contains(name)) throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
        return Append(std::move(name), std::move(value));
    }
    // Replaces the value of a present name in place (the stored name stays), or appends.
    V& Set(std::string_view name, V value) {
        if (V* v = Find(name)) return *v = std::move(value);
        return Append(std::string(name), std::move(value));
    }
    bool Remove(std::string_view name) {
        const auto it = index_.find(name);
        if (it == index_.end()) return false;
        const std::size_t at = *it;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        Reindex();
        return true;
    }
    void Clear() {
        index_.clear();
        entries_.clear();
    }

private:
    struct Hasher {
        using is_transparent = void;
        const NameMap* map;
        std::size_t operator()(std::uint32_t i) const { return (*this)(std::string_view(map->entries_[i].first)); }
        std::size_t operator()(std::string_view name) const { return Detail::HashName(name, map->comparison_); }
    };
    struct Equal {
        using is_transparent = void;
        const NameMap* map;
        std::string_view Name(std::uint32_t i) const { return map->entries_[i].first; }
        std::string_view Name(std::string_view s) const { return s; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Detail::NamesEqual(Name(a), Name(b), map->comparison_);
        }
    };

    V& Append(std::string name, V value) {
        entries_.emplace_back(std::move(name), std::move(value));
        index_.insert(static_cast<std::uint32_t>(entries_.size() - 1));
        return entries_.back().second;
    }
    void Reindex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.insert(static_cast<std::uint32_t>(i));
    }

    NameComparison comparison_;
    std::vector<Entry> entries_;
    std::unordered_set<std::uint32_t, Hasher, Equal> index_;
};

}  // namespace Qor::ResourceManagement
