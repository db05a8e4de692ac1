// Platform::Android::AndroidException: an exception raised on the Android side of the bridge,
// carrying the Java exception class and its message, so callers can catch it and take their
// fallbacks. Thrown on whichever thread made the call.
#pragma once

#include <exception>
#include <string>

namespace Platform::Android {

class AndroidException : public std::exception {
public:
    AndroidException(std::string javaClassName, std::string message);

    // The Java exception class, e.g. "java.lang.NoSuchMethodError".
    const std::string& JavaClassName() const { return javaClassName_; }
    const std::string& Message() const { return message_; }
    // "<class>: <message>", as Java prints it ("<class>" alone when there is no message).
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string javaClassName_;
    std::string message_;
    std::string text_;
};

}  // namespace Platform::Android
