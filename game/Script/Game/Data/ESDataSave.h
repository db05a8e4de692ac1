// Brask::ESDataSave: the game's one door to the save-game store. Every call names a file (none:
// "gameData.es3" in the persistent folder) and settings (none: the shared, unencrypted ones);
// the call gets its own copy of those settings with the path set, so neither the shared settings
// nor the caller's change. What the store throws (SaveError) reaches the caller unchanged, but for
// an absent key, where the typed Load and LoadObject give the caller's default. A file that is cut
// short or not in the store's format is set aside under a new name the first time the facade
// touches it, with one error line, so the game goes on from the defaults. Enumerations are stored
// as their enumeration type, under their type's name. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "host/base/Any.h"
#include "host/base/Bytes.h"
#include "host/base/TypeName.h"
#include "host/render/Texture.h"
#include "host/storage/SaveSettings.h"
#include "host/storage/SaveStore.h"
#include "host/storage/SaveTypes.h"

namespace Brask {

class ESDataSave {
public:
    using Path = std::optional<std::string>;

    static constexpr const char* kFileName = "gameData.es3";

    static ESDataSave& Inst();
    // The shared settings: the store's defaults without encryption.
    static const Host::SaveSettings& Setting();

    template <typename T>
    void Save(std::string_view key, const T& value, const Path& filePath = {},
              const Host::SaveSettings* settings = nullptr) {
        BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_Save, key, value, filePath);
        EnsureType<T>();
        Host::SaveStore::Save<T>(key, value, CallSettings(filePath, settings));
    }
    void SaveObject(std::string_view key, const Host::Any& value, const Path& filePath = {},
                    const Host::SaveSettings* settings = nullptr);

    // The stored value, or `defaultValue` when the key is absent.
    template <typename T>
    T Load(std::string_view key, const T& defaultValue, const Path& filePath = {},
           const Host::SaveSettings* settings = nullptr) {
        BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_Load, T, key, defaultValue, filePath);
        EnsureType<T>();
        return Host::SaveStore::Load<T>(key, defaultValue, CallSettings(filePath, settings));
    }
    // Untyped: the value with the type it was stored with; SaveError(NotFound) when absent.
    Host::Any Load(std::string_view key, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    Host::Any LoadObject(std::string_view key, const Host::Any& defaultValue, const Path& filePath = {},
                         const Host::SaveSettings* settings = nullptr);
    // Fills an existing value from the stored one.
    template <typename T>
    void LoadInto(std::string_view key, T& obj, const Path& filePath = {},
                  const Host::SaveSettings* settings = nullptr) {
        BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_LoadInto, key, filePath);
        EnsureType<T>();
        Host::SaveStore::LoadInto<T>(key, obj, CallSettings(filePath, settings));
    }

    bool KeyExists(std::string_view key, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    void DeleteKey(std::string_view key, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    std::vector<std::string> GetKeys(const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    // The keys joined with ",".
    std::string GetKeysAsString(const std::vector<std::string>& keys);

    // The whole raw content of the file; texts through the call's text encoding.
    void SaveBytes(Host::ByteView bytes, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    void SaveBytes(std::string_view str, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    void AppendBytes(Host::ByteView bytes, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    void AppendBytes(std::string_view str, const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    Host::Bytes LoadRawBytes(const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    std::string LoadRawString(const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);

    // An image file (PNG or JPEG) read through the store and decoded; throws as LoadRawBytes.
    std::shared_ptr<Host::Texture2D> LoadImage(const Path& imagePath, const Host::SaveSettings* settings = nullptr);
    // A new 1x1 texture into which `bytes` are decoded; returned whether or not they decode.
    std::shared_ptr<Host::Texture2D> LoadImage(Host::ByteView bytes);

    bool FileExists(const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    void DeleteFile(const Path& filePath = {}, const Host::SaveSettings* settings = nullptr);
    bool DirectoryExists(const Path& folderPath = {}, const Host::SaveSettings* settings = nullptr);
    // Uses the store's default settings with the given path (the settings are not used).
    void DeleteDirectory(const Path& directoryPath = {}, const Host::SaveSettings* settings = nullptr);
    // No folder: the store's default folder (from the store's defaults alone).
    std::vector<std::string> GetFiles(const Path& directoryPath = {}, const Host::SaveSettings* settings = nullptr);
    std::vector<std::string> GetDirectories(const Path& directoryPath = {},
                                            const Host::SaveSettings* settings = nullptr);

private:
    ESDataSave() = default;

    // The settings of one call; sets an unreadable file aside the first time it is named.
    Host::SaveSettings CallSettings(const Path& filePath, const Host::SaveSettings* settings) const;

    // Enumerations not registered yet are registered under their type's name.
    template <typename T>
    static void EnsureType() {
        if constexpr (std::is_enum_v<T>) {
            if (!Host::SaveTypes::Find(typeid(T))) Host::SaveTypes::RegisterEnum<T>(Host::TypeNameOf<T>());
        }
    }

    std::string _fileName = kFileName;
};

}  // namespace Brask
