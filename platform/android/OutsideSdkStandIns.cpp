// The Android halves of outside SDKs the app-side adapters call: the attribution SDK's OAID reader.
// They record their calls (the bridge counts them) and do nothing else.
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"

namespace Platform::Android {

namespace {
StandInClass AdjustOaid() {
    using T = Type;
    StandInClass c("com.adjust.sdk.oaid.AdjustOaid");
    // The real reader hands the device's OAID to the attribution SDK; no such id exists here.
    c.Static("readOaid", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return {};
    });
    return c;
}
}  // namespace

std::vector<StandInClass> OutsideSdkStandInClasses() {
    return {AdjustOaid()};
}

}  // namespace Platform::Android
