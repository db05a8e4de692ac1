// Crypto::Aes: the AES algorithm as the counter-mode transform is configured with it: electronic
// codebook blocks without padding, 128-bit blocks. Plain value; any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Crypto {

enum class CipherMode { CBC, ECB };
HOST_ENUM_NAMES(CipherMode, CBC, ECB);
enum class PaddingMode { None, PKCS7 };
HOST_ENUM_NAMES(PaddingMode, None, PKCS7);

struct Aes {
    CipherMode Mode = CipherMode::ECB;
    PaddingMode Padding = PaddingMode::None;
    // In bits.
    int BlockSize = 128;
};

}  // namespace Crypto
