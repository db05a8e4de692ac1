// Net::Common::IServer: a server of the package, driven by its owner; its keeper of connections
// (IHandlerServer) gets each keyed connection to make.
#pragma once

#include "host/net/IpAddress.h"
#include "network/Net/Common/IHandlerServer.h"
#include "network/Net/Common/IPack.h"

namespace Net::Common {

class IServer {
public:
    virtual ~IServer() = default;
    virtual IHandlerServer* Handler() const = 0;
    virtual bool Running() const = 0;
    // The local address and port.
    virtual Host::IpEndPoint EndPoint() const = 0;
    virtual IPack* Pack() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

}  // namespace Net::Common
