/*
 * Fans log lines out to connected peers and queues what they send back. HandleInitialize lists an
 * actor in a shared table, Broadcast walks that table under its lock, and HandleClose or the
 * destructor takes the actor out again. The table holds plain pointers and owns no actor, so an
 * actor must leave it before it is gone.
 */
#include "core/Runtime/Net/LogActor.h"

#include <atomic>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Utils/TSDictionary.h"
#include "host/base/Format.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace Qor {

namespace {
// One limit for all actors; a lower value takes effect on an actor's queue when its next text
// arrives.
std::atomic<std::size_t> g_maxQueuedTexts{LogActor::DefaultMaxQueuedTexts};

// The table of peers, for the whole process, as the connections it lists are.
Utils::TSDictionary<std::string, LogActor*>& Actors() {
    static Utils::TSDictionary<std::string, LogActor*> actors;
    return actors;
}
}  // namespace

void LogActor::Log(std::string_view text) {
    Broadcast("I,", text);
}

void LogActor::Waring(std::string_view text) {
    Broadcast("W,", text);
}

void LogActor::Error(std::string_view text) {
    Broadcast("E,", text);
}

void LogActor::SetMaxQueuedTexts(std::size_t count) {
    g_maxQueuedTexts = count;
}

std::size_t LogActor::MaxQueuedTexts() {
    return g_maxQueuedTexts.load();
}

void LogActor::Broadcast(std::string_view prefix, std::string_view text) {
    const std::string line = std::string(prefix) + std::string(text);
    auto& actors = Actors();
    // Held for the whole walk, since RemoveSelf needs the same lock: an actor being destroyed
    // waits there until the walk has ended.
    actors.BeginLock();
    try {
        for (auto& [key, actor] : actors) actor->Send(line);
    } catch (...) {
        // A throwing send must not leave the table locked, or later broadcasts and removals would
        // block.
        actors.EndLock();
        throw;
    }
    actors.EndLock();
}

LogActor::~LogActor() {
    RemoveSelf();
}

void LogActor::Send(std::string_view text) {
    Net::Common::IConnection* connection = m_Connection.load();
    if (!connection) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    connection->Send({bytes, text.size()}, 0, static_cast<int>(text.size()));
}

void LogActor::HandleInitialize(Net::Common::IConnection& connection) {
    const auto endPoint = connection.EndPoint();
    m_Key = endPoint.address.ToString() + ":" + std::to_string(endPoint.port);
    // Set before the actor is listed, as a broadcast on another thread may call Send the moment it
    // is in the table.
    m_Connection = &connection;
    // If the key is already taken, the update function puts this actor in the older one's place.
    Actors().AddOrUpdate(m_Key, this, [this](const std::string&, LogActor* const&) { return this; });
}

void LogActor::Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) {
    if (!stream) return;
    const auto data = stream->Data();
    std::string text(reinterpret_cast<const char*>(data.data()), data.size());
    // The text is copied out first, because the stream goes back to the pool here.
    Net::Common::MemoryStreamPool::Release(stream);
    m_Queue.BeginLock();
    auto& queue = m_Queue.Container();
    const std::size_t cap = g_maxQueuedTexts.load();
    bool dropped = false;
    // A loop, since the limit may have been lowered: with 5 texts and a limit of 3 it drops three,
    // and the new text makes 3 again. A limit of 0 discards the new text without a report.
    while (cap > 0 && queue.size() >= cap) {
        queue.pop_front();
        dropped = true;
    }
    if (cap > 0) queue.push_back(std::move(text));
    m_Queue.EndLock();
    // Logged after the queue is unlocked, one line however many texts were dropped.
    if (dropped) D::Error(Host::Format("[LogActor] {0}: over {1} received texts, the oldest dropped", m_Key, cap));
}

void LogActor::HandleClose() {
    m_Connection = nullptr;
    RemoveSelf();
}

void LogActor::RemoveSelf() {
    // An empty key means the actor was never initialised. The key is kept after a close, so the
    // destructor's second call simply finds no entry of its own.
    if (m_Key.empty()) return;
    auto& actors = Actors();
    // Only this actor's own entry: another actor may hold the key by now.
    actors.BeginLock();
    LogActor* current = nullptr;
    if (actors.TryGetValue(m_Key, current) && current == this) actors.TryRemove(m_Key, current);
    actors.EndLock();
}

}  // namespace Qor
