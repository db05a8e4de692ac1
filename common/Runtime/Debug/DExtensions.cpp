#include "common/Runtime/Debug/DExtensions.h"

#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/base/TypeName.h"

namespace Qor::DExtensions {

namespace {

std::string_view FileName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void AppendTwoDigits(std::string& out, std::int64_t value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// hh:mm:ss, and a point with seven digits of ten-millionths when the second has a fraction.
void AppendTimeOfDay(std::string& out, Host::TimeSpan timeOfDay) {
    const std::int64_t ticks = timeOfDay.Ticks();
    AppendTwoDigits(out, ticks / Host::TimeSpan::TicksPerHour % 24);
    out.push_back(':');
    AppendTwoDigits(out, ticks / Host::TimeSpan::TicksPerMinute % 60);
    out.push_back(':');
    AppendTwoDigits(out, ticks / Host::TimeSpan::TicksPerSecond % 60);
    std::int64_t fraction = ticks % Host::TimeSpan::TicksPerSecond;
    if (fraction == 0) return;
    out.push_back('.');
    char digits[7];
    for (int k = 6; k >= 0; --k, fraction /= 10) digits[k] = static_cast<char>('0' + fraction % 10);
    out.append(digits, sizeof digits);
}

Host::TimeSpan LocalTimeOfDay() {
    return Host::DateTime::Now().TimeOfDay();
}

}  // namespace

std::string Line(std::string_view msg, std::string_view memberName, std::string_view sourceFilePath,
                 Host::TimeSpan timeOfDay, std::string_view functions, std::string_view typeName) {
    std::string line;
    line.reserve(msg.size() + memberName.size() + functions.size() + typeName.size() + 48);
    line.append("[").append(FileName(sourceFilePath)).append("] [").append(memberName);
    if (!typeName.empty()) {
        if (!functions.empty()) line.append("] [").append(functions);
        line.append("] [").append(Host::ShortTypeName(typeName));
    }
    line.append("] ");
    AppendTimeOfDay(line, timeOfDay);
    line.append(": ").append(msg);
    return line;
}

void Log(const D& /*d*/, std::string_view msg, std::string_view memberName, std::string_view sourceFilePath) {
    Host::Log::Info(Line(msg, memberName, sourceFilePath, LocalTimeOfDay()));
}

void Warning(const D& /*d*/, std::string_view msg, std::string_view memberName, std::string_view sourceFilePath) {
    Host::Log::Warning(Line(msg, memberName, sourceFilePath, LocalTimeOfDay()));
}

void Error(const D& /*d*/, std::string_view msg, std::string_view memberName, std::string_view sourceFilePath) {
    Host::Log::Error(Line(msg, memberName, sourceFilePath, LocalTimeOfDay()));
}

void Assert(const D& /*d*/, bool /*condition*/, std::string_view /*msg*/, std::string_view /*memberName*/,
            std::string_view /*sourceFilePath*/) {
    // Assertions have no output of their own, so no tagged line is made for them.
}

void Detail::LogTyped(std::string_view typeName, std::string_view msg, std::string_view functions,
                      std::string_view memberName, std::string_view sourceFilePath) {
    Host::Log::Info(Line(msg, memberName, sourceFilePath, LocalTimeOfDay(), functions, typeName));
}

}  // namespace Qor::DExtensions
