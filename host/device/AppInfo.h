// Host::AppInfo: what the app says about itself (identifier, version, product name, build flags),
// set once by the app at start-up; the defaults describe this build. Per run (Host::RunSetting): set
// while a host runs it goes with that run. Any thread.
#pragma once

#include <string>

namespace Host {

struct AppInfoValues {
    std::string identifier = "com.brask.game";
    std::string version = "0.1.0";
    std::string productName = "brask";
    bool is64Bit = sizeof(void*) == 8;
#ifdef NDEBUG
    bool developmentBuild = false;
#else
    bool developmentBuild = true;
#endif
};

class AppInfo {
public:
    static std::string Identifier();
    static std::string Version();
    static std::string ProductName();
    static bool Is64Bit();
    static bool IsDevelopmentBuild();

    static AppInfoValues Get();
    static void Set(AppInfoValues values);
};

}  // namespace Host
