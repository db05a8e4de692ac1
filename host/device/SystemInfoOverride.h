// Host::SystemInfoOverride: replaces some device values for the life of the scope (tests), on top
// of any scope already active, and restores the previous values when it ends. Main thread.
#pragma once

#include "host/device/SystemInfo.h"

namespace Host {

class SystemInfoOverride {
public:
    explicit SystemInfoOverride(const SystemInfoValues& values);
    ~SystemInfoOverride();
    SystemInfoOverride(const SystemInfoOverride&) = delete;
    SystemInfoOverride& operator=(const SystemInfoOverride&) = delete;

private:
    SystemInfoValues previous_;
};

}  // namespace Host
