// Qor::ResourceManagement::RetrieveResult: the outcome of a retrieval (a download, a bundle
// request): what was asked for, why it failed, and the kind of failure; and HResult, the system
// codes of a failed file operation mapped to that kind.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "host/base/EnumNames.h"

namespace Qor::ResourceManagement {

enum class ErrorCode : std::int32_t { Unknown, Success, DiskFull, IOException, UserCancel, DataProcessFailed };
HOST_ENUM_NAMES(ErrorCode, Unknown, Success, DiskFull, IOException, UserCancel, DataProcessFailed);

struct RetrieveResult {
    std::string Target;
    std::string Error;
    ErrorCode Code = ErrorCode::Unknown;

    static RetrieveResult clear() { return {}; }
    static RetrieveResult success() { return {"", "", ErrorCode::Success}; }
};

// An error of a file operation that carries its system code.
class SystemError : public std::runtime_error {
public:
    SystemError(const std::string& message, std::int32_t code) : std::runtime_error(message), code_(code) {}
    std::int32_t Code() const { return code_; }

private:
    std::int32_t code_;
};

struct HResult {
    static constexpr std::int32_t ERROR_HANDLE_DISK_FULL = -2147024857;
    static constexpr std::int32_t ERROR_DISK_FULL = -2147024784;
    // Any other failure.
    static constexpr std::int32_t E_FAIL = -2147467259;

    static ErrorCode ToErrorCode(std::int32_t code);
    // The system code of a caught error: a SystemError's own, else E_FAIL.
    static std::int32_t Of(const std::exception_ptr& error);
};

}  // namespace Qor::ResourceManagement
