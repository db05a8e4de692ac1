// Host::SaveStore: the save-game store: typed values by key in one JSON file per path, raw file
// access and folder helpers. Each value keeps its type name, so a load with another type fails;
// every write replaces the whole file atomically. Inside a batch the keyed writes of every file
// are held in memory (loads see them) and each file changed is written once, atomically, when
// the batch ends. Any thread; calls are serialised.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/base/Any.h"
#include "host/base/Bytes.h"
#include "host/storage/SaveError.h"
#include "host/storage/SaveSettings.h"
#include "host/storage/SaveTypes.h"

namespace Host {

class SaveStore {
public:
    // Larger files are neither written nor read.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // Stores `value` under `key`, typed as T (texts as strings). With T = Any the value keeps its
    // runtime type; an empty Any is stored as null. Throws SaveError (the old file stays whole).
    template <typename T>
    static void Save(std::string_view key, const T& value, const SaveSettings& settings = {});

    // The value of `key`; throws SaveError(NotFound) when absent, (TypeMismatch) when it was
    // saved with another type. With T = Any: the value with the type it was saved with.
    template <typename T>
    static T Load(std::string_view key, const SaveSettings& settings = {});
    // As above, with `defaultValue` for an absent key (a missing file holds no keys).
    template <typename T>
    static T Load(std::string_view key, const T& defaultValue, const SaveSettings& settings = {});
    // Untyped: the value with the type it was saved with. The type must be known to this run: the
    // basic types, registered enums and records and their lists and dictionaries, and any other
    // type already saved typed since start-up; otherwise SaveError(Unsupported).
    static Any Load(std::string_view key, const SaveSettings& settings = {});
    // Fills an existing value (for records, through their reader; for an Any, the type it holds
    // must be the stored one). Throws as Load does.
    template <typename T>
    static void LoadInto(std::string_view key, T& value, const SaveSettings& settings = {});

    // A missing file holds no keys. A file that cannot be read makes these and every load throw
    // SaveError(Corrupt or Io) and is left as it is; the next save keeps it aside as
    // "<path>.corrupt" and replaces it.
    static bool KeyExists(std::string_view key, const SaveSettings& settings = {});
    static void DeleteKey(std::string_view key, const SaveSettings& settings = {});
    // In key order; empty for a missing file.
    static std::vector<std::string> GetKeys(const SaveSettings& settings = {});

    // The whole raw content of the file. Texts go through the settings' text encoding.
    static void SaveRaw(ByteView bytes, const SaveSettings& settings = {});
    static void SaveRawString(std::string_view text, const SaveSettings& settings = {});
    static void AppendRaw(ByteView bytes, const SaveSettings& settings = {});
    static void AppendRawString(std::string_view text, const SaveSettings& settings = {});
    // Throws SaveError(NotFound) for a missing file.
    static Bytes LoadRawBytes(const SaveSettings& settings = {});
    static std::string LoadRawString(const SaveSettings& settings = {});

    // The settings' path names the file or folder.
    static bool FileExists(const SaveSettings& settings = {});
    static void DeleteFile(const SaveSettings& settings = {});
    static bool DirectoryExists(const SaveSettings& settings);
    static void DeleteDirectory(const SaveSettings& settings);
    // Names (not paths) in name order; throws SaveError(NotFound) for a missing folder.
    static std::vector<std::string> GetFiles(const SaveSettings& settings);
    static std::vector<std::string> GetDirectories(const SaveSettings& settings);

    // The file the settings name; throws SaveError(Unsupported) for settings the store refuses.
    static std::string FullPath(const SaveSettings& settings);

    // Opens a batch (batches nest; the outermost one counts). Saves, deletions and loads made
    // while one is open, from any thread, go to the held copy of their file.
    static void BeginBatch();
    // Closes a batch; the outermost one writes every file changed inside it, each once and
    // atomically, and returns when they are all on disk. A file whose write fails keeps its
    // previous content, and its changes stay held (loads see them) for the next write to that
    // file (a save, a deletion, a batch's end or Flush); the first failure is thrown as
    // SaveError(Io). A single save outside a batch that fails holds nothing.
    static void EndBatch();
    // Writes every file whose changes are still held after a failed write. Throws as EndBatch.
    static void Flush();

    // An unreadable keyed file (cut short, or not in this store's format) moved aside to a new
    // name "<path>.unreadable-N" that no file holds yet, so that the next save starts a new file
    // and nothing is overwritten. Returns the new path, or "" when the file is missing or whole.
    // Throws SaveError(Io) when the file cannot be moved.
    static std::string SetAsideUnreadable(const SaveSettings& settings);

    // A batch open for the scope of this object; its end commits and reports a failure as
    // SaveStore::EndBatch does through End(), or, when End was not called, swallows it (the
    // changes stay held for the next write).
    class Batch {
    public:
        Batch() { BeginBatch(); }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now; throws as EndBatch.
        void End();

    private:
        bool open_ = true;
    };

private:
    struct Entry {
        std::string type;
        SaveJson value;
    };
    static void Put(std::string_view key, std::string type, SaveJson value, const SaveSettings& settings);
    // False when the key is absent; throws for an unreadable file.
    static bool Get(std::string_view key, const SaveSettings& settings, Entry& out);
    static Any LoadAny(std::string_view key, const Entry& entry, const SaveSettings& settings);
    [[noreturn]] static void ThrowAbsent(std::string_view key, const SaveSettings& settings);
    [[noreturn]] static void ThrowMismatch(std::string_view key, const std::string& stored, const std::string& asked,
                                           const SaveSettings& settings);
    // Runs `read`, turning what a reader throws into SaveError(Corrupt) naming the key.
    static void ReadGuarded(std::string_view key, const SaveSettings& settings, const std::function<void()>& read);

    template <typename T>
    static void ReadAs(std::string_view key, const Entry& entry, T& value, const SaveSettings& settings) {
        const std::string asked = SaveTypes::NameOf<T>();
        if (entry.type != asked) ThrowMismatch(key, entry.type, asked, settings);
        ReadGuarded(key, settings, [&] { SaveTypes::Read(entry.value, value); });
    }
};

template <typename T>
void SaveStore::Save(std::string_view key, const T& value, const SaveSettings& settings) {
    if constexpr (std::is_same_v<T, Any>) {
        if (!value.has_value()) return Put(key, "null", nullptr, settings);
        auto info = SaveTypes::Find(value.type());
        if (!info) SaveDetail::ThrowUnregistered(value.type());
        // write only reads through the pointer.
        return Put(key, info->name, info->write(info->unbox(const_cast<Any&>(value))), settings);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::string>) {
        return Save(key, std::string(std::string_view(value)), settings);
    } else {
        SaveTypes::Ensure<T>();
        Put(key, SaveTypes::NameOf<T>(), SaveTypes::Write(value), settings);
    }
}

template <typename T>
T SaveStore::Load(std::string_view key, const SaveSettings& settings) {
    if constexpr (std::is_same_v<T, Any>) {
        return Load(key, settings);
    } else {
        Entry entry;
        if (!Get(key, settings, entry)) ThrowAbsent(key, settings);
        T value{};
        ReadAs(key, entry, value, settings);
        return value;
    }
}

template <typename T>
T SaveStore::Load(std::string_view key, const T& defaultValue, const SaveSettings& settings) {
    Entry entry;
    if (!Get(key, settings, entry)) return defaultValue;
    if constexpr (std::is_same_v<T, Any>) {
        return LoadAny(key, entry, settings);
    } else {
        T value{};
        ReadAs(key, entry, value, settings);
        return value;
    }
}

template <typename T>
void SaveStore::LoadInto(std::string_view key, T& value, const SaveSettings& settings) {
    Entry entry;
    if (!Get(key, settings, entry)) ThrowAbsent(key, settings);
    if constexpr (std::is_same_v<T, Any>) {
        auto info = value.has_value() ? SaveTypes::Find(value.type()) : nullptr;
        if (!info) {
            value = LoadAny(key, entry, settings);
            return;
        }
        if (entry.type != info->name) ThrowMismatch(key, entry.type, info->name, settings);
        ReadGuarded(key, settings, [&] { info->read(entry.value, info->unbox(value)); });
    } else {
        ReadAs(key, entry, value, settings);
    }
}

}  // namespace Host
