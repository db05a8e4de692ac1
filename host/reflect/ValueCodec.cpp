/*
 * Moves an object's stored fields to and from a JSON object, using the member table of its
 * registered type. The record cases of ReadValue and WriteValue call back into it, so nested
 * records are handled field by field. A field that cannot be read is logged and the rest are still
 * read.
 */
#include "host/reflect/ValueCodec.h"

#include <tuple>
#include <utility>

#include "host/base/Log.h"

namespace Host {

// Widening 0.1f directly would store 0.10000000149011612. The shortest text that gives the same
// float is "0.1", and parsing that as a double stores 0.1. Infinities and NaN have no such digits
// and are passed on as they are.
nlohmann::json FloatToJson(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, which strtod needs; the buffer has room to spare for it.
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

void ReadStoredFields(const TypeInfo& type, void* obj, const nlohmann::json& fields, SerialContext& ctx,
                      bool runAfterLoad) {
    if (fields.is_object()) {
        // Stored fields of bases count, private ones included: they belong to the object.
        const std::vector<const MemberInfo*> stored = type.StoredFields();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const MemberInfo* m = nullptr;
            // The loop runs to the end, so if two classes of the chain store the same name, the
            // later one in StoredFields() gets the value.
            for (const MemberInfo* f : stored)
                if (f->name == it.key()) m = f;
            if (!m) {
                Log::Warning("Unknown field '" + it.key() + "' of type '" + type.FullName() + "' in " + ctx.source);
                continue;
            }
            // A base part may lie at another address than the object, so the pointer is adjusted
            // to the class that declares the member.
            void* target = type.CastTo(obj, *m->declaringType);
            std::string why;
            // Reading a record inside this field overwrites both names, so they are put back
            // afterwards.
            const auto outer = std::make_pair(ctx.readingType, ctx.readingField);
            ctx.readingType = type.FullName();
            ctx.readingField = it.key();
            const bool read = target && m->readJson(target, it.value(), ctx, why);
            std::tie(ctx.readingType, ctx.readingField) = outer;
            if (!read)
                Log::Warning("Field '" + it.key() + "' of type '" + type.FullName() + "' in " + ctx.source +
                             " has a value of the wrong type (" + why + "); it keeps its default");
        }
    } else if (!fields.is_null()) {
        Log::Warning("The fields of type '" + type.FullName() + "' in " + ctx.source + " are not an object");
    }
    // Runs even when `fields` was null or not an object.
    if (runAfterLoad) type.RunAfterLoad(obj);
}

nlohmann::json WriteStoredFields(const TypeInfo& type, void* obj, SerialContext& ctx) {
    type.RunBeforeSave(obj);
    nlohmann::json out = nlohmann::json::object();
    for (const MemberInfo* m : type.StoredFields()) {
        const void* source = type.CastTo(obj, *m->declaringType);
        if (!source) continue;
        m->writeJson(source, out[m->name], ctx);
    }
    return out;
}

}  // namespace Host
