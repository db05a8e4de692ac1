// Qor::DExtensions: the tagged lines "[file] [member] hh:mm:ss.fffffff: message" written through
// the logger's instance. Callers read Qor::D::I() first and skip the call when it is null, so a
// disabled tagged log builds no text. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "common/Runtime/Debug/D.h"
#include "host/base/TimeSpan.h"
#include "host/base/TypeName.h"

namespace Qor::DExtensions {

// Callers pass their own member name and an empty source path.
void Log(const D& d, std::string_view msg, std::string_view memberName = {}, std::string_view sourceFilePath = {});
void Warning(const D& d, std::string_view msg, std::string_view memberName = {}, std::string_view sourceFilePath = {});
void Error(const D& d, std::string_view msg, std::string_view memberName = {}, std::string_view sourceFilePath = {});
// Not checked: writes nothing whatever the condition.
void Assert(const D& d, bool condition, std::string_view msg = {}, std::string_view memberName = {},
            std::string_view sourceFilePath = {});

namespace Detail {
void LogTyped(std::string_view typeName, std::string_view msg, std::string_view functions, std::string_view memberName,
              std::string_view sourceFilePath);
}  // namespace Detail

// An info line with the tag `functions` (when not empty) and the simple name of T after the member:
// "[file] [member] [functions] [T] time: message".
template <typename T>
void Log(const D& /*d*/, std::string_view msg, std::string_view functions, std::string_view memberName = {},
         std::string_view sourceFilePath = {}) {
    Detail::LogTyped(Host::TypeNameOf<T>(), msg, functions, memberName, sourceFilePath);
}

// The tagged line for a given local time of day; `typeName` (a full name; its simple part is
// printed) and `functions` are the extra tags of the typed Log, empty for the others.
std::string Line(std::string_view msg, std::string_view memberName, std::string_view sourceFilePath,
                 Host::TimeSpan timeOfDay, std::string_view functions = {}, std::string_view typeName = {});

}  // namespace Qor::DExtensions
