// Qor::Proto::IMessage: what every analytics record is to the pipelines: its text form, its
// encoding, its decoding and its simple type name. Records are neither copied nor compared; a
// record handed to a pipeline is not changed afterwards, so any thread may read it.
#pragma once

#include <string>
#include <string_view>

#include "integration/Script/Analytics/Records/ProtoReader.h"
#include "integration/Script/Analytics/Records/ProtoWriter.h"

namespace Qor::Proto {

class IMessage {
public:
    IMessage() = default;
    IMessage(const IMessage&) = delete;
    IMessage& operator=(const IMessage&) = delete;
    virtual ~IMessage() = default;

    // The fields as query parameters ("&Name=value" each).
    virtual std::string ToString() const = 0;
    // The same parameters with every value percent-encoded, for a request's query.
    virtual std::string ToQuery() const = 0;
    // Appends the fields that differ from their defaults.
    virtual void Encode(Writer& output) const = 0;
    // Replaces the whole contents with what the input holds, to its end; malformed input throws
    // DecodeError and leaves the record partly filled.
    virtual void Decode(Reader& input) = 0;
    // The type's name without its namespace ("UserEvent").
    virtual std::string_view TypeName() const = 0;
};

}  // namespace Qor::Proto
