// Helpers of the record tests: bytes written as hexadecimal, and a record of any type filled
// through its field table with a distinct value in every field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "integration/Script/Analytics/Records/AnalyticsRecords.h"

namespace Qor::Testing {

// "0a 01" -> the bytes; spaces are ignored.
inline std::string Hex(std::string_view text) {
    std::string out;
    int high = -1;
    for (const char c : text) {
        if (c == ' ') continue;
        const int v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

inline std::string ToHex(std::string_view bytes) {
    std::string out;
    char two[4];
    for (const char b : bytes) {
        std::snprintf(two, sizeof two, out.empty() ? "%02x" : " %02x", static_cast<unsigned char>(b));
        out += two;
    }
    return out;
}

inline std::string Encoded(const Proto::IMessage& record) {
    std::string bytes;
    Proto::Writer writer(bytes);
    record.Encode(writer);
    return bytes;
}

// Sets every field of `record` to a value that differs from its default and from every other
// field's: numbers from `seed` upwards (negative ones too), texts naming the field, two map
// entries added in reverse alphabetical order, three list samples.
template <typename T>
void FillEveryField(T& record, int seed = 1) {
    int n = seed;
    for (const RecordField<T>& f : T::Fields()) {
        ++n;
        switch (f.member.index()) {
            case 0: record.*std::get<0>(f.member) = (n % 2 ? -n : n * 1000); break;
            case 1:
                record.*std::get<1>(f.member) = (n % 2 ? -(std::int64_t{1} << 40) - n : (std::int64_t{1} << 40) + n);
                break;
            case 2: record.*std::get<2>(f.member) = static_cast<float>(n) + 0.25f; break;
            case 3: record.*std::get<3>(f.member) = std::string(f.name) + "-" + std::to_string(n); break;
            case 4:
                (record.*std::get<4>(f.member)).Add("z" + std::to_string(n), "last");
                (record.*std::get<4>(f.member)).Add("a", "");
                (record.*std::get<4>(f.member)).Add("", "no key");
                break;
            case 5: record.*std::get<5>(f.member) = {60, -1, n}; break;
        }
    }
}

}  // namespace Qor::Testing
