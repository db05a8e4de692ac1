// Net::Tcp::Common::AesKeyIV: the keys of the TCP key exchange: a fresh 16-byte key, its check,
// and the two messages (the client's key under the server's RSA public key; the server's key
// under the client's key in counter mode), each a 4-byte length and its body. Any thread; the
// writes block the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "host/base/Bytes.h"
#include "host/net/Socket.h"

namespace Net::Tcp::Common {

class AesKeyIV {
public:
    static constexpr int KeyIVLen = 16;

    // From a cryptographically secure source.
    static Host::Bytes GenKeyIV();
    static bool Check(std::span<const std::uint8_t> bytes) { return bytes.size() == KeyIVLen; }
    // The key and the counter of a 32-byte key-and-counter block.
    static Host::Bytes ParseKey(std::span<const std::uint8_t> bytes);
    static Host::Bytes ParseIV(std::span<const std::uint8_t> bytes);

    // The client's message. Nothing is sent without a connected socket (logged); a key that does not
    // encrypt closes the socket and throws NetException "Rsa Encrypt error".
    static void SendAesKeyIVRsa(const std::shared_ptr<Host::Socket>& socket, std::string_view publicKey,
                                const Host::Bytes& key);
    // The server's answer: `key` encrypted with `wrapKey` as key and initial counter.
    static void SendAesKeyIVAes(const std::shared_ptr<Host::Socket>& socket, const Host::Bytes& wrapKey,
                                const Host::Bytes& key);
    // The length field and the body in one piece, so the peer's reader sees them in order.
    static void SendMessage(Host::Socket& socket, std::span<const std::uint8_t> body);
};

}  // namespace Net::Tcp::Common
