#include "platform/android/Bridge.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/device/PlatformKind.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

// (class, method) keys, looked up by the two names without copying them.
using NamePair = std::pair<std::string, std::string>;
using NameView = std::pair<std::string_view, std::string_view>;
// Orders keys by class name, then by method name. is_transparent lets find take a NameView, so a
// lookup builds no strings.
struct ByNames {
    using is_transparent = void;
    static NameView View(const NamePair& key) { return {key.first, key.second}; }
    static NameView View(const NameView& key) { return key; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return View(a) < View(b);
    }
};

struct Registry {
    std::mutex mutex;
    // Shared and const, so a call that holds a definition keeps it alive when Register or Reset
    // replaces the entry.
    std::unordered_map<std::string, std::shared_ptr<const StandInClass>> classes;
    // Kept apart from the definitions, so clearing the flag brings the class back as it was.
    std::unordered_set<std::string> missing;
    std::map<NamePair, MethodBody, ByNames> scripts;
    std::map<NamePair, int, ByNames> counts;

    Registry() { AddDefaults(); }

    // Under the lock (or before anyone can see the registry).
    void AddDefaults() {
        for (auto* group :
             {&ActivityStandInClasses, &DeviceStandInClasses, &AndroidUtilityStandInClasses, &MemoryStandInClasses,
              &VynDebugStandInClasses, &VynAdPermissionsStandInClasses, &VynAudioRecordStandInClasses,
              &VynNetworkStandInClasses, &PhoneStandInClasses, &VynChatStandInClasses, &VynDeviceStandInClasses,
              &VynDiagnoseStandInClasses, &OutsideSdkStandInClasses, &VynAicsStandInClasses,
              &VynActivityLifecycleStandInClasses, &EnvironmentStandInClasses, &VynLoginStandInClasses,
              &VynPushStandInClasses, &VynAlbumStandInClasses, &AndroidDialogStandInClasses, &PlayerViewStandInClasses,
              &VynGooglePayStandInClasses, &VynPayStandInClasses, &VynStorePayStandInClasses,
              &SharedPreferencesStandInClasses}) {
            for (auto& definition : (*group)()) {
                // The name is read before the definition is moved from. A later group that defines
                // the same name replaces the earlier entry.
                auto name = definition.Name();
                classes[name] = std::make_shared<const StandInClass>(std::move(definition));
            }
        }
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

[[noreturn]] void ThrowClassNotFound(const std::string& className) {
    throw AndroidException("java.lang.ClassNotFoundException", className);
}

// The class, when it can be reached from here: on Android, registered and not made missing.
std::shared_ptr<const StandInClass> Reach(Registry& registry, const std::string& className) {
    // The caller holds the registry mutex, since both the classes and the missing set are read
    // below.
    if (!Host::Platform::IsAndroid()) ThrowClassNotFound(className);
    auto it = registry.classes.find(className);
    if (it == registry.classes.end() || registry.missing.contains(className)) ThrowClassNotFound(className);
    return it->second;
}

bool ArgumentsMatch(const MethodDef& def, const std::vector<Value>& args) {
    if (def.params.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!Matches(def.params[i], args[i])) return false;
    }
    return true;
}

// The signature and result type are added only when the name exists and the arguments or result
// did not fit. An unknown static foo in class X gives "no static method 'foo' in class X".
[[noreturn]] void ThrowNoSuchMethod(detail::CallKind kind, const std::string& className, const std::string& method,
                                    const std::vector<Value>& args, std::optional<Type> expected, bool nameKnown) {
    std::string text;
    if (kind == detail::CallKind::Constructor) {
        text = "no constructor " + Signature(args) + " in class " + className;
    } else {
        text = std::string(kind == detail::CallKind::Static ? "no static method '" : "no method '") + method;
        if (nameKnown) {
            text += Signature(args);
            if (expected) text += std::string(" returning ") + JavaTypeName(*expected);
        }
        text += "' in class " + className;
    }
    throw AndroidException("java.lang.NoSuchMethodError", text);
}

}  // namespace

JavaClass::JavaClass(std::string javaName) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Throws before the name is stored. Only the name is kept, so each later call looks the class
    // up again and fails if it has since been made missing.
    Reach(registry, javaName);
    name_ = std::move(javaName);
}

void Bridge::Register(StandInClass definition) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto name = definition.Name();
    registry.classes[name] = std::make_shared<const StandInClass>(std::move(definition));
}

void Bridge::Reset() {
    auto& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        registry.classes.clear();
        registry.missing.clear();
        registry.scripts.clear();
        registry.counts.clear();
        registry.AddDefaults();
    }
    // These run after the registry mutex is released, so it is not held while other state is being
    // reset.
    StandIns::Reset();
    ScriptedStore::Reset();
}

void Bridge::Script(const std::string& className, const std::string& method, MethodBody answer) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.scripts[{className, method}] = std::move(answer);
}

void Bridge::Answer(const std::string& className, const std::string& method, Value result) {
    Script(className, method, [result = std::move(result)](const Invocation&) { return result; });
}

void Bridge::Throw(const std::string& className, const std::string& method, std::string javaExceptionClass,
                   std::string message) {
    // Invoke counts a call before it runs this body, so a call that throws here is still counted.
    Script(className, method,
           [javaExceptionClass = std::move(javaExceptionClass), message = std::move(message)](
               const Invocation&) -> Value { throw AndroidException(javaExceptionClass, message); });
}

void Bridge::Unscript(const std::string& className, const std::string& method) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.scripts.erase({className, method});
}

void Bridge::SetMissing(const std::string& className, bool missing) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (missing) {
        registry.missing.insert(className);
    } else {
        registry.missing.erase(className);
    }
}

int Bridge::CallCount(const std::string& className, const std::string& method) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Uses find rather than indexing, so asking about a method that was not called adds no entry.
    auto it = registry.counts.find(NameView{className, method});
    return it == registry.counts.end() ? 0 : it->second;
}

namespace detail {

// One set per thread, so leasing a list needs no lock.
Host::ScratchLists<Value>& ArgumentLists() {
    thread_local Host::ScratchLists<Value> lists;
    return lists;
}

Value Invoke(CallKind kind, const std::string& className, const std::string& method, const ObjectRef& self,
             const std::vector<Value>& args, std::optional<Type> expected) {
    auto& registry = TheRegistry();
    std::shared_ptr<const StandInClass> definition;
    MethodBody script;
    {
        std::lock_guard lock(registry.mutex);
        definition = Reach(registry, className);
        // The script is copied, so an Unscript or Reset during the call does not take it away.
        if (auto it = registry.scripts.find(NameView{className, method}); it != registry.scripts.end())
            script = it->second;
    }

    // The body runs without the lock: stand-ins call back into the bridge.
    const MethodDef* match = nullptr;
    const auto* overloads = definition->Overloads(kind, method);
    if (overloads) {
        for (const auto& def : *overloads) {
            // The result type must be equal, with no widening: asking for an int from a method
            // declared Boolean finds no overload. Constructors skip the test, because their caller
            // asks for an object whatever the body's declared result.
            const bool resultFits = kind == CallKind::Constructor || !expected || *expected == def.result;
            if (resultFits && ArgumentsMatch(def, args)) {
                match = &def;
                break;
            }
        }
    }
    // A declared name with no fitting overload throws even when it is scripted. A script stands on
    // its own only for an undeclared name, and then match stays null below.
    if (!match && (overloads || !script)) ThrowNoSuchMethod(kind, className, method, args, expected, overloads);
    {
        std::lock_guard lock(registry.mutex);
        auto counted = registry.counts.find(NameView{className, method});
        if (counted == registry.counts.end()) counted = registry.counts.emplace(NamePair{className, method}, 0).first;
        ++counted->second;
    }

    // A constructor's object exists before its body runs, so the body or a script can fill it
    // through the invocation. The body's own result is then dropped and the object returned.
    JavaObject target = kind == CallKind::Constructor ? JavaObject::Make(className) : JavaObject(self);
    const Invocation invocation{className, method, target, args};
    Value result = script ? script(invocation) : match->body(invocation);
    if (kind == CallKind::Constructor) return target.Ref();
    // A script's value is discarded when the declared method is void.
    if (match && match->result == Type::Void) return std::monostate{};
    return result;
}

Value ReadField(const std::string& className, const std::string& field, const ObjectRef& self,
                std::optional<Type> expected) {
    auto& registry = TheRegistry();
    std::shared_ptr<const StandInClass> definition;
    {
        std::lock_guard lock(registry.mutex);
        definition = Reach(registry, className);
    }
    // A null self selects the static fields. A field of another type than the one asked for is
    // reported as missing, not converted.
    const FieldDef* def = definition->FindField(field, self == nullptr);
    if (!def || (expected && *expected != def->type)) {
        throw AndroidException("java.lang.NoSuchFieldError", std::string(self ? "no field '" : "no static field '") +
                                                                 field + "' in class " + className);
    }
    return def->read(JavaObject(self));
}

void ThrowNullHandle(const std::string& member) {
    throw AndroidException("java.lang.NullPointerException", "'" + member + "' on a null handle");
}

}  // namespace detail

}  // namespace Platform::Android
