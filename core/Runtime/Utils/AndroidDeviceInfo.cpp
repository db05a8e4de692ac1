/*
 * Serves three device values from one cached struct; whichever getter is called first triggers the
 * whole read.
 */
#include "core/Runtime/Utils/AndroidDeviceInfo.h"

#include <exception>

#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/base/Log.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

int AndroidDeviceInfo::SDK_INT() {
    return Read().sdkInt;
}
int AndroidDeviceInfo::RealScreenX() {
    return Read().realScreenX;
}
int AndroidDeviceInfo::RealScreenY() {
    return Read().realScreenY;
}

const AndroidDeviceInfo::Values& AndroidDeviceInfo::Read() {
    // An exception leaving this initializer would make the next call run it again. Both reads
    // catch std::exception, so such a failure is kept as 0 and not retried.
    static const Values values = [] {
        Values v;
        try {
            v.sdkInt = JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
        } catch (const std::exception& e) {
            Host::Log::Error(e.what());
        }
        // The real size is asked on API levels 26 and 27 only.
        if (v.sdkInt == 26 || v.sdkInt == 27) {
            // Not reached when the version read failed, as sdkInt is then still 0.
            try {
                JavaObject activity = Qor::Android::AndroidUtility::GetCurrentActivity();
                JavaObject display =
                    activity.Call<JavaObject>("getWindowManager").Call<JavaObject>("getDefaultDisplay");
                JavaObject size("android.graphics.Point");
                display.Call("getRealSize", size);
                // Both values are read before either is stored, so a failure on y does not leave x
                // set alone.
                const int x = size.Get<int>("x");
                const int y = size.Get<int>("y");
                v.realScreenX = x;
                v.realScreenY = y;
            } catch (const std::exception& e) {
                Host::Log::Error(e.what());
            }
        }
        return v;
    }();
    return values;
}
