#include "host/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Host {

namespace {
std::atomic<unsigned> g_counter{0};

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool SyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}
}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++g_counter);

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        SetError(error, "cannot create " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot write " + tmp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SetError(error, "cannot flush " + tmp + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, "cannot read " + path + ": " + ec.message());
        return std::nullopt;
    }
    if (size > maxBytes) {
        SetError(error, path + " is larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        SetError(error, "short read of " + path);
        return std::nullopt;
    }
    return data;
}

}  // namespace Host
