// Net::Tcp::Client::TCPClient: the package's client over TCP, one attempt or connection at a time:
// it resolves and connects (asynchronously, watched by a "TCPClientConnect" thread), runs the
// client side of the key exchange and hands the socket to a TCPConnection. Connect and Close from
// the owner's thread; its steps run on the connect, watchdog and receive threads.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "host/base/Bytes.h"
#include "host/base/Threads.h"
#include "host/net/Socket.h"
#include "network/Net/Common/NetClientCore.h"
#include "network/Net/Tcp/Common/AesKeyIVAes.h"
#include "network/Net/Tcp/Common/TCPConnection.h"

namespace Net::Tcp::Client {

// What a deployment sets; no key is built in.
using TCPClientSettings = Net::Common::ClientSettings;

class TCPClient : public Net::Common::NetClientCore, public std::enable_shared_from_this<TCPClient> {
public:
    static void SetSettings(TCPClientSettings settings);
    static TCPClientSettings Settings();

    // `handler` is borrowed and must outlive the client's last close.
    static std::shared_ptr<TCPClient> Create(Net::Common::IHandlerMessage* handler);
    // Makes and owns a handler of type T (constructed without arguments).
    template <typename T>
    static std::shared_ptr<TCPClient> Create() {
        return CreateOwning<TCPClient, T>();
    }
    explicit TCPClient(Net::Common::IHandlerMessage* handler);
    ~TCPClient() override;

    // Throws NetException "Unknown address: " + address, "RsaPub error " + key; name-service
    // failures propagate. The semaphore is released when the connect completes and when the
    // attempt closes.
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, int timeoutSeconds) override;
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, std::string_view rsaPub,
                                       int timeoutSeconds);
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, std::string_view rsaPub, bool async,
                                       std::uint8_t cccFlag, int timeoutSeconds);

    // The connection once keyed, or none.
    std::shared_ptr<Net::Common::IConnection> Connection() const;

private:
    struct SocketArgs;
    void Completion(const std::shared_ptr<SocketArgs>& args, Host::SocketError error);
    void ConnectedStep(const std::shared_ptr<SocketArgs>& args);
    void KeyedStep(const std::shared_ptr<SocketArgs>& args, const Host::Bytes& key);
    void Watch(const std::shared_ptr<SocketArgs>& args, std::chrono::milliseconds connectTimeout,
               std::stop_token stop);
};

}  // namespace Net::Tcp::Client
