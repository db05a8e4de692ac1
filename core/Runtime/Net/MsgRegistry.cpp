#include "core/Runtime/Net/MsgRegistry.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "host/base/Format.h"
#include "host/base/Utf8.h"

namespace Qor {

namespace {
struct Entry {
    const google::protobuf::Descriptor* type = nullptr;
    const google::protobuf::Message* prototype = nullptr;
};
std::mutex g_lock;
std::unordered_map<std::uint32_t, Entry> g_byId;
std::unordered_map<std::string, std::uint32_t> g_byName;
}  // namespace

std::uint32_t MsgRegistry::HashName(std::string_view shortName) {
    std::uint32_t hash = 0;
    for (const char16_t unit : Host::Utf8::ToUtf16(shortName)) hash = hash * 131u + static_cast<std::uint32_t>(unit);
    return hash;
}

bool MsgRegistry::Register(const google::protobuf::FileDescriptor* file) {
    if (!file) return false;
    bool all = true;
    for (int i = 0; i < file->message_type_count(); ++i) all = Register(file->message_type(i)) && all;
    return all;
}

bool MsgRegistry::Register(const google::protobuf::Descriptor* type) {
    if (!type) return false;
    bool all = true;
    for (int i = 0; i < type->nested_type_count(); ++i) all = Register(type->nested_type(i)) && all;
    if (type->options().map_entry()) return all;
    const std::uint32_t id = HashName(type->name());
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
    if (!prototype) return false;
    std::lock_guard lock(g_lock);
    auto found = g_byId.find(id);
    if (found != g_byId.end()) {
        if (found->second.type == type) return all;
        D::Error(Host::Format("[MsgRegistry] {0} refused: its id {1} is taken by {2}", type->full_name(), id,
                              found->second.type->full_name()));
        return false;
    }
    g_byId.emplace(id, Entry{type, prototype});
    g_byName.emplace(type->name(), id);
    return all;
}

std::uint32_t MsgRegistry::GetId(std::string_view shortName) {
    std::lock_guard lock(g_lock);
    auto found = g_byName.find(std::string(shortName));
    if (found == g_byName.end()) throw std::out_of_range(Host::Format("message type {0} is not registered", shortName));
    return found->second;
}

std::unique_ptr<google::protobuf::Message> MsgRegistry::Create(std::uint32_t id) {
    const google::protobuf::Message* prototype = nullptr;
    {
        std::lock_guard lock(g_lock);
        auto found = g_byId.find(id);
        if (found == g_byId.end()) throw std::out_of_range(Host::Format("message id {0} is not registered", id));
        prototype = found->second.prototype;
    }
    return std::unique_ptr<google::protobuf::Message>(prototype->New());
}

bool MsgRegistry::Contains(std::uint32_t id) {
    std::lock_guard lock(g_lock);
    return g_byId.count(id) != 0;
}

}  // namespace Qor
