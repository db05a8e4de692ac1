// The services client's version, which its requests report (the user agent, the statistics) and
// the hub hands out as V3SDKManager::Version. A constant; any thread.
#pragma once

namespace Vyn {

inline constexpr const char* kSDKVersion = "v5.8.7-1";

}  // namespace Vyn
