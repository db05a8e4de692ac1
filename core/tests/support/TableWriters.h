// Writers of the framework's table formats for tests, benchmarks and fuzz seeds: binary
// configuration tables and localization table files, and a text-asset stream over their bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/IO/BinaryData.h"
#include "common/Runtime/Settings/TextAssetExStream.h"

namespace Qor::Testing {

// A stream over a copy of `bytes`, as the resource facade hands one out.
inline std::unique_ptr<Misc::TextAssetExStream> StreamOver(const std::vector<std::uint8_t>& bytes) {
    auto copy = std::make_shared<std::vector<std::byte>>(bytes.size());
    std::transform(bytes.begin(), bytes.end(), copy->begin(), [](std::uint8_t b) { return std::byte{b}; });
    return std::make_unique<Misc::TextAssetExStream>(std::move(copy));
}

// The fields of a binary table: zig-zag varints whose last byte has bit 7 set.
class CfgBytes {
public:
    static void Varint(std::vector<std::uint8_t>& out, std::uint64_t u) {
        while (u >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(u & 0x7F));
            u >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(0x80 | u));
    }
    static void Int(std::vector<std::uint8_t>& out, std::int64_t v) {
        Varint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    static void Float(std::vector<std::uint8_t>& out, float v) {
        BinaryWriter w;
        w.Write(v);
        out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
    }
};

// A whole binary table: strings (index 2 on), rows by id with their field bytes.
class CfgFileWriter {
public:
    // The index of the string (stored once); none stores an absent entry.
    std::int32_t String(const std::optional<std::string>& text) {
        for (std::size_t i = 0; i < strings_.size(); ++i)
            if (strings_[i] == text) return static_cast<std::int32_t>(i + 2);
        strings_.push_back(text);
        return static_cast<std::int32_t>(strings_.size() + 1);
    }
    // The field bytes of a new row.
    std::vector<std::uint8_t>& Row(std::int32_t id) {
        rows_.emplace_back(id, std::vector<std::uint8_t>());
        return rows_.back().second;
    }
    // Rows sorted by id in the index; stored in the row area in reverse when `reverse`.
    std::vector<std::uint8_t> Bytes(bool reverse = false) const {
        std::vector<std::uint8_t> out;
        CfgBytes::Int(out, 3);
        CfgBytes::Int(out, static_cast<std::int64_t>(strings_.size() + 2));
        std::size_t longest = 0;
        for (const auto& s : strings_) longest = std::max(longest, s ? s->size() : 0);
        CfgBytes::Int(out, static_cast<std::int64_t>(longest));
        for (const auto& s : strings_) {
            CfgBytes::Int(out, s ? static_cast<std::int64_t>(s->size()) : -1);
            if (s) out.insert(out.end(), s->begin(), s->end());
        }
        auto rows = rows_;
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::int64_t> offsets(rows.size());
        std::int64_t at = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const std::size_t i = reverse ? rows.size() - 1 - k : k;
            offsets[i] = at;
            at += static_cast<std::int64_t>(rows[i].second.size());
        }
        CfgBytes::Int(out, static_cast<std::int64_t>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            CfgBytes::Int(out, rows[i].first);
            CfgBytes::Int(out, offsets[i]);
        }
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const auto& bytes = rows[reverse ? rows.size() - 1 - k : k].second;
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        return out;
    }

private:
    std::vector<std::optional<std::string>> strings_;
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> rows_;
};

// A localization table file: entries (hash, text, key) sorted by signed hash.
class LocalizationFileWriter {
public:
    // `hash` stands in for the key's own hash when given (collision fixtures).
    void Add(std::string key, std::string text, std::optional<std::int32_t> hash = std::nullopt) {
        entries_.push_back({hash, std::move(key), std::move(text)});
    }
    // `hashOf` is the table's key hash.
    template <typename HashOf>
    std::vector<std::uint8_t> Bytes(const HashOf& hashOf) const {
        std::vector<std::pair<std::int32_t, const Entry*>> sorted;
        for (const Entry& e : entries_) sorted.emplace_back(e.hash ? *e.hash : hashOf(e.key), &e);
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        BinaryWriter records;
        std::vector<std::int32_t> offsets;
        const auto base = static_cast<std::int32_t>(4 + 8 * sorted.size());
        for (const auto& [hash, e] : sorted) {
            offsets.push_back(base + static_cast<std::int32_t>(records.Bytes().size()));
            records.Write(std::string_view(e->text));
            records.Write(std::string_view(e->key));
        }
        BinaryWriter out;
        out.Write(static_cast<std::int32_t>(sorted.size()));
        for (const auto& [hash, e] : sorted) out.Write(hash);
        for (const std::int32_t offset : offsets) out.Write(offset);
        out.WriteBytes(records.Bytes());
        return out.Release();
    }

private:
    struct Entry {
        std::optional<std::int32_t> hash;
        std::string key;
        std::string text;
    };
    std::vector<Entry> entries_;
};

}  // namespace Qor::Testing
