// Qor::Proto::Reader: reads protocol-buffer fields from bytes it borrows, within nested length
// limits, checking every varint, length and wire type; malformed input throws DecodeError. The
// analytics records read themselves through it. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Qor::Proto {

// Input that is not a well-formed encoding: it ends inside a field, a varint runs past ten bytes,
// a length reaches beyond its input, a wire type is unknown, groups nest too deep, or a record's
// own rule fails (a map key given twice).
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    // Groups skipped inside groups deeper than this fail.
    static constexpr int kRecursionLimit = 100;

    // `bytes` must outlive the reader.
    explicit Reader(std::string_view bytes) : data_(bytes), limit_(bytes.size()) {}

    // The next tag, or 0 at the end of the input or of the current length. A tag of field
    // number 0 throws.
    std::uint32_t ReadTag();
    std::uint64_t ReadVarint();
    // The low 32 bits of a varint, as the runtime reads an int32.
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadVarint())); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadVarint()); }
    float ReadFloat();
    // A length-prefixed run of bytes; the view points into the input.
    std::string_view ReadBytes();
    std::string ReadString() { return std::string(ReadBytes()); }

    // Reads a length and confines reading to it; the value returned goes back to PopLength once
    // the run has been read to its end.
    std::size_t PushLength();
    void PopLength(std::size_t previousLimit);
    // True at the end of the current length (or the input).
    bool AtLimit() const { return pos_ >= limit_; }

    // Skips the value of a field whose tag was just read (groups with what they hold).
    void SkipField(std::uint32_t tag);

private:
    std::uint64_t ReadVarintSlow();
    void SkipGroup(std::uint32_t startTag, int depth);
    void Need(std::size_t bytes) const;

    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t limit_;
};

}  // namespace Qor::Proto
