// Host::Reachability: how the device reaches the network now. A setting the platform (or a test)
// changes at any time, per run (Host::RunSetting); the default is a local area network. Any thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/RunSetting.h"

namespace Host {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
HOST_ENUM_NAMES(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork);

class Reachability {
public:
    static NetworkReachability Current() { return Slot().Get(); }
    static void Set(NetworkReachability value) { Slot().Set(value); }

private:
    static RunSetting<NetworkReachability>& Slot() {
        static RunSetting<NetworkReachability> value{NetworkReachability::ReachableViaLocalAreaNetwork};
        return value;
    }
};

}  // namespace Host
