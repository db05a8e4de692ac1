#include "services/Runtime/WebSocket/WebSocketEvents.h"

namespace Vyn::WebSocket {

const std::vector<std::uint8_t>& MessageEventArgs::RawData() const {
    if (!rawData_)
        rawData_.emplace(text_ ? std::vector<std::uint8_t>(text_->begin(), text_->end()) : std::vector<std::uint8_t>{});
    return *rawData_;
}

const std::string& MessageEventArgs::Data() const {
    if (!text_) text_.emplace(rawData_ ? std::string(rawData_->begin(), rawData_->end()) : std::string());
    return *text_;
}

CloseStatusCode CloseEventArgs::StatusCode() const {
    switch (static_cast<CloseStatusCode>(Code)) {
        case CloseStatusCode::Normal:
        case CloseStatusCode::Away:
        case CloseStatusCode::ProtocolError:
        case CloseStatusCode::UnsupportedData:
        case CloseStatusCode::Undefined:
        case CloseStatusCode::NoStatus:
        case CloseStatusCode::Abnormal:
        case CloseStatusCode::InvalidData:
        case CloseStatusCode::PolicyViolation:
        case CloseStatusCode::TooBig:
        case CloseStatusCode::MandatoryExtension:
        case CloseStatusCode::ServerError:
        case CloseStatusCode::TlsHandshakeFailure:
        case CloseStatusCode::Unknown: return static_cast<CloseStatusCode>(Code);
    }
    return CloseStatusCode::Unknown;
}

}  // namespace Vyn::WebSocket
