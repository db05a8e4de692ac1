// Qor::ResourceManagement::FileReadStream: a read-only stream over a file opened once; closed when
// dropped. One thread at a time.
#pragma once

#include <cstdio>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "common/Runtime/IO/Stream.h"

namespace Qor::ResourceManagement {

class FileReadStream : public Stream {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<FileReadStream> Open(const std::string& path);
    ~FileReadStream() override;
    FileReadStream(const FileReadStream&) = delete;
    FileReadStream& operator=(const FileReadStream&) = delete;

    bool CanRead() const override { return file_ != nullptr; }
    bool CanWrite() const override { return false; }
    std::size_t Read(std::span<std::byte> buffer) override;
    // Always throws std::logic_error.
    void Write(std::span<const std::byte> bytes) override;
    std::int64_t Length() const { return length_; }
    void Close();

private:
    FileReadStream(std::FILE* file, std::int64_t length) : file_(file), length_(length) {}
    std::FILE* file_;
    std::int64_t length_;
};

}  // namespace Qor::ResourceManagement
