// Net::Common::NetException: a frame or packet from a peer that the package does not accept; the
// connection that read it closes. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace Net::Common {

class NetException : public std::runtime_error {
public:
    explicit NetException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Net::Common
