// The ARQ protocol's segments as its public description lays them out, for tests that write and
// read the wire by hand: a 24-byte little-endian header (conv u32, cmd u8, frg u8, wnd u16, ts u32,
// sn u32, una u32, len u32) and len bytes of data, several segments to a datagram.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Bytes.h"

namespace NetTest {

struct WireSegment {
    std::uint32_t conv = 0;
    std::uint8_t cmd = 0;
    std::uint8_t frg = 0;
    std::uint16_t wnd = 0;
    std::uint32_t ts = 0;
    std::uint32_t sn = 0;
    std::uint32_t una = 0;
    Host::Bytes data;
    std::uint32_t len = 0;  // as read; written as data's size
};

// Appends the segment's bytes to `out`.
inline void Put(Host::Bytes& out, const WireSegment& s) {
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(s.conv);
    out.push_back(s.cmd);
    out.push_back(s.frg);
    out.push_back(static_cast<std::uint8_t>(s.wnd));
    out.push_back(static_cast<std::uint8_t>(s.wnd >> 8));
    u32(s.ts);
    u32(s.sn);
    u32(s.una);
    u32(static_cast<std::uint32_t>(s.data.size()));
    out.insert(out.end(), s.data.begin(), s.data.end());
}

inline Host::Bytes Datagram(const std::vector<WireSegment>& segments) {
    Host::Bytes out;
    for (const WireSegment& s : segments) Put(out, s);
    return out;
}

// The segments of a datagram, up to the first that does not fit.
inline std::vector<WireSegment> Segments(const Host::Bytes& d) {
    std::vector<WireSegment> out;
    for (std::size_t at = 0; at + 24 <= d.size();) {
        const auto u32 = [&](std::size_t o) {
            return static_cast<std::uint32_t>(d[at + o] | d[at + o + 1] << 8 | d[at + o + 2] << 16 |
                                              static_cast<std::uint32_t>(d[at + o + 3]) << 24);
        };
        WireSegment s;
        s.conv = u32(0);
        s.cmd = d[at + 4];
        s.frg = d[at + 5];
        s.wnd = static_cast<std::uint16_t>(d[at + 6] | d[at + 7] << 8);
        s.ts = u32(8);
        s.sn = u32(12);
        s.una = u32(16);
        s.len = u32(20);
        if (s.len > d.size() - at - 24) break;
        s.data.assign(d.begin() + static_cast<std::ptrdiff_t>(at + 24),
                      d.begin() + static_cast<std::ptrdiff_t>(at + 24 + s.len));
        out.push_back(s);
        at += 24 + s.len;
    }
    return out;
}

}  // namespace NetTest
