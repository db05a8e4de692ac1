/*
 * Draws each key from OpenSSL's RAND_bytes and throws when that fails, so no unfilled key is
 * returned.
 */
#include "network/Net/Udp/Common/AesKeyIV.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace Net::Udp::Common {

Host::Bytes AesKeyIV::GenKeyIV() {
    Host::Bytes key(KeyIVLen);
    if (RAND_bytes(key.data(), KeyIVLen) != 1) throw std::runtime_error("no secure random bytes");
    return key;
}

}  // namespace Net::Udp::Common
