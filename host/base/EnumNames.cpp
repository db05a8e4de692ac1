#include "host/base/EnumNames.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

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

}  // namespace

void EnumNames::Register(std::type_index type, std::vector<std::pair<std::int64_t, std::string>> names) {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    auto& table = r.names[type];
    // The first name given for a value wins, as with aliases declared after the member they repeat.
    for (auto& [value, name] : names) table.try_emplace(value, std::move(name));
}

bool EnumNames::AppendName(std::string& out, std::type_index type, std::int64_t value) {
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    const auto t = r.names.find(type);
    if (t == r.names.end()) return false;
    const auto n = t->second.find(value);
    if (n == t->second.end()) return false;
    out += n->second;
    return true;
}

}  // namespace Host
