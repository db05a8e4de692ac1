// Host::SaveError: what the save store throws when a call cannot be done as asked; the message
// names the key or file. Any thread.
#pragma once

#include <stdexcept>
#include <string>

#include "host/base/EnumNames.h"

namespace Host {

enum class SaveErrorKind {
    NotFound,      // the key, file or folder does not exist
    TypeMismatch,  // the key holds a value of another type than the one asked for
    Corrupt,       // the file or the stored value cannot be read
    Unsupported,   // a setting or value type the store does not handle
    Io,            // the file system refused a read or write
};
HOST_ENUM_NAMES(SaveErrorKind, NotFound, TypeMismatch, Corrupt, Unsupported, Io);

class SaveError : public std::runtime_error {
public:
    SaveError(SaveErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    SaveErrorKind Kind() const { return kind_; }

private:
    SaveErrorKind kind_;
};

}  // namespace Host
