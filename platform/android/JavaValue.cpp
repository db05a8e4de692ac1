#include "platform/android/JavaValue.h"

#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"

namespace Platform::Android {

const char* JavaTypeName(Type type) {
    switch (type) {
        case Type::Void: return "void";
        case Type::Boolean: return "boolean";
        case Type::Int: return "int";
        case Type::Long: return "long";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "java.lang.String";
        case Type::LongArray: return "long[]";
        case Type::IntArray: return "int[]";
        case Type::StringArray: return "java.lang.String[]";
        case Type::Object: return "java.lang.Object";
        case Type::Class: return "java.lang.Class";
        case Type::ObjectArray: return "java.lang.Object[]";
        case Type::ByteArray: return "byte[]";
    }
    return "?";
}

std::string JavaTypeName(const Value& value) {
    struct Namer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return JavaTypeName(Type::Boolean); }
        std::string operator()(std::int32_t) const { return JavaTypeName(Type::Int); }
        std::string operator()(std::int64_t) const { return JavaTypeName(Type::Long); }
        std::string operator()(float) const { return JavaTypeName(Type::Float); }
        std::string operator()(double) const { return JavaTypeName(Type::Double); }
        std::string operator()(const std::string&) const { return JavaTypeName(Type::String); }
        std::string operator()(const std::vector<std::int64_t>&) const { return JavaTypeName(Type::LongArray); }
        std::string operator()(const std::vector<std::int32_t>&) const { return JavaTypeName(Type::IntArray); }
        std::string operator()(const std::vector<std::string>&) const { return JavaTypeName(Type::StringArray); }
        std::string operator()(const ObjectRef& o) const { return o ? o->className : "null"; }
        std::string operator()(const ClassRef&) const { return JavaTypeName(Type::Class); }
        std::string operator()(const ProxyRef& p) const { return p ? p->InterfaceName() : "null"; }
        std::string operator()(const std::vector<ObjectRef>&) const { return JavaTypeName(Type::ObjectArray); }
        std::string operator()(const std::vector<std::uint8_t>&) const { return JavaTypeName(Type::ByteArray); }
    };
    return std::visit(Namer{}, value);
}

bool Matches(Type type, const Value& value) {
    const bool isNull = std::holds_alternative<std::monostate>(value);
    switch (type) {
        case Type::Void: return false;
        case Type::Boolean: return std::holds_alternative<bool>(value);
        case Type::Int: return std::holds_alternative<std::int32_t>(value);
        case Type::Long: return std::holds_alternative<std::int64_t>(value);
        case Type::Float: return std::holds_alternative<float>(value);
        case Type::Double: return std::holds_alternative<double>(value);
        case Type::String: return isNull || std::holds_alternative<std::string>(value);
        case Type::LongArray: return isNull || std::holds_alternative<std::vector<std::int64_t>>(value);
        case Type::IntArray: return isNull || std::holds_alternative<std::vector<std::int32_t>>(value);
        case Type::StringArray: return isNull || std::holds_alternative<std::vector<std::string>>(value);
        case Type::Object:
            return isNull || std::holds_alternative<ObjectRef>(value) || std::holds_alternative<ProxyRef>(value);
        case Type::Class: return isNull || std::holds_alternative<ClassRef>(value);
        case Type::ObjectArray: return isNull || std::holds_alternative<std::vector<ObjectRef>>(value);
        case Type::ByteArray: return isNull || std::holds_alternative<std::vector<std::uint8_t>>(value);
    }
    return false;
}

namespace {
template <typename List, typename Name>
std::string Join(const List& list, Name name) {
    std::string text = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ", ";
        text += name(list[i]);
    }
    return text + ")";
}
}  // namespace

std::string Signature(const std::vector<Value>& args) {
    return Join(args, [](const Value& v) { return JavaTypeName(v); });
}

std::string Signature(const std::vector<Type>& types) {
    return Join(types, [](Type t) { return std::string(JavaTypeName(t)); });
}

}  // namespace Platform::Android
