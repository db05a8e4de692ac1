#include "platform/keystore/ProtectedStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <span>
#include <system_error>

#include "host/base/Base64.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Platform {

namespace {

// File layout: magic, nonce, ciphertext of the JSON map, tag. The magic is also the additional
// authenticated data, so a file of another format or version never decrypts.
constexpr std::string_view kMagic = "BPS1";
// The additional data of values sealed with an app key (not written with them).
constexpr std::string_view kAppMagic = "BPV1";
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr unsigned kUserOnly = 0600;

using Key = ProtectedStoreOptions::Key;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::runtime_error("no cipher context");
    return context;
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// `magic` leads the result and is its additional authenticated data.
std::string Seal(const Key& key, std::string_view plain, std::string_view magic = kMagic) {
    std::string out(magic);
    std::string nonce(kNonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size())) != 1)
        throw std::runtime_error("no random nonce");
    out += nonce;
    auto context = NewContext();
    int length = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &length, Bytes(magic), static_cast<int>(magic.size())) != 1)
        throw std::runtime_error("encryption could not start");
    std::string cipher(plain.size() + 16, '\0');
    auto* cipherBytes = reinterpret_cast<unsigned char*>(cipher.data());
    if (EVP_EncryptUpdate(context.get(), cipherBytes, &length, Bytes(plain), static_cast<int>(plain.size())) != 1)
        throw std::runtime_error("encryption failed");
    int total = length;
    if (EVP_EncryptFinal_ex(context.get(), cipherBytes + total, &length) != 1)
        throw std::runtime_error("encryption failed");
    total += length;
    cipher.resize(static_cast<std::size_t>(total));
    std::string tag(kTagBytes, '\0');
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1)
        throw std::runtime_error("no authentication tag");
    return out + cipher + tag;
}

// The plain text, or none when the file is cut short, of another format, or fails authentication.
std::optional<std::string> Open(const Key& key, std::string_view file, std::string& problem,
                                std::string_view magic = kMagic) {
    if (file.size() < magic.size() + kNonceBytes + kTagBytes) {
        problem = "the file is cut short";
        return std::nullopt;
    }
    if (file.substr(0, magic.size()) != magic) {
        problem = "the file is not a protected store";
        return std::nullopt;
    }
    const std::string_view nonce = file.substr(magic.size(), kNonceBytes);
    const std::string_view cipher =
        file.substr(magic.size() + kNonceBytes, file.size() - magic.size() - kNonceBytes - kTagBytes);
    std::string tag(file.substr(file.size() - kTagBytes));
    auto context = NewContext();
    int length = 0;
    std::string plain(cipher.size() + 16, '\0');
    auto* plainBytes = reinterpret_cast<unsigned char*>(plain.data());
    bool ok =
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(context.get(), nullptr, &length, Bytes(magic), static_cast<int>(magic.size())) == 1 &&
        EVP_DecryptUpdate(context.get(), plainBytes, &length, Bytes(cipher), static_cast<int>(cipher.size())) == 1;
    int total = length;
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
         EVP_DecryptFinal_ex(context.get(), plainBytes + total, &length) == 1;
    if (!ok) {
        problem = "the file fails authentication";
        return std::nullopt;
    }
    total += length;
    plain.resize(static_cast<std::size_t>(total));
    return plain;
}

// Moves an unreadable file aside so that the next save does not overwrite it; its new name, or
// "" when it could not be moved.
std::string KeepAside(const std::string& path) {
    std::error_code ec;
    std::string aside = path + ".bad";
    if (std::filesystem::exists(aside, ec))
        aside += "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::filesystem::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

void WarnUnreadable(const std::string& what, const std::string& path, const std::string& problem) {
    const std::string aside = KeepAside(path);
    Host::Log::Warning(what + " \"" + path + "\" is unreadable (" + problem + "); starting empty" +
                       (aside.empty() ? std::string() : ", the file was kept as \"" + aside + "\""));
}

struct HostStore {
    explicit HostStore(Host::EngineContext&) {}
    std::unique_ptr<ProtectedStore> store;
};
Host::EngineLocal<HostStore> g_store;

}  // namespace

ProtectedStore::ProtectedStore(ProtectedStoreOptions options) : options_(std::move(options)) {
    // What saves killed part-way left beside the files (each holds a sealed copy of the values).
    Host::RemoveStaleTemporaries(options_.path);
    Host::RemoveStaleTemporaries(options_.keyPath);
    if (options_.key) {
        key_ = *options_.key;
        hasKey_ = true;
    } else if (auto key = LoadKey()) {
        key_ = *key;
        hasKey_ = true;
    }
    Load();
}

std::optional<Key> ProtectedStore::LoadKey() {
    std::error_code ec;
    if (std::filesystem::exists(options_.keyPath, ec)) {
        std::string error;
        const auto text = Host::ReadWholeFile(options_.keyPath, kMaxFileBytes, &error);
        if (text && text->size() == Key().size()) {
            Key key;
            std::copy(text->begin(), text->end(), key.begin());
            return key;
        }
        // The values it protected cannot be read any more: the store file will fail too and be kept.
        WarnUnreadable("Protected store key", options_.keyPath, text ? "the key has a wrong length" : error);
    }
    Key key;
    std::string error;
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1 ||
        !Host::WriteFileAtomically(options_.keyPath,
                                   std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), &error,
                                   kUserOnly)) {
        Host::Log::Warning("Protected store key \"" + options_.keyPath + "\" cannot be made (" + error +
                           "); values are kept for this run only");
        return std::nullopt;
    }
    return key;
}

void ProtectedStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(options_.path, ec)) return;
    std::string problem;
    const auto file = Host::ReadWholeFile(options_.path, kMaxFileBytes, &problem);
    std::map<std::string, std::string, std::less<>> values;
    if (file) {
        if (!hasKey_) {
            problem = "there is no key";
        } else if (auto plain = Open(key_, *file, problem)) {
            try {
                const auto doc = nlohmann::json::parse(*plain);
                if (!doc.is_object()) throw std::runtime_error("it holds no map");
                for (auto it = doc.begin(); it != doc.end(); ++it) {
                    if (!it.value().is_string()) throw std::runtime_error("an entry is not a text");
                    values[it.key()] = it.value().get<std::string>();
                }
            } catch (const std::exception& e) {
                problem = std::string("its content is unreadable: ") + e.what();
            }
        }
    }
    if (!problem.empty()) {
        WarnUnreadable("Protected store", options_.path, problem);
        return;
    }
    values_ = std::move(values);
}

std::optional<std::string> ProtectedStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string ProtectedStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get(key).value_or(std::string(defaultValue));
}

void ProtectedStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}

bool ProtectedStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void ProtectedStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool ProtectedStore::Save() {
    std::string plain;
    {
        std::lock_guard lock(mutex_);
        if (!dirty_) return true;
        if (!hasKey_) {
            Host::Log::Warning("Protected store \"" + options_.path + "\" has no key; nothing was saved");
            return false;
        }
        plain = nlohmann::json(values_).dump();
        dirty_ = false;
    }
    std::string error;
    bool written = false;
    try {
        written = Host::WriteFileAtomically(options_.path, Seal(key_, plain), &error, kUserOnly);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!written) {
        std::lock_guard lock(mutex_);
        dirty_ = true;
        Host::Log::Warning("Protected store \"" + options_.path + "\" could not be saved (" + error + ")");
    }
    return written;
}

std::optional<Key> ProtectedStore::AppKey(std::string_view keyName, bool make) {
    if (const auto stored = Get(keyName)) {
        const auto bytes = Host::Base64::Decode(*stored);
        if (bytes && bytes->size() == Key().size()) {
            Key key{};
            std::copy(bytes->begin(), bytes->end(), key.begin());
            return key;
        }
        return std::nullopt;  // a damaged key is never replaced: what it sealed would be lost
    }
    if (!make) return std::nullopt;
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
    SetString(keyName, Host::Base64::Encode(Host::ByteView(std::span<const std::uint8_t>(key))));
    if (!Save()) return std::nullopt;
    return key;
}

std::optional<std::string> ProtectedStore::SealWithAppKey(std::string_view keyName, std::string_view plain) {
    const auto key = AppKey(keyName, true);
    if (!key) return std::nullopt;
    try {
        return Seal(*key, plain, kAppMagic).substr(kAppMagic.size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> ProtectedStore::OpenWithAppKey(std::string_view keyName, std::string_view sealed) {
    const auto key = AppKey(keyName, false);
    if (!key) return std::nullopt;
    std::string problem;
    try {
        return Open(*key, std::string(kAppMagic) + std::string(sealed), problem, kAppMagic);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

ProtectedStore* ProtectedStore::Current() {
    HostStore* host = g_store.Get();
    if (!host) return nullptr;
    if (!host->store) {
        const std::string folder = Host::Folders::Persistent();
        host->store = std::make_unique<ProtectedStore>(
            ProtectedStoreOptions{.path = folder + "/" + kFileName, .keyPath = folder + "/" + kKeyFileName});
    }
    return host->store.get();
}

void ProtectedStore::Use(ProtectedStoreOptions options) {
    if (HostStore* host = g_store.Get()) host->store = std::make_unique<ProtectedStore>(std::move(options));
}

}  // namespace Platform
