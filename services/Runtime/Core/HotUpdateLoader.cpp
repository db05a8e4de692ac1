#include "services/Runtime/Core/HotUpdateLoader.h"

#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
void LogWhenOn(const char* what) {
    if (!VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false)) return;
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(what);
}
}  // namespace

HotUpdateLoader& HotUpdateLoader::Instance() {
    static HotUpdateLoader loader;
    return loader;
}

void HotUpdateLoader::LoadLocalDll() {
    LogWhenOn("Hot update: no local self-update to load on this host.");
}

void HotUpdateLoader::SlientDownloadDll() {
    LogWhenOn("Hot update: self-update downloads are not available on this host.");
}

}  // namespace Vyn
