// AndroidDeviceInfo: the Android version and the display's real size, read once through the
// bridge when first asked and fixed from then on. Off Android, or when a read fails (logged),
// the values stay 0. Main thread.
#pragma once

class AndroidDeviceInfo {
public:
    // The Android API level.
    static int SDK_INT();
    // The display's real size in pixels; only read on API levels 26 and 27, else 0.
    static int RealScreenX();
    static int RealScreenY();

private:
    struct Values {
        int sdkInt = 0;
        int realScreenX = 0;
        int realScreenY = 0;
    };
    static const Values& Read();
};
