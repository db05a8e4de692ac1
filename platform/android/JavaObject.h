// Platform::Android::JavaObject: a shared handle on an Android-side object: made by a
// constructor of its class or answered by a call, used for instance calls and fields, dropped
// with Dispose (or by going out of scope). Any thread; the handle itself is not synchronised.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "host/base/Any.h"
#include "platform/android/JavaValue.h"

namespace Platform::Android {

// The Android-side object. Its stand-in class keeps its own data in `state`; `fields` are what
// field reads answer.
struct ObjectData {
    std::string className;
    Host::Any state;
    std::mutex fieldsMutex;
    std::unordered_map<std::string, Value> fields;
};

class JavaObject {
public:
    // Null: every call raises a java.lang.NullPointerException.
    JavaObject() = default;
    explicit JavaObject(ObjectRef object) : object_(std::move(object)) {}
    // Constructs an object of `className` with the constructor that takes `args`.
    template <typename... Args>
    explicit JavaObject(const std::string& className, Args&&... args);

    // An object made on the Android side itself (by a stand-in), without running a constructor.
    static JavaObject Make(std::string className, Host::Any state = {});

    bool IsNull() const { return object_ == nullptr; }
    explicit operator bool() const { return object_ != nullptr; }
    // "" for a null handle.
    const std::string& ClassName() const;
    const ObjectRef& Ref() const { return object_; }

    template <typename R = void, typename... Args>
    R Call(const std::string& method, Args&&... args) const;
    // A static method of the object's class.
    template <typename R = void, typename... Args>
    R CallStatic(const std::string& method, Args&&... args) const;
    template <typename T>
    T Get(const std::string& field) const;
    // Sets an instance field (stand-ins fill out-parameters this way).
    void Set(const std::string& field, Value value) const;

    // The stand-in's data of this object, or null when it holds no T.
    template <typename T>
    T* State() const {
        return object_ ? Host::As<T>(object_->state) : nullptr;
    }

    void Dispose() { object_.reset(); }
    // The same Android-side object.
    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.object_ == b.object_; }

private:
    ObjectRef object_;
};

}  // namespace Platform::Android

#include "platform/android/JavaConvert.h"
