/*
 * Makes the random keys of the TCP key exchange and writes its two messages, the client's under
 * RSA and the server's under AES. Both go through SendMessage, which puts the length in front of
 * the body. The AES message must mirror AesKeyIVAes::HandleBody, which decrypts it.
 */
#include "network/Net/Tcp/Common/AesKeyIV.h"

#include <openssl/rand.h>

#include <optional>
#include <stdexcept>

#include "host/base/Log.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Crypto/Rsa.h"
#include "network/Helper/NetHelper.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Tcp/Common/IOCPConn.h"

namespace Net::Tcp::Common {

Host::Bytes AesKeyIV::GenKeyIV() {
    Host::Bytes key(KeyIVLen);
    // RAND_bytes returns 1 only on success; otherwise the buffer must not be used as a key.
    if (RAND_bytes(key.data(), KeyIVLen) != 1) throw std::runtime_error("no secure random bytes");
    return key;
}

// Takes bytes 0 to 15, and ParseIV bytes 16 to 31. Neither checks the size, so the caller must
// pass at least 32 bytes.
Host::Bytes AesKeyIV::ParseKey(std::span<const std::uint8_t> bytes) {
    return Host::Bytes(bytes.begin(), bytes.begin() + KeyIVLen);
}

Host::Bytes AesKeyIV::ParseIV(std::span<const std::uint8_t> bytes) {
    return Host::Bytes(bytes.begin() + KeyIVLen, bytes.begin() + 2 * KeyIVLen);
}

void AesKeyIV::SendMessage(Host::Socket& socket, std::span<const std::uint8_t> body) {
    const auto length = Helper::NetHelper::ToBytes(static_cast<std::int32_t>(body.size()));
    // A 16-byte body leaves as 20 bytes in a single write.
    Host::Bytes message(length.begin(), length.end());
    message.insert(message.end(), body.begin(), body.end());
    socket.SendAll(message);
}

void AesKeyIV::SendAesKeyIVRsa(const std::shared_ptr<Host::Socket>& socket, std::string_view publicKey,
                               const Host::Bytes& key) {
    if (!socket) {
        Host::Log::Error("Null socket");
        return;
    }
    if (!socket->Connected()) {
        Host::Log::Error("Socket is not connected");
        return;
    }
    std::optional<Host::Bytes> wrapped;
    if (!Crypto::Rsa::Encrypt(publicKey, key, wrapped) || !wrapped) {
        IOCPConn::Close(socket);
        throw Net::Common::NetException("Rsa Encrypt error");
    }
    SendMessage(*socket, *wrapped);
}

void AesKeyIV::SendAesKeyIVAes(const std::shared_ptr<Host::Socket>& socket, const Host::Bytes& wrapKey,
                               const Host::Bytes& key) {
    // Returns without a log entry or exception, so the caller does not learn that nothing was
    // sent.
    if (!socket || !socket->Connected()) return;
    Net::Common::PooledStreamScope stream;
    Crypto::AesEncryptor encryptor(wrapKey, wrapKey);
    encryptor.Encrypt(key, 0, static_cast<int>(key.size()), *stream);
    SendMessage(*socket, stream->Data());
}

}  // namespace Net::Tcp::Common
