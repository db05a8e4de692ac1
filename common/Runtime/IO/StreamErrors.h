// The errors a stream operation raises for its caller's mistakes: a missing stream, a closed one,
// one that cannot do what is asked. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace Qor {

// A required argument was missing; carries its name.
class ArgumentNullException : public std::invalid_argument {
public:
    explicit ArgumentNullException(std::string paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// The object was closed; carries the object's name (may be empty) and the message key.
class ObjectDisposedException : public std::logic_error {
public:
    ObjectDisposedException(std::string objectName, std::string message)
        : std::logic_error(message), objectName_(std::move(objectName)), message_(std::move(message)) {}
    const std::string& ObjectName() const { return objectName_; }
    const std::string& Message() const { return message_; }

private:
    std::string objectName_;
    std::string message_;
};

class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Qor
