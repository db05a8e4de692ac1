/*
 * Keeps the app's values in one setting. Each accessor copies the whole set through Get, so code
 * that needs several matching fields should call Get once and read them from that copy.
 */
#include "host/device/AppInfo.h"

#include "host/base/RunSetting.h"

namespace Host {

namespace {
RunSetting<AppInfoValues> g_values;
}  // namespace

AppInfoValues AppInfo::Get() {
    return g_values.Get();
}
void AppInfo::Set(AppInfoValues values) {
    g_values.Set(std::move(values));
}

std::string AppInfo::Identifier() {
    return Get().identifier;
}
std::string AppInfo::Version() {
    return Get().version;
}
std::string AppInfo::ProductName() {
    return Get().productName;
}
bool AppInfo::Is64Bit() {
    return Get().is64Bit;
}
bool AppInfo::IsDevelopmentBuild() {
    return Get().developmentBuild;
}

}  // namespace Host
