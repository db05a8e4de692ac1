// Qor::LogActor: a remote log peer: the handler of one connection of the connection package that
// sends the program's log lines ("I,", "W,", "E," and the text, UTF-8) to its peer and keeps the
// texts the peer sends back. Peers are kept in one process-wide table by "address:port" from their
// initialisation to their close. Handler slots: network threads; Log, Waring, Error: any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/Runtime/Utils/TSQueue.h"
#include "network/Net/Common/IConnection.h"
#include "network/Net/Common/IHandlerMessage.h"

namespace Qor {

class LogActor : public Net::Common::IHandlerMessage {
public:
    static constexpr std::size_t DefaultMaxQueuedTexts = 1000;

    // One line to every peer in the table; a send that throws ends the walk and reaches the caller.
    static void Log(std::string_view text);
    static void Waring(std::string_view text);
    static void Error(std::string_view text);
    // Texts kept per actor; beyond it the oldest goes, with an error line (a setting).
    static void SetMaxQueuedTexts(std::size_t count);
    static std::size_t MaxQueuedTexts();

    ~LogActor() override;

    // The text, UTF-8, on this actor's connection; nothing while it has none.
    void Send(std::string_view text);
    const std::string& Key() const { return m_Key; }
    // Texts received from the peer, oldest first.
    Utils::TSQueue<std::string>& Queue() { return m_Queue; }

    void HandleInitialize(Net::Common::IConnection& connection) override;
    void HandleConnected(bool) override {}
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) override;
    void HandleDisconnected() override {}
    void HandleClose() override;

private:
    static void Broadcast(std::string_view prefix, std::string_view text);
    void RemoveSelf();

    // Set while the connection runs; the package owns it.
    std::atomic<Net::Common::IConnection*> m_Connection{nullptr};
    std::string m_Key;
    Utils::TSQueue<std::string> m_Queue;
};

}  // namespace Qor
