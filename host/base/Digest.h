// Message digests (MD5, SHA-1, SHA-256), HMAC-SHA256 and the CRC-32 checksum, as raw bytes or as
// lower-case hexadecimal text. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"

namespace Host::Digest {

Bytes Md5(ByteView data);
Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);

std::string Md5Hex(ByteView data);
std::string Sha1Hex(ByteView data);
std::string Sha256Hex(ByteView data);
std::string HmacSha256Hex(ByteView key, ByteView data);

// A digest fed in chunks (a file read piece by piece). One thread at a time.
class Hasher {
public:
    enum class Algorithm { Md5, Sha1, Sha256 };
    explicit Hasher(Algorithm algorithm);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void Update(ByteView data);
    // The digest of everything fed since construction; the hasher starts again afterwards.
    Bytes Final();

private:
    struct State;
    std::unique_ptr<State> state_;
};
HOST_ENUM_NAMES(Hasher::Algorithm, Md5, Sha1, Sha256);

// The zlib/PNG/gzip CRC-32 (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(ByteView data);

}  // namespace Host::Digest
