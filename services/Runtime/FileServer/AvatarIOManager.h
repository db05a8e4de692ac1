// Vyn::AvatarIOManager: the single reader and writer of the avatar cache files, one file per
// character: code, url, avatar id, frame id, data, expiry and region, little-endian, texts and
// data as an int32 count (-1 for none) and their bytes. One stream and scratch buffer serve every
// read of the run, so it is used from one thread at a time (the file server's main thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/base/Bytes.h"
#include "services/Runtime/FileServer/Avatar.h"

namespace Vyn {

class AvatarIOManager {
public:
    // The scratch buffer's first size; a larger data block replaces it.
    static constexpr std::size_t kBufferBytes = 51200;
    // A cache file larger than this is refused unread: no download the transport accepts (its body
    // cap) makes one this large.
    static constexpr std::int64_t kMaxFileBytes = 48ll << 20;

    // The running host's manager, made on first use; without a host one of its own.
    static AvatarIOManager& Instance();

    // Writes the record's file through a temporary file renamed into place, so a failure leaves
    // the earlier file whole; failures (a null record, an unwritable path) are only logged.
    void WriteAvatarToFile(const Avatar* avatar, const std::string& filePath);
    // The record in the file, or null (logged) when it is missing, too large, short or malformed.
    std::shared_ptr<Avatar> ReadAvatarFromFile(const std::string& filePath);

    // The blocks of the format: text (null and "" as -1) and bytes (null and empty as -1).
    static void WriteString(Host::Bytes& out, const std::optional<std::string>& text);
    static void WriteBytes(Host::Bytes& out, const std::optional<Host::Bytes>& bytes);
    // The whole file's bytes, as written.
    static Host::Bytes Encode(const Avatar& avatar);

    std::size_t BufferSize() const { return _buffer.size(); }

private:
    // A little-endian reader over the stream's bytes; throws at a read past the end.
    struct Reader {
        const Host::Bytes* bytes = nullptr;
        std::size_t position = 0;
        std::size_t length = 0;

        const std::uint8_t* Take(std::size_t count);
        std::int32_t ReadInt32();
        std::int64_t ReadInt64();
    };

    std::string ReadString();
    std::optional<Host::Bytes> ReadBytes();

    // The bytes of the file being read: its capacity grows to the largest file met and is kept.
    Host::Bytes _stream;
    std::unique_ptr<Reader> _reader;
    Host::Bytes _buffer = Host::Bytes(kBufferBytes);
};

}  // namespace Vyn
