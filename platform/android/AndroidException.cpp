/*
 * Builds the exception text once in the constructor, so what() can return a pointer without
 * allocating.
 */
#include "platform/android/AndroidException.h"

namespace Platform::Android {

AndroidException::AndroidException(std::string javaClassName, std::string message)
    : javaClassName_(std::move(javaClassName)), message_(std::move(message)) {
    text_ = message_.empty() ? javaClassName_ : javaClassName_ + ": " + message_;
}

}  // namespace Platform::Android
