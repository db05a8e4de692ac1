// Message digests (MD5, SHA-1, SHA-256), HMAC-SHA256 and the CRC-32 checksum, as raw bytes or as
// lower-case hexadecimal text. Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "host/base/Bytes.h"

namespace Host::Digest {

Bytes Md5(ByteView data);
Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);

std::string Md5Hex(ByteView data);
std::string Sha1Hex(ByteView data);
std::string Sha256Hex(ByteView data);
std::string HmacSha256Hex(ByteView key, ByteView data);

// The zlib/PNG/gzip CRC-32 (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(ByteView data);

}  // namespace Host::Digest
