// The failures of the connection package's primitives: a missing argument, a key or cipher
// operation the cryptographic library refuses, key text that is not XML or not Base64, and a
// compressed block that does not decode. None of their messages carries key material. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace Crypto {

class ArgumentNullException : public std::invalid_argument {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class CryptographicException : public std::runtime_error {
public:
    explicit CryptographicException(const std::string& message) : std::runtime_error(message) {}
};

// Text that is not well-formed XML.
class XmlException : public std::runtime_error {
public:
    explicit XmlException(const std::string& message) : std::runtime_error(message) {}
};

// Text that is not valid Base64.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

// A compressed block that announces too much or does not decode to its count.
class CompressionException : public std::runtime_error {
public:
    explicit CompressionException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Crypto
