// Qor::MemoryStream: a stream over bytes it owns, read from the front and written at the end;
// Close leaves it neither readable nor writable. One thread at a time.
#pragma once

#include <string>
#include <string_view>

#include "common/Runtime/IO/Stream.h"

namespace Qor {

class MemoryStream : public Stream {
public:
    struct Options {
        bool readable = true;
        bool writable = true;
    };
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    MemoryStream(std::string bytes, Options options) : bytes_(std::move(bytes)), options_(options) {}

    bool CanRead() const override { return open_ && options_.readable; }
    bool CanWrite() const override { return open_ && options_.writable; }
    std::size_t Read(std::span<std::byte> buffer) override;
    void Write(std::span<const std::byte> bytes) override;
    void Close() { open_ = false; }

    // Everything written or given, read or not.
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
    Options options_;
    bool open_ = true;
};

}  // namespace Qor
