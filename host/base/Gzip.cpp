#include "host/base/Gzip.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace Host::Gzip {

namespace {

// Numbers the temporaries of this process's file compressions.
std::atomic<unsigned> g_temporaries{0};
constexpr int kGzipWindow = 15 + 16;  // zlib: 15-bit window, gzip wrapper
constexpr std::size_t kChunk = 1u << 30;

std::optional<Bytes> Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return std::nullopt;
}
}  // namespace

Bytes Compress(ByteView data, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::invalid_argument("gzip: bad compression level " + std::to_string(level));
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 64);
    zs.next_in = const_cast<Bytef*>(data.data());
    std::size_t inLeft = data.size();
    std::size_t produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0 && inLeft > 0) {
            zs.avail_in = static_cast<uInt>(inLeft > kChunk ? kChunk : inLeft);
            inLeft -= zs.avail_in;
        }
        if (produced == out.size()) out.resize(out.size() * 2);
        zs.next_out = out.data() + produced;
        const std::size_t room = out.size() - produced;
        zs.avail_out = static_cast<uInt>(room > kChunk ? kChunk : room);
        const uInt before = zs.avail_out;
        rc = deflate(&zs, inLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
        produced += before - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            deflateEnd(&zs);
            throw std::runtime_error("gzip: compression failed");
        }
    }
    deflateEnd(&zs);
    out.resize(produced);
    return out;
}

bool CompressFile(const std::string& input, const std::string& output, std::string* error, int level) {
    const auto fail = [error](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    File in(std::fopen(input.c_str(), "rb"), &std::fclose);
    if (!in) return fail("cannot read " + input + ": " + std::strerror(errno));
    // The temporary is made anew, exclusively and the owner's alone (what is compressed may be a
    // log): never a file or link that someone left under its name, which gets another name.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = output + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++g_temporaries);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot write " + temporary + ": " + std::strerror(errno));
    File out(::fdopen(fd, "wb"), &std::fclose);
    if (!out) {
        const int why = errno;
        ::close(fd);
        std::remove(temporary.c_str());
        return fail("cannot write " + temporary + ": " + std::strerror(why));
    }
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        out.reset();
        std::remove(temporary.c_str());
        return fail("gzip: bad compression level " + std::to_string(level));
    }
    std::string why;
    unsigned char inBuffer[65536];
    unsigned char outBuffer[65536];
    int flush = Z_NO_FLUSH;
    while (why.empty() && flush != Z_FINISH) {
        const std::size_t read = std::fread(inBuffer, 1, sizeof inBuffer, in.get());
        if (std::ferror(in.get())) {
            why = "cannot read " + input;
            break;
        }
        flush = std::feof(in.get()) ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = inBuffer;
        zs.avail_in = static_cast<uInt>(read);
        do {
            zs.next_out = outBuffer;
            zs.avail_out = sizeof outBuffer;
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                why = "gzip: compression failed";
                break;
            }
            const std::size_t produced = sizeof outBuffer - zs.avail_out;
            if (std::fwrite(outBuffer, 1, produced, out.get()) != produced) {
                why = "cannot write " + temporary + ": " + std::strerror(errno);
                break;
            }
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    if (why.empty() && (std::fflush(out.get()) != 0 || std::fclose(out.release()) != 0))
        why = "cannot write " + temporary + ": " + std::strerror(errno);
    if (why.empty() && std::rename(temporary.c_str(), output.c_str()) != 0)
        why = "cannot replace " + output + ": " + std::strerror(errno);
    if (!why.empty()) {
        out.reset();
        std::remove(temporary.c_str());
        return fail(why);
    }
    return true;
}

std::optional<Bytes> Decompress(ByteView data, std::size_t maxBytes, std::string* error) {
    if (data.size() > static_cast<std::size_t>(UINT32_MAX)) return Fail(error, "gzip: input too large");
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindow) != Z_OK) return Fail(error, "gzip: cannot initialise");
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    Bytes out;
    std::uint8_t buffer[16384];
    bool ended = false;
    for (;;) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = sizeof buffer - zs.avail_out;
        if (out.size() + got > maxBytes) {
            inflateEnd(&zs);
            return Fail(error, "gzip: decompressed data exceeds " + std::to_string(maxBytes) + " bytes");
        }
        out.insert(out.end(), buffer, buffer + got);
        if (rc == Z_STREAM_END) {
            ended = true;
            if (zs.avail_in == 0) break;
            inflateReset(&zs);  // another member follows
            ended = false;
            continue;
        }
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && got == 0) break;  // input exhausted mid-member
        inflateEnd(&zs);
        return Fail(error, std::string("gzip: ") + (zs.msg ? zs.msg : "corrupt data"));
    }
    inflateEnd(&zs);
    if (!ended) return Fail(error, "gzip: truncated data");
    return out;
}

}  // namespace Host::Gzip
