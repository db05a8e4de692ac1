// iOSDeviceInfo: what the UI asks about an iPhone. This build has no iPhone side, so it answers
// as an older system would. Any thread.
#pragma once

class iOSDeviceInfo {
public:
    static constexpr bool IOS_13_OR_NEWER() { return false; }
};
