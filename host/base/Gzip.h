// Gzip (RFC 1952) compression and bounded decompression through zlib. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/base/Bytes.h"

namespace Host::Gzip {

// One gzip member holding `data`; `level` is zlib's 0 (store) to 9 (smallest), -1 its default.
Bytes Compress(ByteView data, int level = -1);

// Streams the file at `input` into one gzip member at `output`, which is written whole under a
// temporary name and then renamed over it, so that it is never seen half written. False (with
// the reason in `error`) when either file cannot be used; `output` then stays as it was.
bool CompressFile(const std::string& input, const std::string& output, std::string* error = nullptr, int level = -1);

// The decompressed bytes of one or more concatenated members, or none (with the reason in
// `error`) for data that is not gzip, is truncated, fails its checksum, has bytes after the last
// member, or would decompress to more than `maxBytes`.
std::optional<Bytes> Decompress(ByteView data, std::size_t maxBytes, std::string* error = nullptr);

}  // namespace Host::Gzip
