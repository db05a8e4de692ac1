// Qor::ResourceManagement::NameMap: a map from names to values that enumerates its entries in the
// order they were added (the manifest file, merges and scans follow that order), comparing names
// exactly or ignoring letter case (ordinal: the invariant upper case of each code point). Each name
// is stored once: the index holds entry positions (open addressing), so lookups by string_view
// allocate nothing and a map moves as its vectors do. One thread at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Eight bytes at a time: names are compared and hashed by the word, their ASCII letters upper-cased
// in place (a byte of 'a'..'z' loses its 0x20 bit). Only for words without a byte of 0x80 or more.
inline constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline std::uint64_t UpperAsciiWord(std::uint64_t w) {
    const std::uint64_t fromA = w + (0x80 - 'a') * kEachByte;      // high bit where the byte >= 'a'
    const std::uint64_t pastZ = w + (0x80 - 'z' - 1) * kEachByte;  // high bit where the byte > 'z'
    return w - (((fromA & ~pastZ) & kHighBits) >> 2);
}
// Up to eight bytes from `p` as one word, the missing ones zero.
inline std::uint64_t LoadWord(const char* p, std::size_t n) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n < 8 ? n : 8);
    return w;
}

inline std::uint64_t MixWord(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
inline constexpr std::uint64_t kHashSeed = 1469598103934665603ull;

// Ignoring case, the hash is that of the UTF-8 bytes of each code point's invariant upper case, taken
// a word at a time, so that names equal ignoring case hash alike whether or not they are ASCII. The
// slow form goes on from `pos`, where the first word holding a non-ASCII byte starts.
inline std::size_t HashNameSlow(std::string_view name, std::size_t pos, std::uint64_t h) {
    std::uint64_t pending = 0, length = pos;
    int filled = 0;
    auto add = [&](unsigned char c) {
        pending |= static_cast<std::uint64_t>(c) << (8 * filled);
        ++length;
        if (++filled == 8) {
            h = MixWord(h, pending);
            pending = 0;
            filled = 0;
        }
    };
    while (pos < name.size()) {
        const char32_t upper = Host::TextUtil::ToUpperInvariant(Host::Utf8::Decode(name, pos));
        for (char c : Host::Utf8::Encode(upper)) add(static_cast<unsigned char>(c));
    }
    if (filled != 0) h = MixWord(h, pending);
    return static_cast<std::size_t>(MixWord(h, length));
}

inline std::size_t HashName(std::string_view name, NameComparison comparison) {
    if (comparison == NameComparison::Ordinal) return std::hash<std::string_view>{}(name);
    std::uint64_t h = kHashSeed;
    for (std::size_t pos = 0; pos < name.size(); pos += 8) {
        const std::uint64_t w = LoadWord(name.data() + pos, name.size() - pos);
        if (w & kHighBits) return HashNameSlow(name, pos, h);
        h = MixWord(h, UpperAsciiWord(w));
    }
    return static_cast<std::size_t>(MixWord(h, name.size()));
}

inline bool NamesEqual(std::string_view a, std::string_view b, NameComparison comparison) {
    if (comparison == NameComparison::Ordinal) return a == b;
    if (a.size() == b.size()) {
        std::size_t pos = 0;
        for (; pos < a.size(); pos += 8) {
            const std::size_t n = a.size() - pos < 8 ? a.size() - pos : 8;
            const std::uint64_t x = LoadWord(a.data() + pos, n), y = LoadWord(b.data() + pos, n);
            if ((x | y) & kHighBits) break;
            if (UpperAsciiWord(x) != UpperAsciiWord(y)) return false;
        }
        if (pos >= a.size()) return true;
    } else if (IsAscii(a) && IsAscii(b)) {
        return false;
    }
    return Host::TextUtil::Equals(a, b, Host::TextUtil::StringComparison::OrdinalIgnoreCase);
}
}  // namespace Detail

template <typename V>
class NameMap {
public:
    using Entry = std::pair<std::string, V>;

    explicit NameMap(NameComparison comparison = NameComparison::Ordinal) : comparison_(comparison) {}

    NameComparison Comparison() const { return comparison_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }
    // Values may be changed through these; names must not.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

    // Room for `count` entries: names added up to it stay where they are.
    void Reserve(std::size_t count) {
        entries_.reserve(count);
        hashes_.reserve(count);
        if (SlotsFor(count) > slots_.size()) Rehash(SlotsFor(count));
    }

    const V* Find(std::string_view name) const {
        const std::int64_t at = Position(name, Detail::HashName(name, comparison_));
        return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].second;
    }
    V* Find(std::string_view name) { return const_cast<V*>(std::as_const(*this).Find(name)); }
    // The name as stored (its own letter case), or null.
    const std::string* FindName(std::string_view name) const {
        const std::int64_t at = Position(name, Detail::HashName(name, comparison_));
        return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].first;
    }
    bool Contains(std::string_view name) const { return FindName(name) != nullptr; }

    // Appends; a name already present (under this map's comparison) throws std::invalid_argument.
    V& Add(std::string name, V value) {
        const std::size_t hash = Detail::HashName(name, comparison_);
        if (Position(name, hash) >= 0)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
        return Append(std::move(name), std::move(value), hash);
    }
    // Replaces the value of a present name in place (the stored name stays), or appends.
    V& Set(std::string_view name, V value) {
        const std::size_t hash = Detail::HashName(name, comparison_);
        if (const std::int64_t at = Position(name, hash); at >= 0)
            return entries_[static_cast<std::size_t>(at)].second = std::move(value);
        return Append(std::string(name), std::move(value), hash);
    }
    bool Remove(std::string_view name) {
        const std::int64_t at = Position(name, Detail::HashName(name, comparison_));
        if (at < 0) return false;
        entries_.erase(entries_.begin() + at);
        hashes_.erase(hashes_.begin() + at);
        Rehash(slots_.size());
        return true;
    }
    void Clear() {
        entries_.clear();
        hashes_.clear();
        slots_.assign(slots_.size(), kEmpty);
    }
    // The name of the entry added last.
    const std::string& LastName() const { return entries_.back().first; }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    // Open addressing over entry positions, at most half full; each entry's hash is kept, so that
    // probing compares names only where hashes agree and growing hashes nothing again.
    static std::size_t SlotsFor(std::size_t count) {
        std::size_t n = 16;
        while (n < count * 2) n *= 2;
        return n;
    }
    std::int64_t Position(std::string_view name, std::size_t hash) const {
        if (slots_.empty()) return -1;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t at = slots_[i];
            if (at == kEmpty) return -1;
            if (hashes_[at] == hash && Detail::NamesEqual(entries_[at].first, name, comparison_)) return at;
        }
    }
    V& Append(std::string name, V value, std::size_t hash) {
        if (SlotsFor(entries_.size() + 1) > slots_.size()) Rehash(SlotsFor(entries_.size() + 1));
        entries_.emplace_back(std::move(name), std::move(value));
        hashes_.push_back(hash);
        Place(static_cast<std::uint32_t>(entries_.size() - 1));
        return entries_.back().second;
    }
    void Place(std::uint32_t at) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hashes_[at] & mask;
        while (slots_[i] != kEmpty) i = (i + 1) & mask;
        slots_[i] = at;
    }
    void Rehash(std::size_t slots) {
        slots_.assign(std::max<std::size_t>(slots, 16), kEmpty);
        for (std::size_t k = 0; k < entries_.size(); ++k) Place(static_cast<std::uint32_t>(k));
    }

    NameComparison comparison_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace Qor::ResourceManagement
