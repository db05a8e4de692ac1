/*
 * Keeps the current attempt in m_SocketArgs and answers from it whether the client runs or is
 * connected. Begin stores an attempt with its key, flag and address in one locked step; Drop,
 * Close or a later Begin takes it out again. Failures, time-outs included, go through Fail, which
 * relies on Drop to tell whether the attempt still counts.
 */
#include "network/Net/Common/NetClientCore.h"

#include "host/base/Log.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Common/RsaKeyText.h"

namespace Net::Common {

NetClientCore::NetClientCore(IHandlerMessage* handler) : m_Handler(handler), m_Pack(std::make_shared<CPack>()) {}

void NetClientCore::SetPack(std::shared_ptr<IPack> pack) {
    std::lock_guard lock(m_Lock);
    if (m_SocketArgs) {
        Host::Log::Error("Please set before connect.");
        return;
    }
    if (pack) m_Pack = std::move(pack);
}

bool NetClientCore::Running() const {
    std::lock_guard lock(m_Lock);
    return m_SocketArgs != nullptr;
}

bool NetClientCore::Connected() const {
    std::lock_guard lock(m_Lock);
    return m_SocketArgs && m_SocketArgs->Open();
}

Host::IpEndPoint NetClientCore::RemoteEndPoint() const {
    std::lock_guard lock(m_Lock);
    return m_RemoteEndPoint;
}

IPack* NetClientCore::Pack() const {
    std::lock_guard lock(m_Lock);
    return m_Pack.get();
}

std::string NetClientCore::ServerKey(std::string_view rsaPub, const std::string& defaultRsaPub) {
    std::string key = rsaPub.empty() ? defaultRsaPub : std::string(rsaPub);
    if (!IsPublicKeyText(key)) throw NetException("RsaPub error " + key);
    return key;
}

std::shared_ptr<IPack> NetClientCore::Begin(std::shared_ptr<ClientAttempt> attempt, std::string rsaPub,
                                            std::uint8_t cccFlag, const Host::IpEndPoint& endPoint) {
    std::lock_guard lock(m_Lock);
    m_RsaPub = std::move(rsaPub);
    m_CCCFlag = cccFlag;
    m_RemoteEndPoint = endPoint;
    // A previous attempt is only let go here, not closed.
    m_SocketArgs = std::move(attempt);
    return m_Pack;
}

bool NetClientCore::IsCurrent(const ClientAttempt* attempt) const {
    std::lock_guard lock(m_Lock);
    return m_SocketArgs.get() == attempt;
}

bool NetClientCore::Drop(const ClientAttempt* attempt) {
    std::lock_guard lock(m_Lock);
    // Without the null test, a null argument would match an empty m_SocketArgs and count as
    // dropped.
    if (!attempt || m_SocketArgs.get() != attempt) return false;
    m_SocketArgs.reset();
    return true;
}

void NetClientCore::Fail(const std::shared_ptr<ClientAttempt>& attempt) {
    if (attempt->reported.exchange(true)) return;
    // An attempt already closed or replaced stops here, so the handler hears nothing of it.
    if (!Drop(attempt.get())) return;
    attempt->Close();
    if (m_Handler) {
        m_Handler->HandleConnected(false);
        m_Handler->HandleClose();
    }
}

void NetClientCore::KeyExchangeTimedOut(const std::shared_ptr<ClientAttempt>& attempt) {
    Host::Log::Error("Key exchange time out");
    Fail(attempt);
}

void NetClientCore::Close() {
    std::shared_ptr<ClientAttempt> attempt;
    {
        std::lock_guard lock(m_Lock);
        // The move leaves m_SocketArgs empty before the attempt closes, so a nested or second
        // Close finds nothing to do; the closing itself runs outside this lock.
        attempt = std::move(m_SocketArgs);
    }
    if (attempt) attempt->Close();
}

}  // namespace Net::Common
