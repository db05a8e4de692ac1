// Host::Bytes and Host::ByteView: a byte array (the C# byte[]) and a borrowed view of bytes that
// accepts byte arrays and texts alike, so the encoders and digests take either. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

using Bytes = std::vector<std::uint8_t>;

// Borrows; the viewed bytes must outlive the view.
class ByteView {
public:
    constexpr ByteView() = default;
    ByteView(const Bytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}
    ByteView(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
    ByteView(std::string_view text) : data_(reinterpret_cast<const std::uint8_t*>(text.data())), size_(text.size()) {}
    ByteView(const std::string& text) : ByteView(std::string_view(text)) {}
    ByteView(const char* text) : ByteView(std::string_view(text)) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view AsText() const { return {reinterpret_cast<const char*>(data_), size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline std::string ToText(ByteView bytes) {
    return std::string(bytes.AsText());
}

}  // namespace Host
