// Platform::Android::StandInClass: the definition of an Android class written in C++: its
// constructors, static and instance methods (overloaded by parameter types) and fields. Built
// once and registered with the Bridge; read from any thread afterwards.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"

namespace Platform::Android {

// One call as a method body sees it.
struct Invocation {
    const std::string& className;
    const std::string& method;
    // Null for static methods; the new object for constructors.
    JavaObject self;
    const std::vector<Value>& args;

    template <typename T>
    T Arg(std::size_t index) const {
        return FromValue<T>(args.at(index));
    }
};

// Answers a call; the result is ignored for void methods and constructors (which fill `self`).
using MethodBody = std::function<Value(const Invocation&)>;

struct MethodDef {
    std::vector<Type> params;
    Type result = Type::Void;
    MethodBody body;
};

struct FieldDef {
    Type type = Type::Int;
    // Static fields: `self` is null. Instance fields default to the object's own field values.
    std::function<Value(const JavaObject& self)> read;
};

class StandInClass {
public:
    explicit StandInClass(std::string javaName) : name_(std::move(javaName)) {}

    StandInClass& Constructor(std::vector<Type> params, MethodBody body);
    StandInClass& Static(const std::string& name, std::vector<Type> params, Type result, MethodBody body);
    StandInClass& Method(const std::string& name, std::vector<Type> params, Type result, MethodBody body);
    StandInClass& StaticField(const std::string& name, Type type, std::function<Value()> read);
    // An instance field read from the object's fields (null or zero until set).
    StandInClass& Field(const std::string& name, Type type);
    // An instance field answered by `read`.
    StandInClass& Field(const std::string& name, Type type, std::function<Value(const JavaObject& self)> read);

    const std::string& Name() const { return name_; }
    // The overloads of a method (the constructors for CallKind::Constructor); null when none.
    const std::vector<MethodDef>* Overloads(detail::CallKind kind, const std::string& name) const;
    const FieldDef* FindField(const std::string& name, bool isStatic) const;

private:
    std::string name_;
    std::vector<MethodDef> constructors_;
    std::unordered_map<std::string, std::vector<MethodDef>> statics_;
    std::unordered_map<std::string, std::vector<MethodDef>> methods_;
    std::unordered_map<std::string, FieldDef> staticFields_;
    std::unordered_map<std::string, FieldDef> fields_;
};

}  // namespace Platform::Android
