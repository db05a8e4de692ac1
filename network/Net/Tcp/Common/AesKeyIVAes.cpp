/*
 * Client side of the key exchange: reads the server's single answer, decrypts it with the key the
 * client sent, and reports either the connection key or a failure through a callback. AcceptLength
 * judges the length field first, then HandleBody gets the body.
 */
#include "network/Net/Tcp/Common/AesKeyIVAes.h"

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Tcp/Common/AesKeyIV.h"

namespace Net::Tcp::Common {

std::shared_ptr<AesKeyIVAes> AesKeyIVAes::Start(std::shared_ptr<Host::Socket> socket, Host::Bytes keyIV,
                                                KeyedCallback connected, ClosedCallback close) {
    auto reader = std::make_shared<AesKeyIVAes>(std::move(socket), std::move(keyIV), std::move(connected),
                                                std::move(close));
    // Begun only on the complete object, since reading leads back into AcceptLength and
    // HandleBody.
    reader->Begin();
    return reader;
}

AesKeyIVAes::AesKeyIVAes(std::shared_ptr<Host::Socket> socket, Host::Bytes keyIV, KeyedCallback connected,
                         ClosedCallback close)
    : KeyMessageReader(std::move(socket)), m_KeyIV(std::move(keyIV)), m_HandleConnected(std::move(connected)),
      m_HandleClose(std::move(close)) {}

bool AesKeyIVAes::AcceptLength(std::int64_t length) {
    // The server's answer is always one key: anything else is refused before a body is read.
    if (length == AesKeyIV::KeyIVLen) return true;
    Host::Log::Error(Host::Format("Aes Key IV len error {0}", length));
    return false;
}

void AesKeyIVAes::HandleBody(std::span<const std::uint8_t> body) {
    Net::Common::PooledStreamScope stream;
    // Key and initial counter are the same 16 bytes, matching the encryptor in
    // AesKeyIV::SendAesKeyIVAes.
    Crypto::AesDecryptor decryptor(m_KeyIV, m_KeyIV);
    decryptor.Decrypt(body, *stream, 0, static_cast<int>(body.size()));
    if (stream->Length() != static_cast<std::size_t>(AesKeyIV::KeyIVLen)) {
        Host::Log::Error(Host::Format("Aes Key IV len error {0}", static_cast<int>(stream->Length())));
        IOCPClose();
        return;
    }
    // Precedes the callback, in which TCPClient builds a connection on the same socket.
    TakeSocket();
    if (m_HandleConnected) m_HandleConnected(stream->ToArray());
}

void AesKeyIVAes::IOCPClose() {
    TakeSocket();
    // Emptying the callback before calling it means a repeated call reports the failure only once.
    if (auto close = std::exchange(m_HandleClose, nullptr)) close();
}

}  // namespace Net::Tcp::Common
