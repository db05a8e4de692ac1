// Crypto::Detail::ReadKeyElements: the one reader of the XML key form, shared by the key import
// and the key checks. Any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "host/base/Bytes.h"

namespace Crypto::Detail {

// Modulus, Exponent, P, Q, DP, DQ, InverseQ, D: the order the key form is written in.
inline constexpr std::size_t kKeyElementCount = 8;
inline constexpr std::array<std::string_view, kKeyElementCount> kKeyElementNames = {
    "Modulus", "Exponent", "P", "Q", "DP", "DQ", "InverseQ", "D"};

// The decoded value of each element present (the last one of a repeated name); none when the root
// element is not "RSAKeyValue". XmlException for text that is not well-formed XML, FormatException
// for a value of a key element that is not Base64. Neither message carries the text.
std::optional<std::array<std::optional<Host::Bytes>, kKeyElementCount>> ReadKeyElements(std::string_view xmlString);

}  // namespace Crypto::Detail
