/*
 * Runs the server's half of the exchange on the reader's receive thread: length check, decryption,
 * key check, reply, hand-over. The connection is not built here: the handler gets a factory that
 * builds it with the server key just sent. Refusals up to the key check go through IOCPClose;
 * after that the socket has left the reader, so HandleBody closes it itself where needed.
 */
#include "network/Net/Tcp/Common/AesKeyIVRsa.h"

#include <optional>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Tcp/Common/AesKeyIV.h"
#include "network/Net/Tcp/Common/IOCPConn.h"
#include "network/Net/Tcp/Common/TCPConnection.h"

namespace Net::Tcp::Common {

std::shared_ptr<AesKeyIVRsa> AesKeyIVRsa::Start(std::shared_ptr<Host::Socket> socket,
                                                Net::Common::IHandlerServer* handler, Net::Common::IServer* server,
                                                std::string rsaKey, std::uint8_t cccFlag, int maxLength,
                                                DoneCallback done) {
    auto reader = std::make_shared<AesKeyIVRsa>(std::move(socket), handler, server, std::move(rsaKey), cccFlag,
                                                maxLength, std::move(done));
    // Begin calls shared_from_this, so it has to wait until a shared_ptr owns the reader and
    // cannot move into the constructor.
    reader->Begin();
    return reader;
}

AesKeyIVRsa::AesKeyIVRsa(std::shared_ptr<Host::Socket> socket, Net::Common::IHandlerServer* handler,
                         Net::Common::IServer* server, std::string rsaKey, std::uint8_t cccFlag, int maxLength,
                         DoneCallback done)
    : KeyMessageReader(std::move(socket)), m_Handler(handler), m_Server(server), m_RsaKey(std::move(rsaKey)),
      m_CCCFlag(cccFlag), m_MaxLength(maxLength), m_Done(std::move(done)) {}

bool AesKeyIVRsa::AcceptLength(std::int64_t length) {
    if (length < 0) {
        Host::Log::Error(Host::Format("Invalid data length: {0}", length));
        return false;
    }
    // No wrapped key is longer than the modulus: a larger announcement is not a key message.
    if (length == 0 || length > m_MaxLength) {
        Host::Log::Error(Host::Format("Aes Key IV len error {0}", length));
        return false;
    }
    return true;
}

void AesKeyIVRsa::HandleBody(std::span<const std::uint8_t> body) {
    std::optional<Host::Bytes> clientKey;
    if (!Crypto::Rsa::Decrypt(m_RsaKey, body, clientKey) || !clientKey) {
        Host::Log::Error("Rsa Decrypt Error ");
        IOCPClose();
        return;
    }
    if (!AesKeyIV::Check(*clientKey)) {
        Host::Log::Error(Host::Format("Aes Key IV len error {0}", static_cast<int>(clientKey->size())));
        IOCPClose();
        return;
    }
    // From here the reader holds no socket, so a later IOCPClose or Abort finds none and cannot
    // close one the connection already uses.
    auto socket = TakeSocket();
    const Host::Bytes serverKey = AesKeyIV::GenKeyIV();
    try {
        AesKeyIV::SendAesKeyIVAes(socket, *clientKey, serverKey);
    } catch (const Host::SocketException& e) {
        Host::Log::Error(e.what());
        IOCPConn::Close(socket);
        Done();
        return;
    }
    // The exchange is reported as ended before the hand-over, so the callback runs before any
    // connection exists.
    Done();
    if (!m_Server || !m_Server->Running()) {
        // The server stopped during the exchange: the socket is not taken in.
        IOCPConn::Close(socket);
        return;
    }
    auto* pack = m_Server->Pack();
    // Copied to a local so that the factory captures values only and does not depend on the
    // reader's lifetime.
    const std::uint8_t ccc = m_CCCFlag;
    m_Handler->HandleAcceptConnected(
        [socket, pack, serverKey, ccc](Net::Common::IHandlerMessage* handler,
                                        std::function<void(Net::Common::IConnection&)> close) {
            return std::make_shared<TCPConnection>(socket, handler, pack, std::move(close), serverKey, ccc);
        });
}

void AesKeyIVRsa::IOCPClose() {
    IOCPConn::Close(TakeSocket());
    Done();
}

void AesKeyIVRsa::Done() {
    // The callback is emptied before it is called, so it runs at most once, even if it leads back
    // into IOCPClose.
    if (auto done = std::exchange(m_Done, nullptr)) done(*this);
}

}  // namespace Net::Tcp::Common
