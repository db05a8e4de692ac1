// Vyn::GameFileUtilAndroid: file operations for the app on Android's external storage: paths
// resolved against the storage folder (asked of the Android side at every call), saving, writing,
// appending and reading text lines, removing, listing and splitting paths. No state; any thread.
// "Storage" paths are appended to the storage folder as they are (they begin with "/"); "full"
// paths are used unchanged.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Vyn {

class GameFileUtilAndroid {
public:
    // The external storage folder's absolute path; "" (logged) when the Android side has none.
    static std::string GetAndroidExternalStoragePath();
    static std::string GetWriteDir() { return GetAndroidExternalStoragePath(); }
    // Storage path: the storage folder followed by `path`; "" without a storage folder.
    static std::string GetWritePath(const std::string& path);
    // Storage path: whether a file is there; its resolved path goes to `resolved` when given.
    static bool FileExist(const std::optional<std::string>& path, std::string* resolved = nullptr);
    // Storage path: the resolved path; "" for a missing or empty path.
    static std::string FilePath(const std::optional<std::string>& path);
    // Storage path: the stream's bytes from its position on (the position is kept), replacing any
    // file; false (logged) for no stream or a failure.
    static bool Save(std::istream* stream, const std::string& path);
    // Storage path: the text as UTF-8, replacing any file; false (logged) for none or a failure.
    static bool Save(const std::optional<std::string>& characters, const std::string& path);
    // Storage path: deletes the file; false when there is none or it cannot be removed.
    static bool FileRemove(const std::string& path);
    // Storage path: appends the text and a line feed, making the file (and its folder) when missing.
    static void AppendFile(const std::string& fileName, const std::string& text);
    // Full path: the text and a line feed in place of what was there; failures are swallowed.
    static void WriteFile(const std::string& fileName, const std::string& text);
    // Full path: the whole text (a byte-order mark selects UTF-16); "" for a missing file.
    static std::string ReadFile(const std::string& fileName);
    // Full path: makes the folder before the last "/" with its parents; false (logged) without one.
    static bool CreateFolderByFile(const std::string& filePath);
    // Full path: the files directly in `folder`, each as folder + "/" + name; none when it is missing.
    static std::vector<std::string> GetFileName(const std::string& folder);
    // Full path: every folder below `folder`, depth first; none when it is missing.
    static std::vector<std::string> GetDirs(const std::string& folder);
    // Full path: the files of the root, then those of each folder below it in GetDirs' order.
    static std::vector<std::string> GetAllFileName(const std::string& root);
    // The folder (up to and including the last "/") and the name after it. A slot that holds none
    // on entry is left none.
    static void SeparateFileDirAndName(const std::string& fullName, std::optional<std::string>& dir,
                                       std::optional<std::string>& name);
    // As above, the name split at its last "." into name and extension. Without a "." after the
    // last "/", the name is whole and the extension "".
    static void SeparateFileDirNameExt(const std::string& fullName, std::optional<std::string>& dir,
                                       std::optional<std::string>& name, std::optional<std::string>& ext);
    // The path before its last "/" (backslashes count as "/", a final "/" and the first character
    // are passed over); "" when there is none.
    static std::string GetParentDir(std::string path);
};

}  // namespace Vyn
