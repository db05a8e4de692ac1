// Qor::MixedValue: the framework's variant. It holds one value together with the identity of the
// type it was stored as, and hands the value back only to a reader asking for exactly that type
// (no conversions, no inheritance). One thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Qor {

namespace Detail {
// The short name of a type for log lines: "int", "string", "Vector3".
std::string ShortTypeName(std::type_index type);
// The error line of a read as the wrong type; `held` is none for an empty variant.
void ReportMixedValueMismatch(std::optional<std::type_index> held, std::type_index wanted);
}  // namespace Detail

class MixedValue {
public:
    // Holds a variant's value.
    class IMixedValue {
    public:
        virtual ~IMixedValue() = default;
        // The type the holder was made for, whatever the value itself is.
        virtual std::type_index GetValueType() const = 0;
        virtual std::unique_ptr<IMixedValue> Clone() const = 0;
    };

    template <typename T>
    class MixedValueImpl final : public IMixedValue {
    public:
        explicit MixedValueImpl(T value) : Value(std::move(value)) {}
        std::type_index GetValueType() const override { return typeid(T); }
        std::unique_ptr<IMixedValue> Clone() const override { return std::make_unique<MixedValueImpl>(Value); }
        T Value;
    };

    // An empty variant.
    MixedValue() = default;
    MixedValue(const MixedValue& other) : mValue(other.mValue ? other.mValue->Clone() : nullptr) {}
    MixedValue(MixedValue&&) noexcept = default;
    MixedValue& operator=(const MixedValue& other) {
        if (this != &other) mValue = other.mValue ? other.mValue->Clone() : nullptr;
        return *this;
    }
    MixedValue& operator=(MixedValue&&) noexcept = default;

    template <typename T>
    static MixedValue New(T value) {
        MixedValue v;
        v.SetValue<T>(std::move(value));
        return v;
    }

    // The held type; none when the variant is empty.
    std::optional<std::type_index> GetValueType() const {
        if (!mValue) return std::nullopt;
        return mValue->GetValueType();
    }
    template <typename T>
    bool Holds() const {
        return mValue && mValue->GetValueType() == std::type_index(typeid(T));
    }

    // The held value when it was stored exactly as a T; otherwise the default of T, with an error
    // line unless `ignoreError`.
    template <typename T>
    T GetValue(bool ignoreError = false) const {
        if (Holds<T>()) return static_cast<const MixedValueImpl<T>&>(*mValue).Value;
        if (!ignoreError) Detail::ReportMixedValueMismatch(GetValueType(), typeid(T));
        return T{};
    }

    // Stores `value` as a T; the held type is T afterwards, whatever it was before.
    template <typename T>
    void SetValue(T value) {
        if (Holds<T>())
            static_cast<MixedValueImpl<T>&>(*mValue).Value = std::move(value);
        else
            mValue = std::make_unique<MixedValueImpl<T>>(std::move(value));
    }

private:
    std::unique_ptr<IMixedValue> mValue;
};

}  // namespace Qor
