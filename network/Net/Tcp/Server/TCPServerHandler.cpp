/*
 * Builds a connection for each accepted peer, holds it together with its message handler, and
 * closes them all on Close. A connection that ends is moved by Remove to a retired list, which the
 * next accept or Close empties. Connections are closed with m_Lock released, because a closing
 * connection can call back into Remove, which takes the same lock.
 */
#include "network/Net/Tcp/Server/TCPServerHandler.h"

#include <algorithm>

namespace Net::Tcp::Server {

using Net::Common::IConnection;

std::shared_ptr<TCPServerHandler> TCPServerHandler::H(HandleConnFunc func) {
    auto keeper = std::make_shared<TCPServerHandler>();
    keeper->m_HandleConnFunc = std::move(func);
    return keeper;
}

TCPServerHandler::~TCPServerHandler() { Close(); }

std::size_t TCPServerHandler::Count() const {
    std::lock_guard lock(m_Lock);
    return m_Connections.size();
}

void TCPServerHandler::Close() {
    std::vector<Entry> all;
    {
        std::lock_guard lock(m_Lock);
        // Set under the same lock as the swap, so a connection is either in the list taken here or
        // its adder sees the flag and closes it.
        m_Closed = true;
        all.swap(m_Connections);
        std::move(m_Retired.begin(), m_Retired.end(), std::back_inserter(all));
        m_Retired.clear();
    }
    for (auto& e : all) e.connection->Close();
}

void TCPServerHandler::Add(std::shared_ptr<IConnection> connection) {
    if (!connection) return;
    {
        std::lock_guard lock(m_Lock);
        if (!m_Closed) {
            // Adding the same connection twice keeps one entry. It has no handler here, as the
            // keeper owns none for it.
            const bool held = std::any_of(m_Connections.begin(), m_Connections.end(),
                                          [&](const Entry& e) { return e.connection == connection; });
            if (!held) m_Connections.push_back({connection, nullptr});
            return;
        }
    }
    connection->Close();
}

void TCPServerHandler::Remove(IConnection& connection) {
    std::lock_guard lock(m_Lock);
    auto it = std::find_if(m_Connections.begin(), m_Connections.end(),
                           [&](const Entry& e) { return e.connection.get() == &connection; });
    if (it == m_Connections.end()) return;
    // Moved, not destroyed: the call can come from inside the connection's own close, and dropping
    // the entry could free the connection and its handler while they still run.
    m_Retired.push_back(std::move(*it));
    m_Connections.erase(it);
}

void TCPServerHandler::DropRetired() {
    std::vector<Entry> retired;
    {
        std::lock_guard lock(m_Lock);
        retired.swap(m_Retired);
    }
    for (auto& e : retired) e.connection->Close();
}

Net::Common::IHandlerMessage* TCPServerHandler::HandleAcceptConnected(const Net::Common::NewConnFunc& newConn) {
    {
        std::lock_guard lock(m_Lock);
        if (m_Closed) return nullptr;
    }
    DropRetired();
    std::shared_ptr<Net::Common::IHandlerMessage> handler;
    auto connection = m_HandleConnFunc(
        [&](Net::Common::IHandlerMessage* h) { return newConn(h, [this](IConnection& c) { Remove(c); }); }, handler);
    if (!connection) return nullptr;
    bool closed;
    {
        // The connection was built without the lock, so Close may have run meanwhile; the flag is
        // checked again before the entry is added.
        std::lock_guard lock(m_Lock);
        closed = m_Closed;
        if (!closed) m_Connections.push_back({connection, handler});
    }
    if (closed) {
        connection->Close();
        return nullptr;
    }
    // Runs after the entry is in the list, so a connection that closes itself in here is found by
    // Remove.
    connection->Initialize();
    return connection->Handler();
}

}  // namespace Net::Tcp::Server
