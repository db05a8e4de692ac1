// Base64 with the standard alphabet and "=" padding, and lower-case hexadecimal. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/base/Bytes.h"

namespace Host::Base64 {

std::string Encode(ByteView bytes);

// Strict: none for a character outside the alphabet, a length that is not a multiple of four, or
// padding anywhere but at the end. ASCII white space (line breaks of wrapped text) is skipped, and
// the unused low bits of the last character are ignored, as other decoders of this data do.
std::optional<Bytes> Decode(std::string_view text);

}  // namespace Host::Base64

namespace Host::Hex {

// Two lower-case digits per byte.
std::string Encode(ByteView bytes);

}  // namespace Host::Hex
