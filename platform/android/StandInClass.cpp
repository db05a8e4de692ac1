#include "platform/android/StandInClass.h"

namespace Platform::Android {

StandInClass& StandInClass::Constructor(std::vector<Type> params, MethodBody body) {
    constructors_.push_back({std::move(params), Type::Object, std::move(body)});
    return *this;
}

StandInClass& StandInClass::Static(const std::string& name, std::vector<Type> params, Type result, MethodBody body) {
    statics_[name].push_back({std::move(params), result, std::move(body)});
    return *this;
}

StandInClass& StandInClass::Method(const std::string& name, std::vector<Type> params, Type result, MethodBody body) {
    methods_[name].push_back({std::move(params), result, std::move(body)});
    return *this;
}

StandInClass& StandInClass::StaticField(const std::string& name, Type type, std::function<Value()> read) {
    staticFields_[name] = {type, [read = std::move(read)](const JavaObject&) { return read(); }};
    return *this;
}

StandInClass& StandInClass::Field(const std::string& name, Type type) {
    fields_[name] = {type, [name, type](const JavaObject& self) -> Value {
                         {
                             std::lock_guard lock(self.Ref()->fieldsMutex);
                             auto it = self.Ref()->fields.find(name);
                             if (it != self.Ref()->fields.end()) return it->second;
                         }
                         switch (type) {
                             case Type::Boolean: return false;
                             case Type::Int: return std::int32_t{0};
                             case Type::Long: return std::int64_t{0};
                             case Type::Float: return 0.0f;
                             case Type::Double: return 0.0;
                             default: return std::monostate{};
                         }
                     }};
    return *this;
}

const std::vector<MethodDef>* StandInClass::Overloads(detail::CallKind kind, const std::string& name) const {
    if (kind == detail::CallKind::Constructor) return constructors_.empty() ? nullptr : &constructors_;
    const auto& table = kind == detail::CallKind::Static ? statics_ : methods_;
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

StandInClass& StandInClass::Field(const std::string& name, Type type,
                                  std::function<Value(const JavaObject& self)> read) {
    fields_[name] = {type, std::move(read)};
    return *this;
}

const FieldDef* StandInClass::FindField(const std::string& name, bool isStatic) const {
    const auto& table = isStatic ? staticFields_ : fields_;
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace Platform::Android
