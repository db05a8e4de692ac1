// Net::Udp::Common::AesKeyIV: the 16-byte keys of the UDP key exchange. Any thread.
#pragma once

#include "host/base/Bytes.h"

namespace Net::Udp::Common {

class AesKeyIV {
public:
    static constexpr int KeyIVLen = 16;
    // From a cryptographically secure source.
    static Host::Bytes GenKeyIV();
};

}  // namespace Net::Udp::Common
