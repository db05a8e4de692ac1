// The Android halves of outside SDKs the app-side adapters call: the attribution SDK's OAID reader;
// and the list of installed packages that the share adapters look through. They record their calls
// (the bridge counts them) and do nothing else.
#include <string>

#include "platform/android/AndroidException.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaObject.h"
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

using List = std::vector<Value>;

StandInClass ArrayList() {
    using T = Type;
    StandInClass c("java.util.ArrayList");
    c.Constructor({}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = List{};
        return {};
    });
    c.Constructor({T::Int}, [](const Invocation& call) -> Value {
        if (call.Arg<std::int32_t>(0) < 0)
            throw AndroidException("java.lang.IllegalArgumentException",
                                   "Illegal Capacity: " + std::to_string(call.Arg<std::int32_t>(0)));
        call.self.Ref()->state = List{};
        return {};
    });
    // Appends one element (the pay classes hand over product ids this way).
    for (const Type element : {T::String, T::Object}) {
        c.Method("add", {element}, T::Boolean, [](const Invocation& call) -> Value {
            auto* items = call.self.State<List>();
            if (!items) return false;
            items->push_back(call.args.at(0));
            return true;
        });
    }
    // Adds every element of another list; a null list raises as the real one does.
    c.Method("addAll", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        const JavaObject other = RequiredObject(call, 0);
        auto* items = call.self.State<List>();
        const auto* added = other.State<List>();
        if (!items || !added || added->empty()) return false;
        const List copy = *added;  // the list may be added to itself
        items->insert(items->end(), copy.begin(), copy.end());
        return true;
    });
    c.Method("clear", {}, T::Void, [](const Invocation& call) -> Value {
        if (auto* items = call.self.State<List>()) items->clear();
        return {};
    });
    c.Method("size", {}, T::Int, [](const Invocation& call) -> Value {
        const auto* items = call.self.State<List>();
        return static_cast<std::int32_t>(items ? items->size() : 0);
    });
    c.Method("get", {T::Int}, T::Object, [](const Invocation& call) -> Value {
        const auto* items = call.self.State<List>();
        const auto index = call.Arg<std::int32_t>(0);
        if (!items || index < 0 || static_cast<std::size_t>(index) >= items->size())
            throw AndroidException("java.lang.IndexOutOfBoundsException", "Index: " + std::to_string(index));
        return (*items)[static_cast<std::size_t>(index)];
    });
    return c;
}

StandInClass PackageInfo() {
    StandInClass c("android.content.pm.PackageInfo");
    c.Field("packageName", Type::String);
    return c;
}
}  // namespace

Value InstalledPackageList(const std::vector<std::string>& packageNames) {
    List items;
    for (const auto& name : packageNames) {
        auto info = JavaObject::Make("android.content.pm.PackageInfo");
        info.Set("packageName", name);
        items.push_back(info.Ref());
    }
    return JavaObject::Make("java.util.ArrayList", std::move(items)).Ref();
}

std::vector<StandInClass> OutsideSdkStandInClasses() {
    return {AdjustOaid(), ArrayList(), PackageInfo()};
}

}  // namespace Platform::Android
