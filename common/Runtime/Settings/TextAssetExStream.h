// Qor::Misc::TextAssetExStream: a read-only, seekable stream over a fixed block of memory that it
// does not copy: a text asset's own bytes, or a shared byte array it holds until Close. The owner
// of the block learns of the first disposal through OnDispoing. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "common/Runtime/IO/Stream.h"
#include "host/base/EnumNames.h"

namespace Qor::Misc {

enum class SeekOrigin { Begin, Current, End };
HOST_ENUM_NAMES(SeekOrigin, Begin, Current, End);

class TextAssetExStream : public Stream {
public:
    using ManagedBuffer = std::shared_ptr<const std::vector<std::byte>>;

    // Over `size` bytes at `data`, which must stay valid until the stream is disposed.
    TextAssetExStream(const std::byte* data, std::int64_t size);
    // Over the whole of `bytes`, held from here until Close.
    explicit TextAssetExStream(ManagedBuffer bytes);
    // A stream dropped without Close is disposed without its callback (as a finalised one is).
    ~TextAssetExStream() override;
    TextAssetExStream(const TextAssetExStream&) = delete;
    TextAssetExStream& operator=(const TextAssetExStream&) = delete;

    bool CanRead() const override { return m_Open; }
    bool CanWrite() const override { return false; }
    bool CanSeek() const { return m_Open; }
    // Throws ObjectDisposedException once disposed.
    std::size_t Read(std::span<std::byte> buffer) override;
    // Always throws: NotSupportedException, or ObjectDisposedException once disposed.
    void Write(std::span<const std::byte> bytes) override;
    void SetLength(std::int64_t length);

    std::int64_t Length() const;
    std::int64_t Capacity() const { return Length(); }
    std::int64_t Position() const;
    // A position past the end is allowed (reads give 0); before the start throws std::out_of_range.
    void SetPosition(std::int64_t position);
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);

    // True while the stream holds its shared byte array.
    bool UseManagedBuffer() const { return m_ManagedMemoryPtr != nullptr; }
    // Disposes a stream over a shared array (the array stays held until Close); otherwise nothing.
    void Detach();
    // Disposes the stream; the first disposal with `disposing` set runs OnDispoing.
    virtual void Dispose(bool disposing);
    // Disposes the stream and lets go of its shared array.
    virtual void Close();

    // Run once, on the first disposal with the disposing flag set.
    std::function<void()> OnDispoing;

private:
    void EnsureOpen() const;

    const std::byte* m_Data;
    std::int64_t m_Size;
    std::int64_t m_Position = 0;
    bool m_Open = true;
    bool m_Disposed = false;
    ManagedBuffer m_ManagedMemoryHandle;
    const std::byte* m_ManagedMemoryPtr = nullptr;
};

}  // namespace Qor::Misc
