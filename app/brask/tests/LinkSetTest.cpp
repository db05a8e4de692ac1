// A host started from the game executable's own link set: what registers itself from static
// objects (the store channels, each in its own file of a static library) is there before the
// first scene, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/Runtime/Utils/FrameworkHooks.h"
#include "host/engine/Engine.h"
#include "host/testing/TempFolder.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace {

TEST(AppLinkSetTest, AHostStartedFromTheAppsLinkSetRegistersEveryStoreChannelOnce) {
    Host::Testing::TempFolder folder{"brask-linkset"};
    Host::EngineOptions options;
    options.persistentFolder = folder.path() + "/persistent";
    options.cacheFolder = folder.path() + "/cache";
    if (!Qor::FrameworkHooks::IsInstalled()) Qor::FrameworkHooks::Install();
    Host::Engine engine(options);

    const auto& proxies = Vyn::SDKPayV3Proxy::Proxies();
    for (const char* provider :
         {"gplay", "googleChannelPay", "android", "huaweihms", "flexion", "catappult", "alipayv2", "paypal", "weixin",
          "weixinh5", "aggregate"}) {
        const auto it = proxies.find(provider);
        ASSERT_NE(it, proxies.end()) << provider << " is not registered";
        ASSERT_NE(it->second, nullptr) << provider;
        EXPECT_EQ(it->second->Mode(), provider);
        const auto sameChannel = [&](const auto& entry) { return entry.second == it->second; };
        EXPECT_EQ(std::count_if(proxies.begin(), proxies.end(), sameChannel), 1) << provider;
    }
}

}  // namespace
