/*
 * Translates errno values and getaddrinfo codes into the Windows Sockets numbers of SocketError,
 * and turns such a result into the text of an exception. A caller passes the code of its failed
 * call to the matching mapping and can build a SocketException from the result, which takes its
 * message from here. Nothing is stored between calls, and codes without a case become Unspecified.
 */
#include "host/net/SocketError.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

#include "host/base/Format.h"

namespace Host {

std::string SocketErrorName(SocketError error) {
    return ToString(error);
}

// Takes the value instead of reading errno itself, so the caller must save errno right after the
// failing call, before another call overwrites it. On Linux, ECONNREFUSED (111) comes back as
// ConnectionRefused (10061).
SocketError SocketErrorFromErrno(int err) {
    switch (err) {
        case 0: return SocketError::Success;
        // EWOULDBLOCK has the same value as EAGAIN on Linux, so a case of its own would be a
        // duplicate label.
        case EAGAIN: return SocketError::WouldBlock;
        // A non-blocking connect reports this while it is under way. It is kept apart from
        // WouldBlock, so a caller waiting for a connect must test for InProgress.
        case EINPROGRESS: return SocketError::InProgress;
        case EALREADY: return SocketError::AlreadyInProgress;
        case EINTR: return SocketError::Interrupted;
        case EACCES:
        case EPERM: return SocketError::AccessDenied;
        case EFAULT: return SocketError::Fault;
        case EINVAL: return SocketError::InvalidArgument;
        case EMFILE:
        case ENFILE: return SocketError::TooManyOpenSockets;
        case ENOTSOCK:
        case EBADF: return SocketError::NotSocket;
        case EDESTADDRREQ: return SocketError::DestinationAddressRequired;
        case EMSGSIZE: return SocketError::MessageSize;
        case EPROTOTYPE: return SocketError::ProtocolType;
        case ENOPROTOOPT: return SocketError::ProtocolOption;
        case EPROTONOSUPPORT: return SocketError::ProtocolNotSupported;
        case ESOCKTNOSUPPORT: return SocketError::SocketNotSupported;
        case EOPNOTSUPP: return SocketError::OperationNotSupported;
        case EPFNOSUPPORT: return SocketError::ProtocolFamilyNotSupported;
        case EAFNOSUPPORT: return SocketError::AddressFamilyNotSupported;
        case EADDRINUSE: return SocketError::AddressAlreadyInUse;
        case EADDRNOTAVAIL: return SocketError::AddressNotAvailable;
        case ENETDOWN: return SocketError::NetworkDown;
        case ENETUNREACH: return SocketError::NetworkUnreachable;
        case ENETRESET: return SocketError::NetworkReset;
        case ECONNABORTED: return SocketError::ConnectionAborted;
        // Writing after the peer has gone can fail with either code; callers get one result to
        // test for both.
        case ECONNRESET:
        case EPIPE: return SocketError::ConnectionReset;
        case ENOBUFS:
        case ENOMEM: return SocketError::NoBufferSpaceAvailable;
        case EISCONN: return SocketError::IsConnected;
        case ENOTCONN: return SocketError::NotConnected;
        case ESHUTDOWN: return SocketError::Shutdown;
        case ETIMEDOUT: return SocketError::TimedOut;
        case ECONNREFUSED: return SocketError::ConnectionRefused;
        case EHOSTDOWN: return SocketError::HostDown;
        case EHOSTUNREACH: return SocketError::HostUnreachable;
        default: return SocketError::Unspecified;
    }
}

SocketError SocketErrorFromAddrInfo(int code) {
    switch (code) {
        case 0: return SocketError::Success;
        case EAI_NONAME:
#ifdef EAI_NODATA
        // Not every netdb.h defines EAI_NODATA, hence the guard. It gives HostNotFound, not the
        // separate NoData.
        case EAI_NODATA:
#endif
            return SocketError::HostNotFound;
        case EAI_AGAIN: return SocketError::TryAgain;
        case EAI_FAIL: return SocketError::NoRecovery;
        case EAI_FAMILY: return SocketError::AddressFamilyNotSupported;
        case EAI_MEMORY: return SocketError::NoBufferSpaceAvailable;
        case EAI_SOCKTYPE: return SocketError::SocketNotSupported;
        case EAI_SERVICE: return SocketError::TypeNotFound;
        // EAI_SYSTEM also ends here; its real cause is in errno, which this function does not
        // read.
        default: return SocketError::Unspecified;
    }
}

namespace {

std::string Message(SocketError error) {
    switch (error) {
        case SocketError::Success: return "The operation completed successfully.";
        case SocketError::WouldBlock: return "Resource temporarily unavailable";
        case SocketError::NotConnected: return "Socket is not connected";
        case SocketError::TimedOut: return "Connection timed out";
        case SocketError::ConnectionRefused: return "Connection refused";
        case SocketError::ConnectionReset: return "Connection reset by peer";
        case SocketError::Disconnecting: return "The connection is being closed";
        case SocketError::HostNotFound: return "Name or service not known";
        case SocketError::TryAgain: return "Temporary failure in name resolution";
        case SocketError::NoRecovery: return "Non-recoverable failure in name resolution";
        case SocketError::AddressAlreadyInUse: return "Address already in use";
        // Results without a sentence of their own show number and name: InvalidArgument gives
        // "Socket error 10022 (InvalidArgument)".
        default: return Format("Socket error {0} ({1})", static_cast<int>(error), SocketErrorName(error));
    }
}

}  // namespace

// Message gets the parameter, since error_ is set only after the base class is built.
SocketException::SocketException(SocketError error) : std::runtime_error(Message(error)), error_(error) {}

}  // namespace Host
