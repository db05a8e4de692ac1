// Net::Tcp::Common::AesKeyIVRsa: the server's reader of a client's wrapped key in the key exchange:
// it unwraps the client's key with the server's private key, answers with a fresh server key and
// hands the keeper of connections a maker of the keyed connection. Runs on its own receive loop;
// the hand-over comes on it.
#pragma once

#include <functional>
#include <string>

#include "network/Net/Common/IHandlerServer.h"
#include "network/Net/Common/IServer.h"
#include "network/Net/Tcp/Common/KeyMessageReader.h"

namespace Net::Tcp::Common {

class AesKeyIVRsa : public KeyMessageReader {
public:
    // After the exchange ended, either way (the server counts exchanges under way).
    using DoneCallback = std::function<void(AesKeyIVRsa& reader)>;

    // Starts reading on the accepted socket. `handler` and `server` are borrowed; `maxLength` is the
    // longest wrapped key taken (the modulus size of the key).
    static std::shared_ptr<AesKeyIVRsa> Start(std::shared_ptr<Host::Socket> socket, Net::Common::IHandlerServer* handler,
                                              Net::Common::IServer* server, std::string rsaKey, std::uint8_t cccFlag,
                                              int maxLength, DoneCallback done);

    AesKeyIVRsa(std::shared_ptr<Host::Socket> socket, Net::Common::IHandlerServer* handler,
                Net::Common::IServer* server, std::string rsaKey, std::uint8_t cccFlag, int maxLength,
                DoneCallback done);
    // Closing the reader shuts down and closes the accepted socket.
    void IOCPClose() override;

protected:
    bool AcceptLength(std::int64_t length) override;
    void HandleBody(std::span<const std::uint8_t> body) override;

private:
    void Done();

    Net::Common::IHandlerServer* m_Handler;
    Net::Common::IServer* m_Server;
    std::string m_RsaKey;
    std::uint8_t m_CCCFlag;
    int m_MaxLength;
    DoneCallback m_Done;
};

}  // namespace Net::Tcp::Common
