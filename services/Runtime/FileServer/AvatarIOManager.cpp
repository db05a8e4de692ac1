/*
 * Turns avatar records into a fixed binary layout and back, and moves them to and from disk.
 * Encode builds the bytes that WriteAvatarToFile replaces the file with; ReadAvatarFromFile loads
 * a file into the shared stream and walks it with one Reader in the same field order. Helpers
 * report trouble by throwing, and the two public file methods catch that, log it and end without
 * passing it on. The stream, reader and scratch buffer are reused, so one read has to finish
 * before the next starts.
 */
#include "services/Runtime/FileServer/AvatarIOManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "host/loop/EngineLocal.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
struct Shared {
    explicit Shared(Host::EngineContext&) {}
    AvatarIOManager manager;
};
Host::EngineLocal<Shared> g_shared;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// The lowest byte goes first whatever the machine's own order: 200 becomes C8 00 00 00, and -1
// becomes FF FF FF FF. The unsigned copy keeps the sign bit out of the shifts.
void PutInt32(Host::Bytes& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutInt64(Host::Bytes& out, std::int64_t value) {
    const auto v = static_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A count of zero is stored as -1, so the format does not tell an empty block from a missing one.
// The length check keeps the cast to int32 from turning a huge count negative, which a reader
// would take for "none".
void PutBlock(Host::Bytes& out, const std::uint8_t* bytes, std::size_t count) {
    if (count == 0) {
        PutInt32(out, -1);
        return;
    }
    if (count > 0x7fffffffu) throw std::length_error("block of " + std::to_string(count) + " bytes is too long");
    PutInt32(out, static_cast<std::int32_t>(count));
    out.insert(out.end(), bytes, bytes + count);
}

// Closes the descriptor on every way out.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Uses errno, so it has to be called straight after the failed system call, before another call
// can overwrite it.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// Reads the whole file into `into` (its capacity kept) with one read call per chunk the system hands.
void ReadWhole(const std::string& path, Host::Bytes& into) {
    FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) throw std::runtime_error(SystemError("Could not open file", path));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw std::runtime_error(SystemError("Could not read file", path));
    // Opening a directory read-only succeeds, so it is turned away here, before its size is used.
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("Not a file '" + path + "'");
    // The size is checked before the resize, so an oversized file costs no allocation.
    if (info.st_size > AvatarIOManager::kMaxFileBytes) {
        throw std::runtime_error("File '" + path + "' of " + std::to_string(info.st_size) +
                                 " bytes is larger than an avatar file can be");
    }
    into.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < into.size()) {
        const auto got = ::read(file.fd, into.data() + done, into.size() - done);
        if (got < 0) {
            // A signal interrupted the call before any data arrived; the same range is asked for
            // again.
            if (errno == EINTR) continue;
            throw std::runtime_error(SystemError("Could not read file", path));
        }
        if (got == 0) break;  // the file shrank while read: what is there is all there is
        done += static_cast<std::size_t>(got);
    }
    // Cuts off the unfilled tail after a short read, so the decoder meets the end of the data
    // instead of zero bytes.
    into.resize(done);
}
}  // namespace

AvatarIOManager& AvatarIOManager::Instance() {
    if (Shared* shared = g_shared.Get()) return shared->manager;
    // Process-wide: the stand-in for calls made while no host runs; no run keeps what it holds.
    static AvatarIOManager detached;
    return detached;
}

const std::uint8_t* AvatarIOManager::Reader::Take(std::size_t count) {
    // Position never passes length, so the subtraction cannot wrap, whereas position + count
    // could. With length 10 and position 8, a count of 4 exceeds the 2 bytes left and throws,
    // leaving position as it was.
    if (count > length - position) throw std::out_of_range("Unable to read beyond the end of the stream.");
    const std::uint8_t* at = bytes->data() + position;
    position += count;
    return at;
}

std::int32_t AvatarIOManager::Reader::ReadInt32() {
    const std::uint8_t* b = Take(4);
    std::uint32_t v = 0;
    // Starts at the highest byte and shifts it up as lower ones join, undoing PutInt32: C8 00 00
    // 00 gives 200.
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
    return static_cast<std::int32_t>(v);
}

std::int64_t AvatarIOManager::Reader::ReadInt64() {
    const std::uint8_t* b = Take(8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return static_cast<std::int64_t>(v);
}

void AvatarIOManager::WriteString(Host::Bytes& out, const std::optional<std::string>& text) {
    if (!text) {
        PutInt32(out, -1);
        return;
    }
    PutBlock(out, reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
}

void AvatarIOManager::WriteBytes(Host::Bytes& out, const std::optional<Host::Bytes>& bytes) {
    if (!bytes) {
        PutInt32(out, -1);
        return;
    }
    PutBlock(out, bytes->data(), bytes->size());
}

Host::Bytes AvatarIOManager::Encode(const Avatar& avatar) {
    Host::Bytes out;
    // 32 is the size of everything but the block contents: code 4, four counts of 4, expiry 8 and
    // region 4. A record with no texts and no data encodes to exactly that.
    out.reserve(32 + (avatar.data ? avatar.data->size() : 0));
    // The file holds no field names or tags, so this order is the format. A change here needs the
    // same change in ReadAvatarFromFile, and files already on disk would then be misread.
    PutInt32(out, avatar.code);
    WriteString(out, avatar.url);
    WriteString(out, avatar.avatarId);
    WriteString(out, avatar.avatarFrameId);
    WriteBytes(out, avatar.data);
    PutInt64(out, avatar.CacheExpiryTimeSec);
    PutInt32(out, avatar.Region);
    return out;
}

void AvatarIOManager::WriteAvatarToFile(const Avatar* avatar, const std::string& filePath) {
    try {
        // Thrown so that a null record takes the same logged way out as a failed write.
        if (!avatar) throw std::invalid_argument("Value cannot be null. (Parameter 'avatar')");
        const Host::Bytes bytes = Encode(*avatar);
        std::string error;
        if (!Host::WriteFileAtomically(
                filePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error)) {
            throw std::runtime_error(error);
        }
    } catch (const std::exception& e) {
        Log(std::string("AvatarIOManager WriteAvatarToFile Exception: ") + e.what());
    }
}

std::string AvatarIOManager::ReadString() {
    const std::int32_t count = _reader->ReadInt32();
    // A missing text comes back as "", so a loaded record's url and ids always hold a value.
    // Writing such a record again stores -1 once more.
    if (count < 0) return {};
    const std::uint8_t* at = _reader->Take(static_cast<std::size_t>(count));
    return std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(count));
}

std::optional<Host::Bytes> AvatarIOManager::ReadBytes() {
    const std::int32_t count = _reader->ReadInt32();
    if (count < 0) return std::nullopt;
    const auto size = static_cast<std::size_t>(count);
    // Take checks the count against the bytes left before the buffer may grow, so a corrupt count
    // throws instead of causing a large allocation.
    const std::uint8_t* at = _reader->Take(size);
    if (_buffer.size() < size) _buffer = Host::Bytes(size);
    std::memcpy(_buffer.data(), at, size);
    // The result is a copy of its own; later reads overwrite the scratch buffer without touching
    // records already handed out.
    return Host::Bytes(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

std::shared_ptr<Avatar> AvatarIOManager::ReadAvatarFromFile(const std::string& filePath) {
    try {
        ReadWhole(filePath, _stream);
        if (!_reader) _reader = std::make_unique<Reader>();
        _reader->bytes = &_stream;
        // The reader outlives each call, so position and length are set afresh; otherwise this
        // read would begin where the last one stopped.
        _reader->position = 0;
        _reader->length = _stream.size();
        auto avatar = std::make_shared<Avatar>();
        avatar->code = _reader->ReadInt32();
        avatar->url = ReadString();
        avatar->avatarId = ReadString();
        avatar->avatarFrameId = ReadString();
        avatar->data = ReadBytes();
        avatar->CacheExpiryTimeSec = _reader->ReadInt64();
        avatar->Region = _reader->ReadInt32();
        return avatar;
    } catch (const std::exception& e) {
        // The half-filled record is dropped, so callers get a complete one or null.
        Log(std::string("AvatarIOManager ReadAvatarFromFile Exception: ") + e.what());
        return nullptr;
    }
}

}  // namespace Vyn
