#include "host/base/EnumNames.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "host/base/Log.h"
#include "host/base/TypeName.h"

namespace Host {

namespace {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, std::unordered_map<std::int64_t, std::string>> names;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// A type nobody named: in strict builds the lookup that wanted a name stops the program here, so that
// a log line or a parse does not quietly fall back to a number. Called without the registry's lock,
// since the log's listeners may format.
void Unnamed([[maybe_unused]] std::type_index type) {
#if defined(BRASK_STRICT_ENUMS)
    Log::Error("EnumNames: " + Demangle(type.name()) +
               " has no member names (declare them with HOST_ENUM_NAMES beside the enum)");
    std::abort();
#endif
}

}  // namespace

void EnumNames::Register(std::type_index type, std::vector<std::pair<std::int64_t, std::string>> names) {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    auto& table = r.names[type];
    // The first name given for a value wins, as with aliases declared after the member they repeat.
    for (auto& [value, name] : names) table.try_emplace(value, std::move(name));
}

void EnumNames::Register(std::type_index type, const EnumNameTable& names) {
    std::vector<std::pair<std::int64_t, std::string>> table;
    table.reserve(names.Entries().size());
    for (const EnumNameTable::Entry& e : names.Entries()) table.emplace_back(e.value, std::string(e.name));
    Register(type, std::move(table));
}

bool EnumNames::AppendName(std::string& out, std::type_index type, std::int64_t value) {
    {
        Registry& r = TheRegistry();
        std::shared_lock lock(r.mutex);
        const auto t = r.names.find(type);
        if (t != r.names.end()) {
            const auto n = t->second.find(value);
            if (n == t->second.end()) return false;
            out += n->second;
            return true;
        }
    }
    Unnamed(type);
    return false;
}

void EnumNames::ExpectNames([[maybe_unused]] std::type_index type) {
#if defined(BRASK_STRICT_ENUMS)
    Registry& r = TheRegistry();
    bool named;
    {
        std::shared_lock lock(r.mutex);
        named = r.names.contains(type);
    }
    if (!named) Unnamed(type);
#endif
}

}  // namespace Host
