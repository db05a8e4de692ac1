// The vibrator service (records every call), the window manager's default display (its real
// size and rotation from the settings) and the build facts.
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

// The lambda takes the call by reference and moves it into the list, so it relies on Record
// running it before returning.
void RecordVibrator(VibratorCall call) {
    StandIns::Record([&](StandInRecords& r) { r.vibratorCalls.push_back(std::move(call)); });
}

StandInClass Vibrator() {
    using T = Type;
    using Kind = VibratorCall::Kind;
    StandInClass c("android.os.SystemVibrator");
    c.Method("hasVibrator", {}, T::Boolean, [](const Invocation&) -> Value {
        // Queries are recorded beside the actions: hasVibrator followed by vibrate(50) leaves two
        // entries, HasVibrator and then Vibrate with 50 milliseconds.
        RecordVibrator({.kind = Kind::HasVibrator});
        return StandIns::Settings().hasVibrator;
    });
    c.Method("vibrate", {T::Long}, T::Void, [](const Invocation& call) -> Value {
        RecordVibrator({.kind = Kind::Vibrate, .milliseconds = call.Arg<std::int64_t>(0)});
        return {};
    });
    c.Method("vibrate", {T::LongArray, T::Int}, T::Void, [](const Invocation& call) -> Value {
        auto pattern = call.Arg<std::vector<std::int64_t>>(0);
        const auto repeat = call.Arg<std::int32_t>(1);
        // Android refuses a repeat index outside the pattern.
        if (repeat < -1 || repeat >= static_cast<std::int32_t>(pattern.size())) {
            // Thrown before anything is recorded, so a refused call leaves no entry. A pattern of
            // 3 steps accepts -1 to 2, and a repeat of 3 gives "length=3; index=3". An empty
            // pattern accepts only -1.
            throw AndroidException("java.lang.ArrayIndexOutOfBoundsException",
                                   "length=" + std::to_string(pattern.size()) + "; index=" + std::to_string(repeat));
        }
        RecordVibrator({.kind = Kind::VibratePattern, .pattern = std::move(pattern), .repeat = repeat});
        return {};
    });
    c.Method("cancel", {}, T::Void, [](const Invocation&) -> Value {
        RecordVibrator({.kind = Kind::Cancel});
        return {};
    });
    return c;
}

// Each call makes a new Display object that holds no size of its own; its methods read the
// settings when they are called.
StandInClass WindowManager() {
    StandInClass c("android.view.WindowManagerImpl");
    c.Method("getDefaultDisplay", {}, Type::Object,
             [](const Invocation&) -> Value { return JavaObject::Make("android.view.Display").Ref(); });
    return c;
}

StandInClass Display() {
    StandInClass c("android.view.Display");
    // Fills the Point it is given, as Android does.
    c.Method("getRealSize", {Type::Object}, Type::Void, [](const Invocation& call) -> Value {
        auto point = RequiredObject(call, 0);
        // One copy serves both coordinates, so width and height come from the same settings. With
        // 1080 by 2400 the caller's Point ends with x 1080 and y 2400.
        const auto settings = StandIns::Settings();
        point.Set("x", settings.displayWidth);
        point.Set("y", settings.displayHeight);
        return {};
    });
    c.Method("getRotation", {}, Type::Int,
             [](const Invocation&) -> Value { return StandIns::Settings().displayRotation; });
    return c;
}

StandInClass Point() {
    StandInClass c("android.graphics.Point");
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    // Indexing args directly relies on ArgumentsMatch having compared the argument count first.
    // For Point(3, 4), Invoke has already made the object, and this body sets its x to 3 and y to
    // 4.
    c.Constructor({Type::Int, Type::Int}, [](const Invocation& call) -> Value {
        call.self.Set("x", call.args[0]);
        call.self.Set("y", call.args[1]);
        return {};
    });
    c.Field("x", Type::Int);
    c.Field("y", Type::Int);
    return c;
}

StandInClass Build() {
    StandInClass c("android.os.Build");
    // The getters run at each read, so a changed setting shows the next time the field is read.
    c.StaticField("MODEL", Type::String, [] { return Value(StandIns::Settings().model); });
    c.StaticField("MANUFACTURER", Type::String, [] { return Value(StandIns::Settings().manufacturer); });
    return c;
}

// A nested Java class is opened by its binary name, with a dollar sign before the inner name.
StandInClass BuildVersion() {
    StandInClass c("android.os.Build$VERSION");
    c.StaticField("SDK_INT", Type::Int, [] { return Value(StandIns::Settings().sdkInt); });
    c.StaticField("RELEASE", Type::String, [] { return Value(StandIns::Settings().osRelease); });
    return c;
}

}  // namespace

// A class defined above must be listed here to reach the registry; otherwise opening it raises
// ClassNotFoundException.
std::vector<StandInClass> DeviceStandInClasses() {
    return {Vibrator(), WindowManager(), Display(), Point(), Build(), BuildVersion()};
}

}  // namespace Platform::Android
