// Vyn::WebSocket's values and event records: the socket's states, message kinds and close codes,
// and what each of its four events carries. Plain values; any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Vyn::WebSocket {

enum class WebSocketState : std::uint16_t { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };
HOST_ENUM_NAMES(WebSocketState, Connecting, Open, Closing, Closed);

enum class Opcode : std::uint8_t { Text = 1, Binary = 2, Close = 8 };
HOST_ENUM_NAMES(Opcode, Text, Binary, Close);

enum class CloseStatusCode : std::uint16_t {
    Normal = 1000,
    Away = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,
    Undefined = 1004,
    NoStatus = 1005,
    Abnormal = 1006,
    InvalidData = 1007,
    PolicyViolation = 1008,
    TooBig = 1009,
    MandatoryExtension = 1010,
    ServerError = 1011,
    TlsHandshakeFailure = 1015,
    Unknown = 65534,
};
HOST_ENUM_NAMES(CloseStatusCode, Normal, Away, ProtocolError, UnsupportedData, Undefined, NoStatus, Abnormal,
                InvalidData, PolicyViolation, TooBig, MandatoryExtension, ServerError, TlsHandshakeFailure, Unknown);

struct OpenEventArgs {};

class MessageEventArgs {
public:
    MessageEventArgs(Opcode opcode, std::vector<std::uint8_t> rawData)
        : opcode_(opcode), rawData_(std::move(rawData)) {}
    MessageEventArgs(Opcode opcode, std::string text) : opcode_(opcode), text_(std::move(text)) {}

    Opcode GetOpcode() const { return opcode_; }
    // The bytes (those of the text when only a text is held).
    const std::vector<std::uint8_t>& RawData() const;
    // The bytes read as UTF-8, decoded on the first read and kept.
    const std::string& Data() const;
    bool IsText() const { return opcode_ == Opcode::Text; }
    bool IsBinary() const { return opcode_ == Opcode::Binary; }

private:
    Opcode opcode_;
    mutable std::optional<std::vector<std::uint8_t>> rawData_;
    mutable std::optional<std::string> text_;
};

struct CloseEventArgs {
    std::uint16_t Code = 0;
    std::string Reason;
    bool WasClean = false;
    // Code when it is one of the listed values, else Unknown.
    CloseStatusCode StatusCode() const;
};

struct ErrorEventArgs {
    std::string Message;
    std::exception_ptr Exception;  // always null
};

}  // namespace Vyn::WebSocket
