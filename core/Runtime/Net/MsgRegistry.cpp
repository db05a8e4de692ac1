#include "core/Runtime/Net/MsgRegistry.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "host/base/Format.h"
#include "host/base/Utf8.h"
#include "network/Helper/PerThread.h"

namespace Qor {

namespace {
struct Entry {
    const google::protobuf::Descriptor* type = nullptr;
    const google::protobuf::Message* prototype = nullptr;
};
std::mutex g_lock;
std::unordered_map<std::uint32_t, Entry> g_byId;
std::unordered_map<std::string, std::uint32_t> g_byName;
// Counts registrations, so that a thread's copy knows when it is out of date.
std::atomic<std::uint64_t> g_generation{1};

// One thread's copy of the catalogue, with its spare messages.
struct LocalEntry {
    const google::protobuf::Message* prototype = nullptr;
    std::vector<std::unique_ptr<google::protobuf::Message>> spare;
};
struct Local {
    std::uint64_t generation = 0;
    std::unordered_map<std::uint32_t, LocalEntry> byId;
    // The entry found last (a parse and the recycling of its message ask for the same id); the
    // map's entries stay where they are while it grows.
    std::uint32_t lastId = 0;
    LocalEntry* last = nullptr;
};
// A message freed after the thread's copy went (at the exit of the thread, by a longer-lived
// owner) is still deleted safely: the thread then has none.
Local* ThisThread() {
    return Helper::PerThread<Local>::Get();
}

// The thread's entry of the id, its copy renewed first when out of date.
[[gnu::noinline]] LocalEntry* FindAfterRenewal(Local& local, std::uint32_t id, std::uint64_t generation) {
    if (local.generation != generation) {
        std::lock_guard lock(g_lock);
        for (const auto& [key, entry] : g_byId) local.byId[key].prototype = entry.prototype;
        local.generation = generation;
    }
    auto found = local.byId.find(id);
    if (found == local.byId.end()) return nullptr;
    local.lastId = id;
    local.last = &found->second;
    return local.last;
}

// This thread's entry of the id; none for an id not registered or a thread at its exit.
inline LocalEntry* FindLocal(std::uint32_t id) {
    Local* local = ThisThread();
    if (!local) return nullptr;
    const std::uint64_t generation = g_generation.load(std::memory_order_acquire);
    if (local->generation == generation && local->last && local->lastId == id) return local->last;
    return FindAfterRenewal(*local, id, generation);
}
}  // namespace

void MsgDeleter::operator()(const google::protobuf::Message* message) const {
    if (!message) return;
    auto* owned = const_cast<google::protobuf::Message*>(message);
    if (recycle) {
        // Only Acquire sets `recycle`, on a message it made from this id's prototype.
        if (LocalEntry* entry = FindLocal(id); entry && entry->spare.size() < MsgRegistry::SparePerType) {
            entry->spare.emplace_back(owned);
            return;
        }
    }
    delete owned;
}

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
    g_generation.fetch_add(1, std::memory_order_release);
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

MsgRegistry::MsgPtr MsgRegistry::Acquire(std::uint32_t id) {
    LocalEntry* entry = FindLocal(id);
    if (!entry) return MsgPtr(Create(id).release(), MsgDeleter(id, false));
    if (entry->spare.empty()) return MsgPtr(entry->prototype->New(), MsgDeleter(id, false));
    MsgPtr message(entry->spare.back().release(), MsgDeleter(id, false));
    entry->spare.pop_back();
    return message;
}

bool MsgRegistry::Contains(std::uint32_t id) {
    std::lock_guard lock(g_lock);
    return g_byId.count(id) != 0;
}

}  // namespace Qor
