/*
 * Recycles receive states through one locked vector used as a stack, so the state released last is
 * handed out next. The lock covers only the vector; creating a state and exchanging its buffer
 * with BufferManager happen outside it.
 */
#include "network/Net/Common/SocketAsyncEventArgsPool.h"

#include <mutex>
#include <vector>

#include "network/Net/Common/BufferManager.h"

namespace Net::Common {

namespace {

std::mutex m_PoolLock;
std::vector<std::unique_ptr<SocketAsyncEventArgs>>& m_SocketAsyncEventArgsPool() {
    // Never deleted, so a Release during static destruction still finds a live vector.
    static auto* pool = new std::vector<std::unique_ptr<SocketAsyncEventArgs>>();
    return *pool;
}

}  // namespace

std::unique_ptr<SocketAsyncEventArgs> SocketAsyncEventArgsPool::Get() {
    std::unique_ptr<SocketAsyncEventArgs> args;
    {
        std::lock_guard lock(m_PoolLock);
        auto& pool = m_SocketAsyncEventArgsPool();
        if (!pool.empty()) {
            args = std::move(pool.back());
            pool.pop_back();
        }
    }
    if (!args) args = std::make_unique<SocketAsyncEventArgs>();
    BufferManager::Alloc(*args);
    args->SetUserToken(nullptr);
    return args;
}

void SocketAsyncEventArgsPool::Release(std::unique_ptr<SocketAsyncEventArgs> args) {
    if (!args) return;
    args->SetUserToken(nullptr);
    args->SetSocketError(Host::SocketError::Success);
    // Must come before the push: once the state is in the vector, another thread may take it.
    BufferManager::Free(*args);
    std::lock_guard lock(m_PoolLock);
    m_SocketAsyncEventArgsPool().push_back(std::move(args));
}

std::size_t SocketAsyncEventArgsPool::Count() {
    std::lock_guard lock(m_PoolLock);
    return m_SocketAsyncEventArgsPool().size();
}

}  // namespace Net::Common
