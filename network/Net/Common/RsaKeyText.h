// Net::Common::RsaKeyText: whether a key text given to a client or a server can serve it. Any
// thread.
#pragma once

#include <string_view>

namespace Net::Common {

// A public key in the XML key form; false for an empty text and for one that does not read.
bool IsPublicKeyText(std::string_view key);
// A key pair (all eight elements); false as above.
bool IsKeyPairText(std::string_view key);

}  // namespace Net::Common
