#include "common/Runtime/Collection/StringMixedDictionary.h"

namespace {

using Host::RegisterType;

// Each list class is stored as its two lists.
template <typename L>
Host::TypeRegistration DescribeList(std::string_view name) {
    using Keys = decltype(L::Keys);
    using Values = decltype(L::Values);
    return RegisterType<L>(name)
        .Field("Keys", static_cast<Keys L::*>(&L::Keys))
        .Field("Values", static_cast<Values L::*>(&L::Values));
}

const Host::TypeRegistration kIntValues = DescribeList<IntValues>("IntValues");
const Host::TypeRegistration kFloatValues = DescribeList<FloatValues>("FloatValues");
const Host::TypeRegistration kDoubleValues = DescribeList<DoubleValues>("DoubleValues");
const Host::TypeRegistration kStringValues = DescribeList<StringValues>("StringValues");
const Host::TypeRegistration kBoolValues = DescribeList<BoolValues>("BoolValues");
const Host::TypeRegistration kVec2Values = DescribeList<Vec2Values>("Vec2Values");
const Host::TypeRegistration kVec3Values = DescribeList<Vec3Values>("Vec3Values");
const Host::TypeRegistration kColorValues = DescribeList<ColorValues>("ColorValues");
const Host::TypeRegistration kObjectValues = DescribeList<ObjectValues>("ObjectValues");

// Adds every pair of `list` as a variant of the list's value type.
template <typename V, typename L>
void AddAll(StringMixedDictionary& dict, const L& list) {
    auto e = list.GetEnumerator();
    while (e.MoveNext()) dict.Add(e.Current().first, Qor::MixedValue::New<V>(e.Current().second));
}

// Appends `value` to `list` when it holds exactly the list's value type.
template <typename L>
bool DispatchTo(L& list, const std::string& key, const Qor::MixedValue& value) {
    using V = typename decltype(L::Values)::value_type;
    if (!value.Holds<V>()) return false;
    list.Add(key, value.GetValue<V>());
    return true;
}

}  // namespace

// The lists are registered before the dictionary that stores them.
const Host::TypeRegistration StringMixedDictionary::reflection_ =
    RegisterType<StringMixedDictionary>("StringMixedDictionary")
        .Field("intValues", &StringMixedDictionary::intValues)
        .Field("floatValues", &StringMixedDictionary::floatValues)
        .Field("doubleValues", &StringMixedDictionary::doubleValues)
        .Field("boolValues", &StringMixedDictionary::boolValues)
        .Field("stringValues", &StringMixedDictionary::stringValues)
        .Field("vec2Values", &StringMixedDictionary::vec2Values)
        .Field("vec3Values", &StringMixedDictionary::vec3Values)
        .Field("colorValues", &StringMixedDictionary::colorValues)
        .Field("objectValues", &StringMixedDictionary::objectValues)
        .BeforeSave(&StringMixedDictionary::OnBeforeSerialize)
        .AfterLoad(&StringMixedDictionary::OnAfterDeserialize);

StringMixedDictionary::StringMixedDictionary() = default;

bool StringMixedDictionary::TryGetValue(const std::string& key, Qor::MixedValue& value) const {
    const Qor::MixedValue* found = entries_.Find(key);
    value = found ? *found : Qor::MixedValue();
    return found != nullptr;
}

void StringMixedDictionary::ClearValues() {
    intValues.Clear();
    floatValues.Clear();
    doubleValues.Clear();
    boolValues.Clear();
    stringValues.Clear();
    vec2Values.Clear();
    vec3Values.Clear();
    colorValues.Clear();
    objectValues.Clear();
}

void StringMixedDictionary::DispatchValue(const std::string& key, const Qor::MixedValue& value) {
    // First match wins; the order is the stored form's.
    DispatchTo(intValues, key, value) || DispatchTo(floatValues, key, value) || DispatchTo(doubleValues, key, value) ||
        DispatchTo(stringValues, key, value) || DispatchTo(vec2Values, key, value) ||
        DispatchTo(vec3Values, key, value) || DispatchTo(boolValues, key, value) ||
        DispatchTo(colorValues, key, value) || DispatchTo(objectValues, key, value);
}

void StringMixedDictionary::OnBeforeSerialize() {
    ClearValues();
    for (const auto& [key, value] : entries_) DispatchValue(key, value);
}

void StringMixedDictionary::OnAfterDeserialize() {
    entries_.Clear();
    AddAll<int>(*this, intValues);
    AddAll<float>(*this, floatValues);
    AddAll<double>(*this, doubleValues);
    AddAll<std::string>(*this, stringValues);
    AddAll<bool>(*this, boolValues);
    AddAll<Host::Vector2>(*this, vec2Values);
    AddAll<Host::Vector3>(*this, vec3Values);
    AddAll<Host::Color>(*this, colorValues);
    AddAll<Host::Ref<Host::Object>>(*this, objectValues);
    ClearValues();
}
