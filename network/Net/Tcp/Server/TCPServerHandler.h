// Net::Tcp::Server::TCPServerHandler: the package's keeper of a server's connections: it makes one
// message handler per connection, keeps the open connections and closes them all when the server
// stops. Any thread: accepts, closes and the owner's Close meet under its lock.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "network/Net/Common/IHandlerServer.h"

namespace Net::Tcp::Server {

class TCPServerHandler : public Net::Common::IHandlerServer {
public:
    using MakeConnection = Net::Common::MakeConnection;
    using HandleConnFunc = Net::Common::HandleConnFunc;

    static std::shared_ptr<TCPServerHandler> H(HandleConnFunc func);
    // A new handler of type T (constructed without arguments) for every connection.
    template <typename T>
    static std::shared_ptr<TCPServerHandler> H() {
        return H(Net::Common::HandlerOfType<T>());
    }

    ~TCPServerHandler() override;
    void Close() override;
    void Add(std::shared_ptr<Net::Common::IConnection> connection) override;
    void Remove(Net::Common::IConnection& connection) override;
    Net::Common::IHandlerMessage* HandleAcceptConnected(const Net::Common::NewConnFunc& newConn) override;
    std::size_t Count() const;

private:
    struct Entry {
        std::shared_ptr<Net::Common::IConnection> connection;
        std::shared_ptr<Net::Common::IHandlerMessage> handler;
    };
    // Connections forgotten while they close still call their handler: it goes with the entry once
    // the close is over (Close waits for it), on a later accept or at the keeper's Close.
    void DropRetired();

    HandleConnFunc m_HandleConnFunc;
    mutable std::mutex m_Lock;
    bool m_Closed = false;
    std::vector<Entry> m_Connections;
    std::vector<Entry> m_Retired;
};

}  // namespace Net::Tcp::Server
