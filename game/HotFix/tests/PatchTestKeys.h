// Test keys for patches: an Ed25519 key pair made at run time, and patch files signed with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Brask::HotFix::Testing {

class PatchTestKeys {
public:
    PatchTestKeys();
    ~PatchTestKeys();
    PatchTestKeys(const PatchTestKeys&) = delete;
    PatchTestKeys& operator=(const PatchTestKeys&) = delete;

    // The public key as the settings hold it (Base64 of the 32 raw bytes).
    std::string PublicKeyBase64() const;
    std::string RawPublicKey() const;
    // A patch file of module `name` holding `body`, signed with this pair.
    std::string Sign(std::string_view name, std::string_view body) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};

}  // namespace Brask::HotFix::Testing
