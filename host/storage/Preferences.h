// Host::Preferences: the preference store for small per-device values (ints, floats, strings by
// key), kept in one file in the persistent folder and written atomically by Save. Safe from any
// thread. The static calls go to the running host's store.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Host {

class PreferenceStore {
public:
    // Reads `path` when it exists, first removing what interrupted writes left beside it. A file
    // that cannot be parsed is logged, renamed aside ("<path>.corrupt") and the store starts empty.
    explicit PreferenceStore(std::string path);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file when anything changed since the last save. False when the write failed.
    bool Save();

    const std::string& Path() const { return path_; }

    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::string path_;
    mutable std::mutex mutex_;
    std::mutex saveMutex_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace Host
