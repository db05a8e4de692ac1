/*
 * Keeps typed values in a map in memory and exchanges them with a JSON file in which each entry
 * carries its type's name beside its value. The constructor loads the file once; after that the
 * getters and setters touch only the map, and Save alone writes it back, when the dirty flag says
 * something changed. One mutex guards the map and the flag, and a second one, taken first, puts
 * saves in line. The static Preferences calls forward to the store last given to SetCurrent, or
 * fall back to defaults when there is none.
 */
#include "host/storage/Preferences.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/base/Log.h"
#include "host/storage/AtomicFile.h"

namespace Host {

namespace {
// Not owned: whoever sets the store keeps it alive until no call can still be using it.
std::atomic<PreferenceStore*> g_store{nullptr};
constexpr std::size_t kMaxFileBytes = 16u << 20;
}  // namespace

PreferenceStore* PreferenceStore::Current() {
    return g_store.load();
}
void PreferenceStore::SetCurrent(PreferenceStore* s) {
    g_store.store(s);
}

// Load takes no lock, as no other thread can know the object while it is being constructed.
PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    Load();
}

void PreferenceStore::Load() {
    RemoveStaleTemporaries(path_);
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string error;
    auto text = ReadWholeFile(path_, kMaxFileBytes, &error);
    std::string problem;
    if (!text) {
        problem = error;
    } else {
        try {
            const auto doc = nlohmann::json::parse(*text);
            const auto& entries = doc.at("entries");
            if (!entries.is_object()) throw std::runtime_error("\"entries\" is not an object");
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                const auto& e = it.value();
                const std::string type = e.at("type").get<std::string>();
                const auto& v = e.at("value");
                // The stored type must fit the value: an "int" written as 3.0 is refused, while a
                // "float" written as 3 is taken.
                if (type == "int" && v.is_number_integer())
                    values_[it.key()] = v.get<int>();
                else if (type == "float" && v.is_number())
                    values_[it.key()] = v.get<float>();
                else if (type == "string" && v.is_string())
                    values_[it.key()] = v.get<std::string>();
                else
                    throw std::runtime_error("entry \"" + it.key() + "\" has a bad type or value");
            }
        } catch (const std::exception& e) {
            problem = e.what();
            // One bad entry voids the whole file, so the entries read before it are dropped too
            // and the store never starts half filled.
            values_.clear();
        }
    }
    if (problem.empty()) return;
    // Keep the unreadable file for inspection rather than overwrite it with the next save.
    std::string aside = path_ + ".corrupt";
    // A rename replaces an existing target, so a second bad file gets the clock's count in its
    // name and the first one is kept.
    if (std::filesystem::exists(aside, ec))
        aside += "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::filesystem::rename(path_, aside, ec);
    Log::Warning("Preferences file \"" + path_ + "\" is unreadable (" + problem + "); starting empty" +
                 (ec ? std::string() : ", the file was kept as \"" + aside + "\""));
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Types are not converted: after SetInt of 3, GetFloat with default 1.5 returns 1.5.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    // Assigning also changes the entry's type when the key held another one before.
    values_[std::string(key)] = value;
    dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Deleting an absent key leaves the flag alone, so it causes no write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    // Held through the file write, so that an older text cannot land on top of a newer one. Lock
    // order is saveMutex_, then mutex_.
    std::lock_guard saveLock(saveMutex_);
    std::string text;
    {
        // Covers only the building of the text; readers and setters need not wait for the disk.
        std::lock_guard lock(mutex_);
        if (!dirty_) return true;
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [k, v] : values_) {
            nlohmann::json e;
            if (auto* i = std::get_if<int>(&v)) {
                e["type"] = "int";
                e["value"] = *i;
            } else if (auto* f = std::get_if<float>(&v)) {
                e["type"] = "float";
                e["value"] = *f;
            } else {
                e["type"] = "string";
                e["value"] = std::get<std::string>(v);
            }
            entries[k] = std::move(e);
        }
        nlohmann::json doc = {{"version", 1}, {"entries", std::move(entries)}};
        // Indents by one tab a level. The replace handler turns malformed UTF-8 into U+FFFD, where
        // the default one would throw.
        text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
        // Cleared together with the snapshot, under the same lock: a value set during the write
        // below marks the store dirty again and goes into the next save.
        dirty_ = false;
    }
    std::string error;
    if (!WriteFileAtomically(path_, text, &error)) {
        Log::Error("Preferences could not be saved: " + error);
        std::lock_guard lock(mutex_);
        // The values never reached the file, so the next Save must try again even if nothing else
        // changes.
        dirty_ = true;
        return false;
    }
    return true;
}

namespace {
PreferenceStore* Store() {
    // Loaded once and handed to the caller, so a SetCurrent(nullptr) in between cannot turn a
    // checked pointer into null.
    PreferenceStore* s = g_store.load();
    if (!s) Log::Error("Preferences used while no host runs");
    return s;
}
}  // namespace

int Preferences::GetInt(std::string_view k, int d) {
    auto* s = Store();
    return s ? s->GetInt(k, d) : d;
}
float Preferences::GetFloat(std::string_view k, float d) {
    auto* s = Store();
    return s ? s->GetFloat(k, d) : d;
}
std::string Preferences::GetString(std::string_view k, std::string_view d) {
    auto* s = Store();
    return s ? s->GetString(k, d) : std::string(d);
}
void Preferences::SetInt(std::string_view k, int v) {
    if (auto* s = Store()) s->SetInt(k, v);
}
void Preferences::SetFloat(std::string_view k, float v) {
    if (auto* s = Store()) s->SetFloat(k, v);
}
void Preferences::SetString(std::string_view k, std::string_view v) {
    if (auto* s = Store()) s->SetString(k, v);
}
bool Preferences::HasKey(std::string_view k) {
    auto* s = Store();
    return s && s->HasKey(k);
}
void Preferences::DeleteKey(std::string_view k) {
    if (auto* s = Store()) s->DeleteKey(k);
}
void Preferences::DeleteAll() {
    if (auto* s = Store()) s->DeleteAll();
}
bool Preferences::Save() {
    auto* s = Store();
    // False covers both a missing store and a failed write.
    return s && s->Save();
}

}  // namespace Host
