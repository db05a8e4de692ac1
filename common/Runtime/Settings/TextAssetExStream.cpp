/*
 * Serves reads from a fixed memory block by moving a position between calls. Reads, seeks and
 * queries first check that the stream is open, and disposal closes it for good. Disposal and
 * release of a shared array are separate steps: Dispose ends access, while only Close drops the
 * array.
 */
#include "common/Runtime/Settings/TextAssetExStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "common/Runtime/IO/StreamErrors.h"

namespace Qor::Misc {

namespace {
constexpr const char* kClosed = "Cannot access a closed Stream.";
constexpr const char* kReadOnly = "Stream does not support writing.";
}  // namespace

TextAssetExStream::TextAssetExStream(const std::byte* data, std::int64_t size)
    : m_Data(data), m_Size(size < 0 ? 0 : size) {}

// The data pointer and size are declared before the handle, so they are initialised from the
// buffer before it is moved away. They tolerate null because the check comes only in the body.
TextAssetExStream::TextAssetExStream(ManagedBuffer bytes)
    : m_Data(bytes ? bytes->data() : nullptr),
      m_Size(bytes ? static_cast<std::int64_t>(bytes->size()) : 0),
      m_ManagedMemoryHandle(std::move(bytes)) {
    if (!m_ManagedMemoryHandle) throw ArgumentNullException("buffer");
    // An empty array still counts as held: the pin is marked by the handle, not by the data.
    static const std::byte kEmpty{};
    m_ManagedMemoryPtr = m_Data ? m_Data : &kEmpty;
}

TextAssetExStream::~TextAssetExStream() {
    TextAssetExStream::Dispose(false);
}

void TextAssetExStream::EnsureOpen() const {
    if (!m_Open) throw ObjectDisposedException("", kClosed);
}

std::size_t TextAssetExStream::Read(std::span<std::byte> buffer) {
    EnsureOpen();
    if (m_Position >= m_Size) return 0;
    // With size 10, position 8 and a 4-byte buffer, 2 bytes are copied and the position becomes
    // 10; the next read returns 0.
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(m_Size - m_Position, buffer.size()));
    if (count > 0) std::memcpy(buffer.data(), m_Data + m_Position, count);
    m_Position += static_cast<std::int64_t>(count);
    return count;
}

void TextAssetExStream::Write(std::span<const std::byte>) {
    EnsureOpen();
    throw NotSupportedException(kReadOnly);
}

void TextAssetExStream::SetLength(std::int64_t) {
    EnsureOpen();
    throw NotSupportedException(kReadOnly);
}

std::int64_t TextAssetExStream::Length() const {
    EnsureOpen();
    return m_Size;
}

std::int64_t TextAssetExStream::Position() const {
    EnsureOpen();
    return m_Position;
}

void TextAssetExStream::SetPosition(std::int64_t position) {
    EnsureOpen();
    if (position < 0)
        throw std::out_of_range("An attempt was made to move the position before the beginning of the stream.");
    m_Position = position;
}

std::int64_t TextAssetExStream::Seek(std::int64_t offset, SeekOrigin origin) {
    EnsureOpen();
    const std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? m_Position : m_Size;
    // Seek(-4, End) on 10 bytes lands at 6. A negative target throws in SetPosition and leaves the
    // position unchanged.
    SetPosition(base + offset);
    return m_Position;
}

void TextAssetExStream::Detach() {
    if (UseManagedBuffer()) Dispose(true);
}

void TextAssetExStream::Dispose(bool disposing) {
    m_Open = false;
    if (m_Disposed) return;
    // Set before the callback, so a callback that disposes again returns early. A first disposal
    // without the flag also uses up the callback.
    m_Disposed = true;
    if (disposing && OnDispoing) OnDispoing();
}

void TextAssetExStream::Close() {
    Dispose(true);
    // Runs after Dispose, so the callback still finds the array held. Clearing the pointer makes a
    // second Close skip this step.
    if (m_ManagedMemoryPtr) {
        m_ManagedMemoryHandle.reset();
        m_ManagedMemoryPtr = nullptr;
    }
}

}  // namespace Qor::Misc
