// Net::Common::NetClientCore: what the package's clients share whatever their transport: the
// owner's handler, the codec, the current attempt and what it was started with, all under one
// lock, the check of the server's key, and the report of an attempt that failed. A client derives
// from it, makes its own attempts (ClientAttempt) and runs its transport's steps on them; every
// step asks IsCurrent first, so that a late step of an attempt given up or replaced never touches
// a newer one. Any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>

#include "host/net/IpAddress.h"
#include "network/Net/Common/IClient.h"

namespace Net::Common {

// What a deployment sets for a client; no key is built in.
struct ClientSettings {
    // The server's public key taken when Connect is given none (XML key form).
    std::string defaultRsaPub;
    // Longest time from the connect to the end of the key exchange.
    std::chrono::milliseconds handshakeTimeout{10000};
};

// One connection attempt of a client, as the shared part sees it; the transport's attempt adds
// its socket, connection and threads.
class ClientAttempt {
public:
    virtual ~ClientAttempt() = default;
    // The attempt counts as connected (what the client's Connected answers).
    virtual bool Open() const = 0;
    // Ends the attempt, once whoever calls it.
    virtual void Close() = 0;

    // Set by the first report of the attempt's failure; later ones do nothing.
    std::atomic<bool> reported{false};
};

class NetClientCore : public IClient {
public:
    using Semaphore = std::counting_semaphore<>;

    // `handler` is borrowed and must outlive the client's last close.
    explicit NetClientCore(IHandlerMessage* handler);

    // While an attempt exists, logs "Please set before connect." and keeps the codec.
    void SetPack(std::shared_ptr<IPack> pack);
    IHandlerMessage* Handler() const override { return m_Handler; }
    bool Running() const override;
    bool Connected() const override;
    Host::IpEndPoint RemoteEndPoint() const override;
    IPack* Pack() const override;
    // Forgets the current attempt, then closes it.
    void Close() override;

protected:
    // A new client of type Client with a handler of type T (constructed without arguments) that
    // the client owns.
    template <typename Client, typename T>
    static std::shared_ptr<Client> CreateOwning() {
        auto handler = std::make_shared<T>();
        auto client = std::make_shared<Client>(handler.get());
        client->m_OwnedHandler = std::move(handler);
        return client;
    }

    // The key a connect uses: `rsaPub`, or `defaultRsaPub` when it is empty. Throws NetException
    // "RsaPub error " + key for a text that is not a public key.
    static std::string ServerKey(std::string_view rsaPub, const std::string& defaultRsaPub);
    // Makes `attempt` the current one, towards `endPoint` with `rsaPub` and `cccFlag`; returns the
    // codec it is to use.
    std::shared_ptr<IPack> Begin(std::shared_ptr<ClientAttempt> attempt, std::string rsaPub, std::uint8_t cccFlag,
                                 const Host::IpEndPoint& endPoint);
    bool IsCurrent(const ClientAttempt* attempt) const;
    // The current attempt as the client's own kind, or none.
    template <typename Attempt>
    std::shared_ptr<Attempt> Current() const {
        std::lock_guard lock(m_Lock);
        return std::static_pointer_cast<Attempt>(m_SocketArgs);
    }
    // Forgets `attempt` when it is the current one; true then.
    bool Drop(const ClientAttempt* attempt);
    // An attempt that failed: the first report, while it is current, forgets and closes it, then
    // tells the handler HandleConnected(false) and HandleClose.
    void Fail(const std::shared_ptr<ClientAttempt>& attempt);
    // A key exchange that did not end in time: logged, then as Fail.
    void KeyExchangeTimedOut(const std::shared_ptr<ClientAttempt>& attempt);

    IHandlerMessage* m_Handler;
    std::shared_ptr<IHandlerMessage> m_OwnedHandler;
    // Guards what follows. Re-entrant: closing an attempt may close the client again on the same
    // thread, through the connection's close callback.
    mutable std::recursive_mutex m_Lock;
    std::shared_ptr<IPack> m_Pack;
    std::string m_RsaPub;
    std::uint8_t m_CCCFlag = 224;
    Host::IpEndPoint m_RemoteEndPoint;
    std::shared_ptr<ClientAttempt> m_SocketArgs;
};

}  // namespace Net::Common
