#include "services/Runtime/Endpoints/ServicesFile.h"

#include <nlohmann/json.hpp>

#include "host/loop/EngineLocal.h"
#include "host/storage/AtomicFile.h"

namespace Vyn {

namespace {

struct Slot {
    explicit Slot(Host::EngineContext&) {}
    std::optional<ServicesFile> file;
};

Host::EngineLocal<Slot> g_slot;

}  // namespace

std::optional<ServicesFile> ServicesFile::Load(const std::string& path, std::string& error) {
    std::string reason;
    const auto text = Host::ReadWholeFile(path, kMaxBytes, &reason);
    if (!text) {
        error = reason.empty() ? "cannot read the services file " + path : "services file: " + reason;
        return std::nullopt;
    }
    const nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_object()) {
        error = "the services file " + path + " is not a JSON object";
        return std::nullopt;
    }
    ServicesFile file;
    file.path_ = path;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_string()) {
            error = "the services file " + path + " has an entry that is not a text: " + key;
            return std::nullopt;
        }
        file.entries_.emplace(key, entry.get<std::string>());
    }
    return file;
}

std::optional<std::string> ServicesFile::Get(std::string_view key) const {
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    return std::nullopt;
}

void ServicesFile::Use(ServicesFile file) {
    if (Slot* slot = g_slot.Get()) slot->file = std::move(file);
}

const ServicesFile* ServicesFile::Current() {
    const Slot* slot = g_slot.Peek();
    return slot && slot->file ? &*slot->file : nullptr;
}

}  // namespace Vyn
