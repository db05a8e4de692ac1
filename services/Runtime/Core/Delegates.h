// The callback shapes through which the services client's results and changes travel. Each is
// called on the thread its operation documents (public results: the main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vyn {

// The callback of every public operation: (requestSucceed, errorCode, errMsg, data); errorCode is
// a Codes value or the operation's own.
template <typename T>
using OnVynFinish = std::function<void(bool requestSucceed, std::int32_t errorCode, const std::string& errMsg, T data)>;
// The callback of calls into the Android channel SDKs.
template <typename T>
using OnVynSDKFinish = std::function<void(bool success, std::int32_t errorCode, const std::string& errMsg, T data)>;
// Turns a parsed reply into the caller's result type.
template <typename F, typename T>
using OnParse = std::function<T(F data)>;
// Converts one value into another.
template <typename F, typename T>
using OnConvert = std::function<T(F from)>;
// A change notification.
template <typename T>
using OnChange = std::function<void(T obj)>;
// Edits an object in place and answers whether it changed.
template <typename T>
using OnUpdate = std::function<bool(T obj)>;

}  // namespace Vyn
