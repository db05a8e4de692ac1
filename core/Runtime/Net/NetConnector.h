// Qor::NetConnector: the owner of the framework's one game-server connection. It drives a TCP
// client of the connection package with the QorPack codec, unwraps every received payload (flag
// byte, zlib inflate) into the received-message queue, and turns the package's callbacks, which
// come on network threads, into result events raised on the main thread at the next frame.
// ConnectToServer, DisconnectFromServer and SendToServer: the main thread; the handler slots: the
// package's threads; events may be subscribed from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/net/SocketError.h"
#include "network/Net/Common/IHandlerMessage.h"
#include "network/Net/Tcp/Client/TCPClient.h"

namespace Qor {

// The first byte of a payload from the game server.
enum class NetFlag : std::uint8_t { None = 0, Compress = 1 };
HOST_ENUM_NAMES(NetFlag, None, Compress);

// What a deployment sets; nothing is built in.
struct NetConnectorSettings {
    // The game server's RSA public key in the XML key form.
    std::string pubKey;
    // Largest message a compressed payload may inflate to; beyond it the payload is dropped.
    std::size_t maxInflateSize = 16u * 1024 * 1024;
};

class NetConnector : public Net::Common::IHandlerMessage, public std::enable_shared_from_this<NetConnector> {
public:
    static constexpr int MAX_MSG_SIZE = 524288;
    static constexpr int ConnectTimeoutSeconds = 10;
    using ResultCallback = std::function<void(Host::SocketError)>;

    static void SetSettings(NetConnectorSettings settings);
    static NetConnectorSettings Settings();
    // The server's public key of the settings.
    static std::string PubKey();
    // The resolved address text of the last attempt that started (shared by all connectors).
    static std::string LastConnectAddress();

    // A connector with its client and codec, before any connect.
    static std::shared_ptr<NetConnector> Create(std::string name);
    explicit NetConnector(std::string name);
    // Closes the client; nothing is raised any more.
    ~NetConnector() override;
    NetConnector(const NetConnector&) = delete;
    NetConnector& operator=(const NetConnector&) = delete;

    // Starts an attempt; false, with OnConnectResult(NotConnected) raised at once on this thread,
    // when the address does not resolve or the key is refused.
    bool ConnectToServer(std::string_view address, int port);
    // Closes the live connection; an attempt still under way goes on.
    void DisconnectFromServer();
    // Sends bytes 0 to length - 1 when connected; else an error line and false.
    bool SendToServer(std::span<const std::uint8_t> bytes, int length);

    // `owner` is a key for removing the subscription again.
    void RegisterConnectResult(const void* owner, ResultCallback callback);
    void RegisterDisconnected(const void* owner, ResultCallback callback);

    bool IsConnected() const;
    bool IsConnecting() const { return m_IsConnecting.load(); }
    const std::string& Name() const { return m_Name; }
    Net::Tcp::Client::TCPClient& Client() { return *m_Client; }
    // The inflate scratch buffer's size: 512 KiB at creation, grown and never shrunk.
    std::size_t TempBuffSize() const;

    // Outcome of an attempt: Success or NotConnected. Raised on the main thread.
    Host::Event<Host::SocketError> OnConnectResult;
    // Loss of an established connection: Disconnecting. Raised on the main thread.
    Host::Event<Host::SocketError> OnDisconnected;

    // The package's handler slots (network threads).
    void HandleInitialize(Net::Common::IConnection& connection) override;
    void HandleConnected(bool connected) override;
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) override;
    void HandleDisconnected() override;
    void HandleClose() override;

private:
    // Runs `step` on the main thread at the next frame while this connector lives.
    void Post(std::function<void(NetConnector&)> step);
    // Replaces a compressed payload (flag byte and zlib stream) by the message it inflates to;
    // false, after the error line, when it does not inflate.
    bool Unwrap(Net::Common::PooledMemoryStream& stream);
    // Inflates `data` into m_TempBuff under the buffer lock; the inflated count, or throws.
    std::size_t Inflate(std::span<const std::uint8_t> data);
    // The client's live connection while m_Connection is set.
    std::shared_ptr<Net::Common::IConnection> Connection() const;
    // Handle's payloads other than a message behind the flag 0: none, empty, compressed, other flag.
    [[gnu::noinline]] void HandleFlagged(std::shared_ptr<Net::Common::PooledMemoryStream>&& stream);
    // The queue refused a message: the connection is closed.
    [[gnu::noinline, gnu::cold]] void OnQueueFull();

    std::string m_Name;
    std::shared_ptr<Net::Tcp::Client::TCPClient> m_Client;
    std::atomic<bool> m_IsConnecting{false};
    // Set from HandleInitialize to the loss of the connection; only compared, never called
    // through (the client owns the connection).
    std::atomic<Net::Common::IConnection*> m_Connection{nullptr};
    mutable std::mutex m_BuffLock;
    std::vector<std::uint8_t> m_TempBuff;
    // The zlib inflater, made on the first compressed payload and reset for each one after
    // (under the buffer lock, like the scratch buffer).
    struct Inflater;
    std::unique_ptr<Inflater> m_Inflater;
};

}  // namespace Qor
