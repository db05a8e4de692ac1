// Vyn::Network::Http::VynHttpFieldData: one field of a form body: a text in an encoding, or bytes
// with a file name and a media type. Used on one thread at a time.
#pragma once

#include <optional>
#include <string>

#include "host/base/Bytes.h"

namespace Vyn::Network::Http {

struct VynHttpFieldData {
    std::string Name;
    std::optional<std::string> FileName;
    std::optional<std::string> MimeType;
    // The web name of the text's encoding ("utf-8"); texts are held in UTF-8.
    std::optional<std::string> Encoding;
    std::optional<std::string> Text;
    std::optional<Host::Bytes> Binary;

    // The bytes sent: Binary, else the text's bytes (stored into Binary, so later reads give the
    // same array). UTF-8 is stored as the encoding when none was set.
    const Host::Bytes& Payload();
};

}  // namespace Vyn::Network::Http
