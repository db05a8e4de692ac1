// Net::Common::IHandlerServer and Net::Common::NewConnFunc: the keeper of a server's connections,
// and the maker of one keyed connection that a server hands it.
#pragma once

#include <functional>
#include <memory>

#include "network/Net/Common/IConnection.h"
#include "network/Net/Common/IHandlerMessage.h"

namespace Net::Common {

// Makes a connection that uses the handler and calls the close callback with itself when it
// closes.
using NewConnFunc = std::function<std::shared_ptr<IConnection>(IHandlerMessage* handler,
                                                               std::function<void(IConnection&)> close)>;

// A keeper's maker of the connection for a handler (the server's maker with the keeper's Remove).
using MakeConnection = std::function<std::shared_ptr<IConnection>(IHandlerMessage* handler)>;
// Given the maker, makes a handler and its connection; the handler must live as long as the
// keeper holds the connection (it is returned in `handler`).
using HandleConnFunc =
    std::function<std::shared_ptr<IConnection>(const MakeConnection& make, std::shared_ptr<IHandlerMessage>& handler)>;

// A new handler of type T (constructed without arguments) for every connection.
template <typename T>
HandleConnFunc HandlerOfType() {
    return [](const MakeConnection& make, std::shared_ptr<IHandlerMessage>& handler) {
        handler = std::make_shared<T>();
        return make(handler.get());
    };
}

class IHandlerServer {
public:
    virtual ~IHandlerServer() = default;
    // Closes every connection it keeps.
    virtual void Close() = 0;
    virtual void Add(std::shared_ptr<IConnection> connection) = 0;
    virtual void Remove(IConnection& connection) = 0;
    // Makes the connection through `newConn` with a handler of its own and its Remove as the
    // close callback; returns that handler.
    virtual IHandlerMessage* HandleAcceptConnected(const NewConnFunc& newConn) = 0;
};

}  // namespace Net::Common
