// Host::SaveSettings: where and how one save-store call reads or writes. A plain value: callers
// copy it per call and the store never keeps it. Any thread.
#pragma once

#include <string>

#include "host/base/EnumNames.h"

namespace Host {

enum class SaveEncryption { None, Aes };      // only None is supported; the game's save is plain
HOST_ENUM_NAMES(SaveEncryption, None, Aes);
enum class SaveTextEncoding { Utf8, Utf16 };  // Utf16: little-endian units, no byte-order mark
HOST_ENUM_NAMES(SaveTextEncoding, Utf8, Utf16);
enum class SaveLocation { File };
HOST_ENUM_NAMES(SaveLocation, File);
enum class SaveDirectory { PersistentDataPath, DataPath };
HOST_ENUM_NAMES(SaveDirectory, PersistentDataPath, DataPath);

struct SaveSettings {
    // Relative to the folder `directory` names, or absolute.
    std::string path = "SaveFile.json";
    SaveEncryption encryptionType = SaveEncryption::None;
    // Turns texts into raw file bytes and back (the keyed save file itself is always UTF-8 JSON).
    SaveTextEncoding encoding = SaveTextEncoding::Utf8;
    SaveLocation location = SaveLocation::File;
    // PersistentDataPath: Host::Folders::Persistent(); DataPath: the packaged data folder.
    SaveDirectory directory = SaveDirectory::PersistentDataPath;

    // A copy with another path, for one call.
    SaveSettings WithPath(std::string newPath) const {
        SaveSettings copy = *this;
        copy.path = std::move(newPath);
        return copy;
    }
};

}  // namespace Host
