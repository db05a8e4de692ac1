// Host::TextAsset: a packaged file's bytes, also readable as UTF-8 text. The byte view stays valid
// as long as the asset lives (hold the shared_ptr) and is not unloaded from memory (Host::Memory,
// after which it reads as empty). Main thread; the bytes never change otherwise.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "host/assets/Asset.h"

namespace Host {

class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
    ~TextAsset() override;

    std::string_view text() const { return bytes_; }
    // A read-only view of the asset's own bytes (no copy).
    std::span<const std::byte> bytes() const { return std::as_bytes(std::span(bytes_.data(), bytes_.size())); }
    std::size_t size() const { return bytes_.size(); }
    bool unloaded() const { return unloaded_; }

private:
    friend class Memory;
    void FreeBytes() {
        std::string().swap(bytes_);
        unloaded_ = true;
    }
    bool unloaded_ = false;
    std::string bytes_;
};

}  // namespace Host
