// Vyn::HotUpdatePackage: what the self-update keeps of a package archive and how it is checked: the
// code entry and its Ed25519 signature taken from the archive (both inflated under a size cap,
// checked before inflating), the signature check with the deployment's public key, and the files
// written whole under a temporary name and renamed into place. Any thread (the key is read from
// the running host's settings).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"

namespace Vyn {

struct HotUpdateCheck;

struct HotUpdatePackage {
    // The code entry: the first entry, in the archive's order, whose file name (the last part of
    // its path) contains this, letter case mattering.
    static constexpr const char* kCodeEntryName = "Vyn.HotUpdate.dll";
    // The signature entry: the first entry whose file name is exactly this; its 64 bytes are the
    // Ed25519 signature of the code entry's inflated bytes. Stored under the same name beside the
    // package.
    static constexpr const char* kSignatureName = "Vyn.HotUpdate.sig";
    // The history of the packages stored (Host::CodeHistory), beside the package, and the name
    // the package is recorded under in it: a package that a later one replaced is not stored again.
    static constexpr const char* kHistoryName = "Vyn.HotUpdate.history";
    static constexpr const char* kHistoryKey = "Vyn.HotUpdate";
    // The settings' default for the largest archive downloaded and the largest entry inflated.
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    Host::Bytes code;
    // Empty when the archive has no signature entry (the signature check then refuses it).
    Host::Bytes signature;

    // How an archive in memory is refused.
    enum class Refusal { None, NotZip, NoCodeEntry, TooLarge, Damaged };
    // The package of `archive`; none with the refusal and its reason when the archive cannot be
    // read, has no code entry, or an entry it needs would inflate beyond `maxBytes`.
    static std::optional<HotUpdatePackage> Extract(Host::ByteView archive, std::size_t maxBytes, Refusal& refusal,
                                                   std::string& error);

    // MD5 of `archive` against `expectedMd5` and, when they match, the package and its signature
    // (see HotUpdateCheck); the digest is worked out beside the inflating.
    static HotUpdateCheck Check(Host::ByteView archive, const std::string& expectedMd5, std::size_t maxBytes,
                                const std::string& publicKeyText);

    // The deployment's public key: the services settings' "hotUpdatePublicKey" (Base64 of its 32
    // bytes); "" when they give none. Only the deployment's settings decide what code runs: the
    // development services file (addresses and an authority) is never asked.
    static std::string PublicKeyText();
    // "" when `signature` is a valid signature of exactly `code` under the configured key;
    // otherwise why not (no key configured, a key that is not one, no signature, a mismatch).
    static std::string Verify(Host::ByteView code, Host::ByteView signature);
    static std::string Verify(Host::ByteView code, Host::ByteView signature, const std::string& publicKeyText);

    // The whole file; throws std::runtime_error when it cannot be read or holds more than
    // `maxBytes`.
    static Host::Bytes ReadFile(const std::string& path, std::size_t maxBytes);
    // Makes the folder and writes `bytes` over `path` whole (Host::WriteFileAtomically); throws
    // std::runtime_error (the old file stays) on failure.
    static void WriteFileAtomically(const std::string& path, Host::ByteView bytes);
    // Removes what writes a crash interrupted left: the temporaries in the package's `folder` and
    // beside `versionFile`. Called when the stored package is loaded at start.
    static void RemoveInterruptedWrites(const std::string& folder, const std::string& versionFile);
};
HOST_ENUM_NAMES(HotUpdatePackage::Refusal, None, NotZip, NoCodeEntry, TooLarge, Damaged);

// What the checks of a downloaded archive found: its MD5 (lower-case hexadecimal), then, when that
// was the expected one, the package or the archive's refusal, then the signature's verdict ("" when
// it holds).
struct HotUpdateCheck {
    std::string actualMd5;
    HotUpdatePackage::Refusal refusal = HotUpdatePackage::Refusal::None;
    std::string archiveError;
    std::string signatureError;
    std::optional<HotUpdatePackage> package;
};

}  // namespace Vyn
