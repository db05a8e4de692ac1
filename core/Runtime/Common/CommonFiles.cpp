// Streams and files of Qor::Common.
#include "core/Runtime/Common/CommonFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

#include "common/Runtime/IO/StreamErrors.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "core/Runtime/Common/MemoryStream.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"
#include "host/storage/AtomicFile.h"

namespace Qor::Common {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// The checks run in a fixed order and finish before the first read, so a rejected call moves
// neither stream. The copy starts at the source's current position and ends when Read returns 0.
void CopyTo(Stream& source, Stream* destination, int bufferSize) {
    if (!destination) throw ArgumentNullException("destination");
    // A stream that can neither read nor write counts as closed. This must come before the
    // single-direction checks, or a closed stream would be reported as merely unreadable or
    // unwritable.
    if (!source.CanRead() && !source.CanWrite())
        throw ObjectDisposedException("", "CopyTo() : ObjectDisposed_StreamClosed");
    if (!destination->CanRead() && !destination->CanWrite())
        throw ObjectDisposedException("destination", "CopyTo() : ObjectDisposed_StreamClosed");
    if (!source.CanRead()) throw NotSupportedException("CopyTo() : NotSupported_UnreadableStream");
    if (!destination->CanWrite()) throw NotSupportedException("CopyTo() : NotSupported_UnwritableStream");
    if (bufferSize <= 0) throw ArgumentOutOfRangeException("bufferSize", "must be positive");
    std::vector<std::byte> buffer(static_cast<std::size_t>(bufferSize));
    while (const std::size_t n = source.Read(buffer)) destination->Write(std::span<const std::byte>(buffer.data(), n));
}

// The text is copied into the stream, so the caller's buffer may go away while the stream is still
// in use.
std::unique_ptr<Stream> String2Stream(std::string_view content) {
    return std::make_unique<MemoryStream>(std::string(content), MemoryStream::Options{.writable = false});
}

void Write(const std::string& path, std::string_view content) {
    // The mark lets ReadText take its first branch when it reads the file back.
    std::string data(kByteOrderMark);
    data += content;
    std::string error;
    if (!Host::WriteFileAtomically(path, data, &error)) throw std::runtime_error("Write " + path + ": " + error);
}

std::string ReadText(const std::string& path) {
    std::string error;
    std::optional<std::string> data = Host::ReadWholeFile(path, 256u << 20, &error);
    if (!data) throw std::runtime_error("ReadText " + path + ": " + error);
    std::string_view bytes(*data);
    // The mark settles the encoding, so the bytes after it are returned as they are; Sanitize is
    // applied just to files without a mark.
    if (Host::TextUtil::StartsWith(bytes, kByteOrderMark)) return std::string(bytes.substr(kByteOrderMark.size()));
    const bool littleEndian = Host::TextUtil::StartsWith(bytes, "\xFF\xFE");
    if (littleEndian || Host::TextUtil::StartsWith(bytes, "\xFE\xFF")) {
        std::u16string units;
        // Starts past the two-byte mark and drops an odd last byte. For FF FE 41 00, lo is 0x41
        // and hi is 0, giving the unit 0x0041; after FE FF the two indexes swap.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
            units.push_back(static_cast<char16_t>(hi << 8 | lo));
        }
        return Host::Utf8::FromUtf16(units);
    }
    return Host::Utf8::Sanitize(bytes);
}

std::vector<std::string> GetSubDirectoryNames(const std::string& path) {
    std::vector<std::string> names;
    // Immediate subdirectories by bare name, in whatever order the iterator yields; a path that
    // cannot be opened throws.
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    return names;
}

bool CompareFileDirectory(const std::string& pathA, const std::string& pathB) {
    namespace fs = std::filesystem;
    const bool hasA = fs::is_directory(pathA), hasB = fs::is_directory(pathB);
    // Two paths that are both not directories count as equal; if one alone is a directory, they
    // differ.
    if (!hasA && !hasB) return true;
    if (hasA != hasB) return false;
    struct File {
        std::string relative, name;
        std::uintmax_t size;
    };
    // Listed in path order: two directories with the same files need not list them alike.
    const auto list = [](const std::string& root) {
        std::vector<File> files;
        // Regular files are collected and nothing else, so an empty subdirectory does not affect
        // the result.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.push_back({fs::relative(entry.path(), root).generic_string(), entry.path().filename().string(),
                                 entry.file_size()});
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.relative < b.relative; });
        return files;
    };
    const std::vector<File> a = list(pathA), b = list(pathB);
    if (a.size() != b.size()) return false;
    // The relative path has done its work in the sort; what is compared pair by pair is the bare
    // name and the size.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].size != b[i].size) return false;
    return true;
}

}  // namespace Qor::Common
