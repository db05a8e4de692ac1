/*
 * Passes save-game calls on to the store after working out which file and settings each one means.
 * Calls on files go through CallSettings, which builds a private copy of the settings and, on a
 * file's first use in the run, has the store move it aside if it cannot be read. Calls on folders
 * build their settings themselves and skip that check. Each operation begins with its patch hook,
 * so a patch can take over before the store or the file is touched.
 */
#include "game/Script/Game/Data/ESDataSave.h"

#include <mutex>
#include <set>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "host/render/ImageConversion.h"
#include "host/storage/Folders.h"

namespace Brask {

using Host::SaveSettings;
using Host::SaveStore;

// Created on the first call and kept until the program ends; the constructor is private, so
// callers share this one object.
ESDataSave& ESDataSave::Inst() {
    static ESDataSave inst;
    return inst;
}

// Built once by the lambda and constant from then on. Calls take copies through WithPath, so one
// call's path cannot leak into the next.
const SaveSettings& ESDataSave::Setting() {
    static const SaveSettings setting = [] {
        SaveSettings s;
        s.encryptionType = Host::SaveEncryption::None;
        return s;
    }();
    return setting;
}

SaveSettings ESDataSave::CallSettings(const Path& filePath, const SaveSettings* settings) const {
    // The caller's settings win over the shared ones, and a missing path means _fileName. A path
    // that is present but empty is used as given.
    SaveSettings call = (settings ? *settings : Setting()).WithPath(filePath ? *filePath : _fileName);
    // Each file once per run: a file that does not read is moved aside before anything uses it.
    static std::mutex mutex;
    static std::set<std::string> checked;
    // The full path is the key, so leaving the file out and naming "gameData.es3" under the same
    // settings count as one file.
    const std::string full = SaveStore::FullPath(call);
    // Held while the file is checked and moved, so a second caller cannot go on to use it halfway
    // through.
    std::lock_guard lock(mutex);
    // The second member is true just for a path not seen before; later calls skip the check, even
    // if the file has been damaged since.
    if (checked.insert(full).second) {
        const std::string aside = SaveStore::SetAsideUnreadable(call);
        // A non-empty result is the new name of the file that was moved; the error line gives both
        // names, so the old data can be found.
        if (!aside.empty())
            Qor::D::Error("[ESDataSave] 存档文件无法读取, 已另存为 " + aside + ", 从默认值开始: " + full);
    }
    return call;
}

void ESDataSave::SaveObject(std::string_view key, const Host::Any& value, const Path& filePath,
                            const SaveSettings* settings) {
    // The hook is given the key and the file but not the value, so a patch for this operation does
    // not see what is being saved.
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_SaveObject, key, filePath);
    SaveStore::Save<Host::Any>(key, value, CallSettings(filePath, settings));
}

Host::Any ESDataSave::Load(std::string_view key, const Path& filePath, const SaveSettings* settings) {
    // Has a number apart from the typed Load, since a patch replaces an operation by number and
    // the two overloads return different types.
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_LoadAny, Host::Any, key, filePath);
    return SaveStore::Load(key, CallSettings(filePath, settings));
}

Host::Any ESDataSave::LoadObject(std::string_view key, const Host::Any& defaultValue, const Path& filePath,
                                 const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_LoadObject, Host::Any, key, filePath);
    return SaveStore::Load<Host::Any>(key, defaultValue, CallSettings(filePath, settings));
}

bool ESDataSave::KeyExists(std::string_view key, const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_KeyExists, bool, key, filePath);
    // Even this query goes through CallSettings, so asking for a key can be what moves an
    // unreadable file aside.
    return SaveStore::KeyExists(key, CallSettings(filePath, settings));
}

void ESDataSave::DeleteKey(std::string_view key, const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_DeleteKey, key, filePath);
    SaveStore::DeleteKey(key, CallSettings(filePath, settings));
}

std::vector<std::string> ESDataSave::GetKeys(const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_GetKeys, std::vector<std::string>, filePath);
    return SaveStore::GetKeys(CallSettings(filePath, settings));
}

std::string ESDataSave::GetKeysAsString(const std::vector<std::string>& keys) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_GetKeysAsString, std::string);
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The comma goes before each key but the first: "a" and "b" give "a,b", and an empty list
        // gives an empty string. Commas inside a key are not escaped, so the result cannot always
        // be split back.
        if (i) out += ',';
        out += keys[i];
    }
    return out;
}

void ESDataSave::SaveBytes(Host::ByteView bytes, const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_SaveBytes, filePath);
    SaveStore::SaveRaw(bytes, CallSettings(filePath, settings));
}

void ESDataSave::SaveBytes(std::string_view str, const Path& filePath, const SaveSettings* settings) {
    // The text and byte overloads carry separate numbers, 1612 and 1611, so a patch can replace
    // one and leave the other as it is. The append pair works the same way.
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_SaveString, str, filePath);
    SaveStore::SaveRawString(str, CallSettings(filePath, settings));
}

void ESDataSave::AppendBytes(Host::ByteView bytes, const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_AppendBytes, filePath);
    SaveStore::AppendRaw(bytes, CallSettings(filePath, settings));
}

void ESDataSave::AppendBytes(std::string_view str, const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_AppendString, str, filePath);
    SaveStore::AppendRawString(str, CallSettings(filePath, settings));
}

Host::Bytes ESDataSave::LoadRawBytes(const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_LoadRawBytes, Host::Bytes, filePath);
    return SaveStore::LoadRawBytes(CallSettings(filePath, settings));
}

std::string ESDataSave::LoadRawString(const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_LoadRawString, std::string, filePath);
    return SaveStore::LoadRawString(CallSettings(filePath, settings));
}

std::shared_ptr<Host::Texture2D> ESDataSave::LoadImage(const Path& imagePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_LoadImageFile, std::shared_ptr<Host::Texture2D>, imagePath);
    const Host::Bytes bytes = SaveStore::LoadRawBytes(CallSettings(imagePath, settings));
    auto texture = std::make_shared<Host::Texture2D>(1, 1);
    // The decoder's result is not looked at: the caller gets a texture object in either case and
    // cannot tell from the pointer whether decoding worked.
    Host::ImageConversion::LoadImage(*texture, bytes);
    return texture;
}

std::shared_ptr<Host::Texture2D> ESDataSave::LoadImage(Host::ByteView bytes) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_LoadImageBytes, std::shared_ptr<Host::Texture2D>);
    auto texture = std::make_shared<Host::Texture2D>(1, 1);
    // Empty input skips the decoder and gives back the fresh 1x1 texture.
    if (!bytes.empty()) Host::ImageConversion::LoadImage(*texture, bytes);
    return texture;
}

bool ESDataSave::FileExists(const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_FileExists, bool, filePath);
    return SaveStore::FileExists(CallSettings(filePath, settings));
}

void ESDataSave::DeleteFile(const Path& filePath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_DeleteFile, filePath);
    SaveStore::DeleteFile(CallSettings(filePath, settings));
}

bool ESDataSave::DirectoryExists(const Path& folderPath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_DirectoryExists, bool, folderPath);
    // Built without CallSettings, because the set-aside check is meant for save files and a folder
    // is not one.
    return SaveStore::DirectoryExists((settings ? *settings : Setting()).WithPath(folderPath.value_or(_fileName)));
}

void ESDataSave::DeleteDirectory(const Path& directoryPath, const SaveSettings* /*settings*/) {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::ESDataSave_DeleteDirectory, directoryPath);
    // Starts from fresh store defaults, so a location or base directory in the caller's settings
    // has no effect on what is deleted.
    SaveStore::DeleteDirectory(SaveSettings{}.WithPath(directoryPath.value_or(_fileName)));
}

std::vector<std::string> ESDataSave::GetFiles(const Path& directoryPath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_GetFiles, std::vector<std::string>, directoryPath);
    // Without a folder, neither the caller's settings nor the shared ones are used. For file
    // storage the path becomes the packaged folder when the default directory is DataPath and the
    // persistent folder otherwise; for other locations the default path stays.
    if (!directoryPath) {
        SaveSettings defaults;
        if (defaults.location == Host::SaveLocation::File)
            defaults.path = defaults.directory == Host::SaveDirectory::DataPath ? Host::Folders::Packaged()
                                                                                : Host::Folders::Persistent();
        return SaveStore::GetFiles(defaults);
    }
    // With a folder named, the usual choice applies again: the caller's settings if given, else
    // the shared ones.
    return SaveStore::GetFiles((settings ? *settings : Setting()).WithPath(*directoryPath));
}

std::vector<std::string> ESDataSave::GetDirectories(const Path& directoryPath, const SaveSettings* settings) {
    BRASK_PATCH_HOOK(HotFix::PatchNo::ESDataSave_GetDirectories, std::vector<std::string>, directoryPath);
    return SaveStore::GetDirectories((settings ? *settings : Setting()).WithPath(directoryPath.value_or(_fileName)));
}

}  // namespace Brask
