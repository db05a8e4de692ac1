// Host::SocketError: socket results under the Windows Sockets numbers that the connection code
// reports and prints by name, and Host::SocketException, a failed socket or name-service call
// carrying one. Any thread.
#pragma once

#include <stdexcept>
#include <string>

#include "host/base/EnumNames.h"

namespace Host {

enum class SocketError : int {
    // A failure with no counterpart among the numbers below.
    Unspecified = -1,
    Success = 0,
    OperationAborted = 995,
    IOPending = 997,
    Interrupted = 10004,
    AccessDenied = 10013,
    Fault = 10014,
    InvalidArgument = 10022,
    TooManyOpenSockets = 10024,
    WouldBlock = 10035,
    InProgress = 10036,
    AlreadyInProgress = 10037,
    NotSocket = 10038,
    DestinationAddressRequired = 10039,
    MessageSize = 10040,
    ProtocolType = 10041,
    ProtocolOption = 10042,
    ProtocolNotSupported = 10043,
    SocketNotSupported = 10044,
    OperationNotSupported = 10045,
    ProtocolFamilyNotSupported = 10046,
    AddressFamilyNotSupported = 10047,
    AddressAlreadyInUse = 10048,
    AddressNotAvailable = 10049,
    NetworkDown = 10050,
    NetworkUnreachable = 10051,
    NetworkReset = 10052,
    ConnectionAborted = 10053,
    ConnectionReset = 10054,
    NoBufferSpaceAvailable = 10055,
    IsConnected = 10056,
    NotConnected = 10057,
    Shutdown = 10058,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    HostDown = 10064,
    HostUnreachable = 10065,
    ProcessLimit = 10067,
    SystemNotReady = 10091,
    VersionNotSupported = 10092,
    NotInitialized = 10093,
    Disconnecting = 10101,
    TypeNotFound = 10109,
    HostNotFound = 11001,
    TryAgain = 11002,
    NoRecovery = 11003,
    NoData = 11004,
};
HOST_ENUM_NAMES(SocketError, Unspecified, Success, OperationAborted, IOPending, Interrupted, AccessDenied, Fault,
                InvalidArgument, TooManyOpenSockets, WouldBlock, InProgress, AlreadyInProgress, NotSocket,
                DestinationAddressRequired, MessageSize, ProtocolType, ProtocolOption, ProtocolNotSupported,
                SocketNotSupported, OperationNotSupported, ProtocolFamilyNotSupported, AddressFamilyNotSupported,
                AddressAlreadyInUse, AddressNotAvailable, NetworkDown, NetworkUnreachable, NetworkReset,
                ConnectionAborted, ConnectionReset, NoBufferSpaceAvailable, IsConnected, NotConnected, Shutdown,
                TimedOut, ConnectionRefused, HostDown, HostUnreachable, ProcessLimit, SystemNotReady,
                VersionNotSupported, NotInitialized, Disconnecting, TypeNotFound, HostNotFound, TryAgain, NoRecovery,
                NoData);

// The name of the result ("WouldBlock"), or its number for a value without one.
std::string SocketErrorName(SocketError error);
// The result for an errno value of a socket call (EAGAIN is WouldBlock, ECONNREFUSED
// ConnectionRefused, ...); SocketError for one with no counterpart.
SocketError SocketErrorFromErrno(int err);
// The result for a getaddrinfo code (EAI_NONAME is HostNotFound, EAI_AGAIN TryAgain, ...).
SocketError SocketErrorFromAddrInfo(int code);

class SocketException : public std::runtime_error {
public:
    SocketException(SocketError error, const std::string& message) : std::runtime_error(message), error_(error) {}
    // The message the system gives for the result.
    explicit SocketException(SocketError error);

    SocketError Error() const { return error_; }
    int ErrorCode() const { return static_cast<int>(error_); }

private:
    SocketError error_;
};

}  // namespace Host
