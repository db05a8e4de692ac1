/*
 * Reads strings through two layers: a table per reader, keyed by stream index, and a locked
 * process-wide pool, keyed by text, that lets readers share copies.
 */
#include "core/Runtime/Config/BinaryReaderWithStringTable.h"

#include <mutex>

namespace Cfg::IO {

namespace {

// One copy of each text read by any reader while some reader's result still holds it.
SharedText Interned(std::string text) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::weak_ptr<const std::string>> texts;
    std::lock_guard guard(lock);
    if (const auto it = texts.find(text); it != texts.end())
        if (SharedText held = it->second.lock()) return held;
    // Dead entries stay in the map until a sweep, tried only when a new text finds the size at a
    // multiple of 1024.
    if (texts.size() >= 1024 && texts.size() % 1024 == 0) std::erase_if(texts, [](const auto& e) { return e.second.expired(); });
    auto shared = std::make_shared<const std::string>(text);
    // Assigns rather than emplaces, since an expired entry may still sit under this text.
    texts[std::move(text)] = shared;
    return shared;
}

}  // namespace

SharedText BinaryReaderWithStringTable::ReadString() {
    const std::int32_t index = ReadInt32();
    if (const auto it = m_StringTable.find(index); it != m_StringTable.end()) {
        // The string's bytes follow even a known index; skipping them leaves the reader at the
        // next field.
        reader_.ReadBytes(reader_.Read7BitEncodedInt());
        return it->second;
    }
    SharedText text = Interned(reader_.ReadString());
    m_StringTable.emplace(index, text);
    return text;
}

void BinaryReaderWithStringTable::SetPosition(std::int64_t position) {
    if (position < 0 || static_cast<std::uint64_t>(position) > bytes_.size())
        throw Qor::BinaryDataError("Position " + std::to_string(position) + " lies outside the stream.");
    base_ = static_cast<std::size_t>(position);
    // The new reader counts from 0, so base_ keeps the offset that GetPosition adds back.
    reader_ = Qor::BinaryReader(bytes_.subspan(base_));
}

}  // namespace Cfg::IO
