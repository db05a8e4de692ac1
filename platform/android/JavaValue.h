// Platform::Android::Value: one argument, result or field of a call across the Android bridge, in
// the Java types the Android side speaks (primitives, strings, arrays, objects, classes, proxies).
// Plain values; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::Android {

struct ObjectData;  // the Android-side object behind a JavaObject handle
class JavaProxy;

using ObjectRef = std::shared_ptr<ObjectData>;
using ProxyRef = std::shared_ptr<JavaProxy>;
// A Java class passed as a value (what getClass() answers and Class parameters take).
struct ClassRef {
    std::string name;
};

// std::monostate is Java's null (and "no result" for void methods).
using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                           std::vector<std::int64_t>, std::vector<std::int32_t>, std::vector<std::string>, ObjectRef,
                           ClassRef, ProxyRef, std::vector<ObjectRef>, std::vector<std::uint8_t>>;

// The Java types of parameters, results and fields. Object takes object handles and proxies;
// ObjectArray is an array of objects (what getProcessMemoryInfo answers, for example); ByteArray a
// byte[] (image bytes, for example).
enum class Type {
    Void,
    Boolean,
    Int,
    Long,
    Float,
    Double,
    String,
    LongArray,
    IntArray,
    StringArray,
    Object,
    Class,
    ObjectArray,
    ByteArray
};
HOST_ENUM_NAMES(Type, Void, Boolean, Int, Long, Float, Double, String, LongArray, IntArray, StringArray, Object, Class,
                ObjectArray, ByteArray);

// The Java spelling of a type ("long", "java.lang.String", "long[]").
const char* JavaTypeName(Type type);
// The Java type a value has, for messages: an object's class, a proxy's interface, "null".
std::string JavaTypeName(const Value& value);
// Whether `value` may be passed where `type` is declared: the exact primitive, or null or a
// matching reference for reference types.
bool Matches(Type type, const Value& value);
// "(long, int)": the argument types of a call, for messages.
std::string Signature(const std::vector<Value>& args);
std::string Signature(const std::vector<Type>& types);

}  // namespace Platform::Android
