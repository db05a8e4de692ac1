// Host::FormatError: thrown when a format string does not fit its arguments, or when text handed to
// a strict parser does not have the expected form. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace Host {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Host
