/*
 * Turns a value held in a Host::Any, with whatever is nested in it, into one line of text for
 * reading. DumpAsString empties the shared buffer, writes the hint and starts Dump at depth 0;
 * Dump tests the held type, appends to that buffer and calls itself for elements, keys and
 * properties. Because the buffer is static and has no lock, only one dump may run at a time. The
 * caller gets a copy.
 */
#include "core/Runtime/Common/Dumper.h"

#include <cstdint>
#include <stdexcept>

#include "host/base/Color.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Quaternion.h"
#include "host/base/TypeName.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

std::string Dumper::_text = [] {
    std::string text;
    text.reserve(1024);
    return text;
}();

namespace {

template <typename... T>
bool HoldsOneOf(const Host::Any& obj) {
    return (Host::Is<T>(obj) || ...);
}

bool IsValue(const Host::Any& obj) {
    return HoldsOneOf<bool, char, signed char, unsigned char, short, unsigned short, int, unsigned int, long,
                      unsigned long, long long, unsigned long long, float, double, Host::Vector2, Host::Vector3,
                      Host::Quaternion, Host::Color>(obj);
}

// The result points into obj for a std::string and into scratch for the other text types, so both
// must outlive its use. A null const char* reads as empty text; nullptr means that obj holds no
// text.
const std::string* AsText(const Host::Any& obj, std::string& scratch) {
    if (const auto* s = Host::As<std::string>(obj)) return s;
    if (const auto* v = Host::As<std::string_view>(obj)) return &(scratch = std::string(*v));
    if (const auto* c = Host::As<const char*>(obj)) return &(scratch = *c ? *c : "");
    return nullptr;
}

}  // namespace

std::string Dumper::DumpAsString(const Host::Any& obj, std::string_view hint) {
    _text.clear();
    _text += hint;
    // A failure keeps what was written so far and adds the reason after it, so the caller still
    // gets the partial dump.
    try {
        Dump(obj, 0);
    } catch (const std::exception& e) {
        _text += "Dump Failed: ";
        _text += e.what();
    }
    return _text;
}

void Dumper::Dump(const Host::Any& obj, int depth) {
    // Stops an object graph that refers back to itself before the recursion exhausts the stack.
    // The exception ends the whole dump and is caught in DumpAsString.
    if (depth > MaxDepth) throw std::runtime_error("object graph nested deeper than " + std::to_string(MaxDepth));
    const int next = depth + 1;
    std::string& out = _text;
    if (!obj.has_value()) {
        out += "null,";
        return;
    }
    const auto items = [&out, next](const auto& list) {
        out += '[';
        // Wrapping each element lets one lambda serve all the list types. Elements write their own
        // trailing separator, so the ints 1 and 2 give "[1, 2, ]".
        for (const auto& item : list) Dump(Host::Any(item), next);
        out += ']';
    };
    if (const auto* list = Host::As<std::vector<Host::Any>>(obj)) return items(*list);
    if (const auto* list = Host::As<std::vector<std::string>>(obj)) return items(*list);
    if (const auto* list = Host::As<std::vector<int>>(obj)) return items(*list);
    if (const auto* list = Host::As<std::vector<std::int64_t>>(obj)) return items(*list);
    if (const auto* list = Host::As<std::vector<float>>(obj)) return items(*list);
    if (const auto* list = Host::As<std::vector<double>>(obj)) return items(*list);
    if (IsValue(obj)) {
        Host::AppendAny(out, obj, {}, Host::Culture::Invariant());
        out += ", ";
        return;
    }
    std::string scratch;
    if (const std::string* text = AsText(obj, scratch)) {
        out += '"';
        out += *text;
        out += "\", ";
        return;
    }
    // Text keys and Host::Any keys alike: a key is dumped as the value it is.
    const auto entries = [&out, next](const auto& map) {
        // Key and value both go through Dump and bring their separators along: "a" mapped to 1
        // gives {["a", :1, ]}.
        out += '{';
        for (const auto& [key, value] : map) {
            out += '[';
            Dump(Host::Any(key), next);
            out += ':';
            Dump(value, next);
            out += ']';
        }
        out += '}';
    };
    if (const auto* map = Host::As<std::map<std::string, Host::Any>>(obj)) return entries(*map);
    // Hash order is unspecified, so equal maps may dump their entries in different orders.
    if (const auto* map = Host::As<std::unordered_map<std::string, Host::Any>>(obj)) return entries(*map);
    if (const auto* pairs = Host::As<Pairs>(obj)) return entries(*pairs);
    // An instance that tests false is not opened here and falls through to the warning at the end.
    if (const auto* instance = Host::As<Host::Instance>(obj); instance && *instance) {
        out += '<';
        out += instance->type->Name();
        out += ">{";
        for (const Host::MemberInfo* property : instance->type->PublicProperties()) {
            out += property->name;
            out += ':';
            Host::Any value;
            // Only the getter is guarded: if it throws, a marker stands in for that property and
            // the loop goes on. Dumping the value stays outside, so the depth error is not
            // mistaken for an unreadable property.
            try {
                value = property->GetValue(*instance);
            } catch (const std::exception&) {
                out += "找不到值(属性),";
                continue;
            }
            Dump(value, next);
        }
        out += '}';
        return;
    }
    Host::Log::Warning("unsupport type: " + Host::TypeNameOf(obj.type()));
    Host::AppendAny(out, obj, {}, Host::Culture::Invariant());
    out += ", ";
}
