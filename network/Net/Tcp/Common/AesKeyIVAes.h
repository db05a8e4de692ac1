// Net::Tcp::Common::AesKeyIVAes: the client's reader of the server's answer in the key exchange:
// the server's key under the client's own key, whose 16 bytes become the connection key. Runs on
// its own receive loop; its callbacks come on it.
#pragma once

#include <functional>

#include "host/base/Bytes.h"
#include "network/Net/Tcp/Common/KeyMessageReader.h"

namespace Net::Tcp::Common {

class AesKeyIVAes : public KeyMessageReader {
public:
    using KeyedCallback = std::function<void(const Host::Bytes& connectionKey)>;
    using ClosedCallback = std::function<void()>;

    // Starts reading the answer on `socket`.
    static std::shared_ptr<AesKeyIVAes> Start(std::shared_ptr<Host::Socket> socket, Host::Bytes keyIV,
                                              KeyedCallback connected, ClosedCallback close);

    AesKeyIVAes(std::shared_ptr<Host::Socket> socket, Host::Bytes keyIV, KeyedCallback connected,
                ClosedCallback close);
    // Closing the reader: the socket is forgotten (the client closes the attempt).
    void IOCPClose() override;

protected:
    bool AcceptLength(std::int64_t length) override;
    void HandleBody(std::span<const std::uint8_t> body) override;

private:
    Host::Bytes m_KeyIV;
    KeyedCallback m_HandleConnected;
    ClosedCallback m_HandleClose;
};

}  // namespace Net::Tcp::Common
