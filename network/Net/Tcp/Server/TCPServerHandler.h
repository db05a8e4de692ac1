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
    // Makes the connection for a handler (the server's maker with the keeper's Remove).
    using MakeConnection = std::function<std::shared_ptr<Net::Common::IConnection>(Net::Common::IHandlerMessage*)>;
    // Given the maker, makes a handler and its connection; the handler must live as long as the
    // keeper holds the connection (return it in `handler`).
    using HandleConnFunc = std::function<std::shared_ptr<Net::Common::IConnection>(
        const MakeConnection& make, std::shared_ptr<Net::Common::IHandlerMessage>& handler)>;

    static std::shared_ptr<TCPServerHandler> H(HandleConnFunc func);
    // A new handler of type T (constructed without arguments) for every connection.
    template <typename T>
    static std::shared_ptr<TCPServerHandler> H() {
        return H([](const MakeConnection& make, std::shared_ptr<Net::Common::IHandlerMessage>& handler) {
            handler = std::make_shared<T>();
            return make(handler.get());
        });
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
