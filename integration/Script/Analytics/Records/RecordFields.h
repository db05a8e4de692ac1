// Qor::Record<T>: the one encoding, decoding and text form of every analytics record, driven by
// the type's field table (number, parameter name and member, in declaration order), and the
// macros that declare a record type's members, accessors and table from one field list. Any
// thread for a record nobody changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "common/Runtime/Utils/StringBuilderCache.h"
#include "integration/Script/Analytics/Records/IMessage.h"
#include "integration/Script/Analytics/Records/RecordValues.h"
#include "integration/Script/Analytics/Records/SLSMessageHelper.h"

namespace Qor {

template <typename T>
struct RecordField {
    // In this order: int32, int64, float, text, map, packed int32 list.
    using Member = std::variant<std::int32_t T::*, std::int64_t T::*, float T::*, std::string T::*, RecordMap T::*,
                                RecordList T::*>;

    constexpr RecordField(int number, std::string_view name, Member member)
        : number(number), name(name), member(member), tag(Proto::MakeTag(number, WireOf(member.index()))) {}

    int number;
    // The parameter name of the text form.
    std::string_view name;
    Member member;
    std::uint32_t tag;

private:
    static constexpr std::uint32_t WireOf(std::size_t kind) {
        return kind == 0 || kind == 1 ? Proto::kWireVarint
               : kind == 2            ? Proto::kWireFixed32
                                      : Proto::kWireLengthDelimited;
    }
};

namespace RecordCodec {

// A map entry: the key as field 1 and the value as field 2, each only when not empty.
void EncodeEntry(Proto::Writer& out, std::uint32_t tag, const std::string& key, const std::string& value);
void EncodeList(Proto::Writer& out, std::uint32_t tag, const RecordList& list);
// Adds one entry read within its length; a key the map holds already throws Proto::DecodeError.
void DecodeEntry(Proto::Reader& in, RecordMap& map, std::string_view mapName);
void DecodeList(Proto::Reader& in, RecordList& list);

template <typename T>
void Encode(const T& record, std::span<const RecordField<T>> fields, Proto::Writer& out) {
    for (const RecordField<T>& f : fields) {
        switch (f.member.index()) {
            case 0:
                if (const std::int32_t v = record.*std::get<0>(f.member); v != 0) {
                    out.WriteTag(f.tag);
                    out.WriteInt32(v);
                }
                break;
            case 1:
                if (const std::int64_t v = record.*std::get<1>(f.member); v != 0) {
                    out.WriteTag(f.tag);
                    out.WriteInt64(v);
                }
                break;
            case 2:
                if (const float v = record.*std::get<2>(f.member); v != 0.0f) {
                    out.WriteTag(f.tag);
                    out.WriteFloat(v);
                }
                break;
            case 3:
                if (const std::string& v = record.*std::get<3>(f.member); !v.empty()) {
                    out.WriteTag(f.tag);
                    out.WriteString(v);
                }
                break;
            case 4:
                for (const auto& [key, value] : record.*std::get<4>(f.member)) EncodeEntry(out, f.tag, key, value);
                break;
            case 5: EncodeList(out, f.tag, record.*std::get<5>(f.member)); break;
        }
    }
}

template <typename T>
void Reset(T& record, std::span<const RecordField<T>> fields) {
    for (const RecordField<T>& f : fields) {
        switch (f.member.index()) {
            case 0: record.*std::get<0>(f.member) = 0; break;
            case 1: record.*std::get<1>(f.member) = 0; break;
            case 2: record.*std::get<2>(f.member) = 0.0f; break;
            case 3: (record.*std::get<3>(f.member)).clear(); break;
            case 4: (record.*std::get<4>(f.member)).Clear(); break;
            case 5: (record.*std::get<5>(f.member)).clear(); break;
        }
    }
}

template <typename T>
void Decode(T& record, std::span<const RecordField<T>> fields, Proto::Reader& in) {
    Reset(record, fields);
    std::size_t next = 0;  // fields mostly come in table order: look there first
    while (const std::uint32_t tag = in.ReadTag()) {
        const RecordField<T>* f = nullptr;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::size_t at = (next + i) % fields.size();
            if (fields[at].tag == tag) {
                f = &fields[at];
                next = at + 1;
                break;
            }
        }
        if (!f) {
            in.SkipField(tag);
            continue;
        }
        switch (f->member.index()) {
            case 0: record.*std::get<0>(f->member) = in.ReadInt32(); break;
            case 1: record.*std::get<1>(f->member) = in.ReadInt64(); break;
            case 2: record.*std::get<2>(f->member) = in.ReadFloat(); break;
            case 3: record.*std::get<3>(f->member) = in.ReadBytes(); break;
            case 4: DecodeEntry(in, record.*std::get<4>(f->member), f->name); break;
            case 5: DecodeList(in, record.*std::get<5>(f->member)); break;
        }
    }
}

// Percent-encodes `sb` from `from` on: every byte but the unreserved characters.
void PercentEncodeTail(std::string& sb, std::size_t from);

template <typename T>
std::string Text(const T& record, std::span<const RecordField<T>> fields, bool percentEncoded = false) {
    const auto sb = StringBuilderCache::Acquire(256);
    for (const RecordField<T>& f : fields) {
        // Where this parameter's value begins: after "&", the name and "=".
        const std::size_t value = sb->size() + f.name.size() + 2;
        switch (f.member.index()) {
            case 0: SLSMessageHelper::AppendParameter(*sb, f.name, record.*std::get<0>(f.member)); break;
            case 1: SLSMessageHelper::AppendParameter(*sb, f.name, record.*std::get<1>(f.member)); break;
            case 2: SLSMessageHelper::AppendParameter(*sb, f.name, record.*std::get<2>(f.member)); break;
            case 3:
                SLSMessageHelper::AppendParameter(*sb, f.name, std::string_view(record.*std::get<3>(f.member)));
                break;
            case 4: SLSMessageHelper::AppendDictionaryParameter(*sb, f.name, &(record.*std::get<4>(f.member))); break;
            case 5:
                if (const RecordList& list = record.*std::get<5>(f.member); !list.empty())
                    SLSMessageHelper::AppendListParameter(*sb, f.name, list);
                break;
        }
        if (percentEncoded && sb->size() > value) PercentEncodeTail(*sb, value);
    }
    return StringBuilderCache::GetContentAndRelease(sb);
}

}  // namespace RecordCodec

// The base of a record type T, which declares `static std::span<const RecordField<T>> Fields()`
// and `kTypeName`.
template <typename T>
class Record : public Proto::IMessage {
public:
    std::string ToString() const override { return RecordCodec::Text(Self(), T::Fields()); }
    std::string ToQuery() const override { return RecordCodec::Text(Self(), T::Fields(), true); }
    void Encode(Proto::Writer& output) const override { RecordCodec::Encode(Self(), T::Fields(), output); }
    void Decode(Proto::Reader& input) override { RecordCodec::Decode(Self(), T::Fields(), input); }
    std::string_view TypeName() const override { return T::kTypeName; }

private:
    const T& Self() const { return static_cast<const T&>(*this); }
    T& Self() { return static_cast<T&>(*this); }
};

namespace RecordDetail {
constexpr std::string_view ParameterName(std::string_view name, std::string_view rename = {}) {
    return rename.empty() ? name : rename;
}
}  // namespace RecordDetail

}  // namespace Qor

// A field list is a macro taking F, calling F(Kind, number, Name) once per field in declaration
// order; Kind is Int32, Int64, Float, String, Map or List, and a fourth argument renames the
// field's text-form parameter.
#define QOR_RECORD_TYPE_Int32 std::int32_t
#define QOR_RECORD_TYPE_Int64 std::int64_t
#define QOR_RECORD_TYPE_Float float
#define QOR_RECORD_TYPE_String std::string
#define QOR_RECORD_TYPE_Map ::Qor::RecordMap
#define QOR_RECORD_TYPE_List ::Qor::RecordList

#define QOR_RECORD_ACCESSORS_Int32(Name) \
    std::int32_t Name() const {          \
        return m_##Name;                 \
    }                                    \
    void Set##Name(std::int32_t value) { \
        m_##Name = value;                \
    }
#define QOR_RECORD_ACCESSORS_Int64(Name) \
    std::int64_t Name() const {          \
        return m_##Name;                 \
    }                                    \
    void Set##Name(std::int64_t value) { \
        m_##Name = value;                \
    }
#define QOR_RECORD_ACCESSORS_Float(Name) \
    float Name() const {                 \
        return m_##Name;                 \
    }                                    \
    void Set##Name(float value) {        \
        m_##Name = value;                \
    }
#define QOR_RECORD_ACCESSORS_String(Name) \
    const std::string& Name() const {     \
        return m_##Name;                  \
    }                                     \
    void Set##Name(std::string value) {   \
        m_##Name = std::move(value);      \
    }
#define QOR_RECORD_ACCESSORS_Map(Name)     \
    ::Qor::RecordMap& Name() {             \
        return m_##Name;                   \
    }                                      \
    const ::Qor::RecordMap& Name() const { \
        return m_##Name;                   \
    }
#define QOR_RECORD_ACCESSORS_List(Name)     \
    ::Qor::RecordList& Name() {             \
        return m_##Name;                    \
    }                                       \
    const ::Qor::RecordList& Name() const { \
        return m_##Name;                    \
    }

#define QOR_RECORD_ACCESSORS(Kind, Number, Name, ...) QOR_RECORD_ACCESSORS_##Kind(Name)
#define QOR_RECORD_MEMBER(Kind, Number, Name, ...) QOR_RECORD_TYPE_##Kind m_##Name{};
#define QOR_RECORD_ENTRY(Kind, Number, Name, ...) \
    {Number, ::Qor::RecordDetail::ParameterName(#Name __VA_OPT__(, ) __VA_ARGS__), &Self::m_##Name},

// Declares record type `Type` with the fields of FIELDS.
#define QOR_DECLARE_RECORD(Type, FIELDS)                           \
    class Type final : public ::Qor::Record<Type> {                \
    public:                                                        \
        static constexpr std::string_view kTypeName = #Type;       \
        FIELDS(QOR_RECORD_ACCESSORS)                               \
        static std::span<const ::Qor::RecordField<Type>> Fields(); \
                                                                   \
    private:                                                       \
        FIELDS(QOR_RECORD_MEMBER)                                  \
    }

// Defines the field table of `Type` (in one source file).
#define QOR_DEFINE_RECORD(Type, FIELDS)                                                   \
    std::span<const ::Qor::RecordField<Type>> Type::Fields() {                            \
        using Self = Type;                                                                \
        static constexpr ::Qor::RecordField<Type> kFields[] = {FIELDS(QOR_RECORD_ENTRY)}; \
        return kFields;                                                                   \
    }
