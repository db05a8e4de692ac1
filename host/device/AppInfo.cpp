#include "host/device/AppInfo.h"

#include <mutex>

namespace Host {

namespace {
std::mutex g_mutex;
AppInfoValues g_values;
}  // namespace

AppInfoValues AppInfo::Get() {
    std::lock_guard lock(g_mutex);
    return g_values;
}

void AppInfo::Set(AppInfoValues values) {
    std::lock_guard lock(g_mutex);
    g_values = std::move(values);
}

std::string AppInfo::Identifier() { return Get().identifier; }
std::string AppInfo::Version() { return Get().version; }
std::string AppInfo::ProductName() { return Get().productName; }
bool AppInfo::Is64Bit() { return Get().is64Bit; }
bool AppInfo::IsDevelopmentBuild() { return Get().developmentBuild; }

}  // namespace Host
