// Brask::HotFix::PatchSignature: the integrity check every patch stream passes before the
// interpreter sees it, packaged or raw alike. A patch file is
//     "BRPATCH1" | Ed25519 signature (64 bytes) | patch text
// and the signature covers "BRPATCH1", the module name, one zero byte and the patch text, so a
// patch signed for one module cannot be put in place of another's. The public key (32 bytes,
// Base64) is a setting of the deployment; without one nothing verifies. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Brask::HotFix::PatchSignature {

inline constexpr std::string_view kMagic = "BRPATCH1";
inline constexpr std::size_t kSignatureSize = 64;
inline constexpr std::size_t kPublicKeySize = 32;
// The largest patch file read.
inline constexpr std::size_t kMaxFileSize = 1u << 20;

// The signed message of a patch text for module `name`.
std::string SignedMessage(std::string_view name, std::string_view body);

// The patch text of `file` when its signature for module `name` verifies with the Base64 public
// key `publicKeyBase64`; none (with the reason in `error`) otherwise.
std::optional<std::string_view> Verify(std::string_view file, std::string_view name, std::string_view publicKeyBase64,
                                       std::string* error = nullptr);

// The same with the raw 32-byte key.
std::optional<std::string_view> VerifyWithRawKey(std::string_view file, std::string_view name,
                                                 std::string_view rawPublicKey, std::string* error = nullptr);

}  // namespace Brask::HotFix::PatchSignature
