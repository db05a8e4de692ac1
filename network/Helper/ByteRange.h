// Helper::CheckRange: the one check of an (offset, count) range that a caller passes into a byte
// array of the package. Any thread.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Helper {

// std::out_of_range naming `what` unless 0 <= offset, 0 <= count and offset + count <= size.
inline void CheckRange(std::size_t size, long long offset, long long count, std::string_view what) {
    if (offset < 0 || count < 0 || static_cast<unsigned long long>(offset) > size ||
        static_cast<unsigned long long>(count) > size - static_cast<std::size_t>(offset))
        throw std::out_of_range(std::string(what) + ": range (" + std::to_string(offset) + ", " +
                                std::to_string(count) + ") outside " + std::to_string(size) + " bytes");
}

}  // namespace Helper
