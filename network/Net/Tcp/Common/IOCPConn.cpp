/*
 * Polls a non-blocking socket, drains what it holds into the receive window and passes the byte
 * count to the user. The receive state has one owner at a time: it goes from the pool through the
 * holder into the thread, and returns to the pool at the end of Loop or in Close. End of stream
 * and socket errors close the user; a stop request, a missing or closed socket, or false from the
 * user only ends the loop.
 */
#include "network/Net/Tcp/Common/IOCPConn.h"

#include <chrono>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Net/Common/SocketAsyncEventArgsPool.h"

namespace Net::Tcp::Common {

using Net::Common::SocketAsyncEventArgs;
using Net::Common::SocketAsyncEventArgsPool;

namespace {

void Loop(const std::shared_ptr<IIOCP>& user, std::unique_ptr<SocketAsyncEventArgs> args, std::stop_token stop) {
    try {
        // Non-blocking mode lets the inner loop end with WouldBlock once the socket is drained,
        // instead of hanging in Receive.
        if (auto socket = user->Socket()) socket->SetBlocking(false);
        while (!stop.stop_requested()) {
            // Fetched anew on each pass, so a user that gave its socket away ends the loop; the
            // local copy keeps the socket alive during the pass.
            auto socket = user->Socket();
            if (!socket || socket->IsClosed() || args->SocketError() != Host::SocketError::Success) break;
            // Waits until bytes (or the end of the stream, or an error) are there, 50 ms at most.
            socket->Poll(std::chrono::milliseconds(50), Host::SelectMode::SelectRead);
            int read = 0;
            for (;;) {
                // Never asks for more than the window holds: with Count 4 and 3 bytes read, the
                // next call wants 1, and later bytes stay in the socket.
                const int want = args->Count() - read;
                if (want <= 0) break;
                Host::SocketError error = Host::SocketError::Success;
                const int n = socket->Receive(std::span<std::uint8_t>(args->Buffer().data() + args->Offset() + read,
                                                                      static_cast<std::size_t>(want)),
                                              error);
                args->SetSocketError(error);
                if (n <= 0 || error != Host::SocketError::Success) break;
                read += n;
            }
            // Success without bytes means the peer ended its stream. If data came first in the
            // same pass, it is delivered and the next pass finds the end. A zero-length window
            // would look the same, so a user must leave room before returning true.
            if (args->SocketError() == Host::SocketError::Success && read == 0) {
                if (socket->IsClosed()) break;
                Host::Log::Info("IOCP: remote host shut down connection");
                IOCPConn::Close(std::move(args), *user);
                return;
            }
            // WouldBlock only means nothing more is there now; left in place, it would end the
            // loop at the check on the next pass.
            if (args->SocketError() == Host::SocketError::WouldBlock) args->SetSocketError(Host::SocketError::Success);
            if (args->SocketError() != Host::SocketError::Success) {
                if (args->SocketError() != Host::SocketError::OperationAborted)
                    Host::Log::Info(
                        Host::Format("IOCP receive error: {0}", Host::SocketErrorName(args->SocketError())));
                IOCPConn::Close(std::move(args), *user);
                return;
            }
            if (read > 0) {
                args->SetBytesTransferred(read);
                if (!user->IOCPReceived(read, *args)) break;
            }
            // No pause here: the next pass waits on the socket itself.
        }
    } catch (const Host::SocketException& e) {
        Host::Log::Error(e.what());
        if (args) IOCPConn::Close(std::move(args), *user);
        return;
    }
    if (args) SocketAsyncEventArgsPool::Release(std::move(args));
}

}  // namespace

void IOCPConn::Start(const std::shared_ptr<IIOCP>& user, Host::Thread& thread) {
    auto args = SocketAsyncEventArgsPool::Get();
    args->SetUserToken(user.get());
    // Runs on the caller's thread before the loop exists, so an exception here reaches the caller
    // of Start.
    user->IOCPInitialize(*args);
    // The thread's body is copyable, so the state travels in a holder it empties once.
    auto holder = std::make_shared<std::unique_ptr<SocketAsyncEventArgs>>(std::move(args));
    thread.Start([user, holder](std::stop_token stop) {
        std::unique_ptr<SocketAsyncEventArgs> owned = std::move(*holder);
        try {
            Loop(user, std::move(owned), stop);
        } catch (const std::exception& e) {
            // Failures of the user's own steps end in a closed user, never in a silent thread.
            Host::Log::Error(e.what());
            try {
                user->IOCPClose();
            } catch (const std::exception& inner) {
                Host::Log::Exception(inner);
            }
        }
    });
}

void IOCPConn::Close(std::unique_ptr<SocketAsyncEventArgs> args, IIOCP& user) {
    // Released first, so the state is back in the pool even if the user's close throws.
    if (args) SocketAsyncEventArgsPool::Release(std::move(args));
    try {
        user.IOCPClose();
    } catch (const std::exception& e) {
        Host::Log::Exception(e);
    }
}

void IOCPConn::Close(const std::shared_ptr<Host::Socket>& socket) {
    if (!socket) return;
    socket->Shutdown(Host::SocketShutdown::Both);
    socket->Close();
}

}  // namespace Net::Tcp::Common
