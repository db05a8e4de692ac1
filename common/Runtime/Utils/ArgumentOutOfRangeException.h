// Qor::ArgumentOutOfRangeException: a caller passed an index, length or count outside what the
// operation accepts; carries the parameter's name and a message key. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace Qor {

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(std::string paramName, std::string key)
        : std::out_of_range(key + " (parameter '" + paramName + "')"),
          paramName_(std::move(paramName)),
          key_(std::move(key)) {}

    const std::string& ParamName() const { return paramName_; }
    const std::string& Key() const { return key_; }

private:
    std::string paramName_;
    std::string key_;
};

}  // namespace Qor
