// Platform::ProtectedStore: the device's protected key-value store for secrets (tokens, saved
// credentials). Values are kept encrypted at rest in one file (AES-256-GCM, so a changed or cut
// file is detected), with the key in a file only the user may read; every save writes a
// temporary file and renames it into place. Nothing here writes a key or a value to a log. Any
// thread; Current and Use: main thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct ProtectedStoreOptions {
    using Key = std::array<std::uint8_t, 32>;
    // The encrypted file.
    std::string path;
    // The key file, made (readable by the user only) when missing.
    std::string keyPath;
    // A key given by the caller (tests) in place of the key file.
    std::optional<Key> key{};
};

class ProtectedStore {
public:
    static constexpr const char* kFileName = "protected.store";
    static constexpr const char* kKeyFileName = "protected.key";
    // Neither file is read past this size.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Removes the temporaries of saves that were killed part-way, then reads the file when it exists. A file that fails authentication, is cut short or holds no
    // map of texts is logged as a warning, kept beside as "<path>.bad", and the store starts empty.
    explicit ProtectedStore(ProtectedStoreOptions options);

    std::optional<std::string> Get(std::string_view key) const;
    // "" (or `defaultValue`) when absent.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Writes the file when anything changed since the last save; false (logged, without values)
    // when it could not be written, and the changes stay to be saved again.
    bool Save();

    const std::string& Path() const { return options_.path; }

    // Values sealed with an app-private key that this store keeps under `keyName` (made at random
    // and saved on first use): nonce, AES-256-GCM ciphertext and tag. None when no key can be kept
    // or made, or (Open) when the value was cut, changed or sealed under another key.
    std::optional<std::string> SealWithAppKey(std::string_view keyName, std::string_view plain);
    std::optional<std::string> OpenWithAppKey(std::string_view keyName, std::string_view sealed);

    // The running host's store: "protected.store" with its key "protected.key" in the persistent
    // folder, opened on first use; null when no host runs.
    static ProtectedStore* Current();
    // The running host's store opened with `options` from now on (tests give their own key).
    static void Use(ProtectedStoreOptions options);

private:
    void Load();
    std::optional<ProtectedStoreOptions::Key> LoadKey();
    std::optional<ProtectedStoreOptions::Key> AppKey(std::string_view keyName, bool make);

    ProtectedStoreOptions options_;
    ProtectedStoreOptions::Key key_{};
    bool hasKey_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace Platform
