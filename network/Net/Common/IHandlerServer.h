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
