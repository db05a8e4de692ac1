// Net::Common::IClient: a client of the package with one connection at a time, driven by its
// owner. Connection callbacks reach the owner's IHandlerMessage on network threads.
#pragma once

#include <memory>
#include <semaphore>
#include <string_view>

#include "host/net/IpAddress.h"
#include "network/Net/Common/IConnection.h"
#include "network/Net/Common/IPack.h"

namespace Net::Common {

class IClient {
public:
    virtual ~IClient() = default;
    virtual IHandlerMessage* Handler() const = 0;
    // True while a connection attempt or connection exists.
    virtual bool Running() const = 0;
    // The address and port of the last Connect.
    virtual Host::IpEndPoint RemoteEndPoint() const = 0;
    virtual IPack* Pack() const = 0;
    virtual bool Connected() const = 0;
    // Starts a connection; the semaphore is released when the attempt has ended.
    virtual std::shared_ptr<std::counting_semaphore<>> Connect(std::string_view address, int port,
                                                                int timeoutSeconds) = 0;
    virtual void Close() = 0;
};

}  // namespace Net::Common
