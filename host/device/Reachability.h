// Host::Reachability: how the device reaches the network now. A setting the platform (or a test)
// changes at any time; the default is a local area network. Any thread.
#pragma once

#include <atomic>

#include "host/base/EnumNames.h"

namespace Host {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
HOST_ENUM_NAMES(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork);

class Reachability {
public:
    static NetworkReachability Current() { return Slot().load(); }
    static void Set(NetworkReachability value) { Slot().store(value); }

private:
    static std::atomic<NetworkReachability>& Slot() {
        static std::atomic<NetworkReachability> value{NetworkReachability::ReachableViaLocalAreaNetwork};
        return value;
    }
};

}  // namespace Host
