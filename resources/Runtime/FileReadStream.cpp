/*
 * Wraps a C file handle as a read-only stream whose length is measured once in Open, by seeking to
 * the end and back, and so does not follow later changes to the file.
 */
#include "resources/Runtime/FileReadStream.h"

#include <stdexcept>
#include <system_error>

namespace Qor::ResourceManagement {

std::unique_ptr<FileReadStream> FileReadStream::Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::int64_t length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<FileReadStream>(new FileReadStream(file, length));
}

FileReadStream::~FileReadStream() { Close(); }

std::size_t FileReadStream::Read(std::span<std::byte> buffer) {
    if (!file_) throw std::logic_error("The file stream is closed");
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file_);
    // A short count alone just means the end of the file; ferror tells a real failure apart.
    if (n < buffer.size() && std::ferror(file_)) throw std::system_error(errno, std::generic_category(), "read");
    return n;
}

void FileReadStream::Write(std::span<const std::byte> /*bytes*/) { throw std::logic_error("The file stream is read-only"); }

void FileReadStream::Close() {
    if (file_) std::fclose(file_);
    // Makes a second Close, such as the destructor's, do nothing, and lets Read detect a closed
    // stream.
    file_ = nullptr;
}

}  // namespace Qor::ResourceManagement
