// The self-update package the stand-in services offer (and the services client's tests load): its
// "Vyn.HotUpdate.HotUpdateManager.Start" registers the reported client version with the hub it
// was loaded into, and a push registration hook that logs and then registers as the client does. Built three ways: the
// sample itself, one whose Start throws and one whose entry type is named differently.
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/base/CodePackage.h"
#include "host/base/Threads.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/Runtime/Utils/LogUtil.h"

#ifndef VYN_SAMPLE_ENTRY_TYPE
#define VYN_SAMPLE_ENTRY_TYPE "Vyn.HotUpdate.HotUpdateManager"
#endif

namespace {

class SampleVersion : public Vyn::IV3SDKManager {
public:
    std::string HotUpdateVersion() const override { return "v5.8.7-1-sample"; }
};

class SamplePushHook : public Vyn::ISDKPushHotUpdate {
public:
    void RegisterPushTokenToSNS(std::shared_ptr<Vyn::DeviceRegisterSNSArgs> args,
                                Vyn::SDKPush::InitCallBack callBack) override {
        if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I()) log->Log("HotUpdate sample registers the push token");
        Vyn::SDKPush::RegisterPushTokenToSNS(std::move(args), std::move(callBack));
    }
};

void Start() {
#ifdef VYN_SAMPLE_THROWS
    throw std::runtime_error("the sample's start failed");
#else
    if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I())
        log->Log(Host::Threads::IsMainThread() ? "HotUpdate sample started on the main thread"
                                               : "HotUpdate sample started off the main thread");
    if (Vyn::V3SDKManager* hub = Vyn::V3SDKManager::Instance()) hub->ISDKManager = std::make_shared<SampleVersion>();
    if (Vyn::SDKPush* push = Vyn::SDKPush::Instance()) push->HotUpdate = std::make_shared<SamplePushHook>();
#endif
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HostPackageMethod vyn_package_lookup(const char* type,
                                                                                       const char* method) {
    if (std::strcmp(type, VYN_SAMPLE_ENTRY_TYPE) == 0 && std::strcmp(method, "Start") == 0) return &Start;
    return nullptr;
}
