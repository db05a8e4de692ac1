#include "services/Runtime/Native/GameFileUtilAndroid.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "host/base/Utf8.h"
#include "host/storage/AtomicFile.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace fs = std::filesystem;

namespace {

// Text files read back here are the app's own lines; anything larger is refused.
constexpr std::size_t kMaxReadBytes = 64u << 20;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
void LogWarning(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogWarning(line);
}
void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// Writes `bytes` as the whole new file at `path`, or throws with the system's reason.
void ReplaceFile(const std::string& path, std::string_view bytes) {
    std::error_code error;
    if (fs::exists(path, error)) fs::remove(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Could not create file '" + path + "'");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("Could not write file '" + path + "'");
}

void WriteLine(const std::string& path, const std::string& text, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) throw std::runtime_error("Could not open file '" + path + "'");
    out << text << '\n';
    out.flush();
    if (!out) throw std::runtime_error("Could not write file '" + path + "'");
}

// The text of a file's bytes: UTF-8 unless a byte-order mark says UTF-16.
std::string DecodeText(const std::string& bytes) {
    auto utf16 = [&](bool bigEndian) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
        }
        return Host::Utf8::FromUtf16(units);
    };
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
    if (bytes.rfind("\xFF\xFE", 0) == 0) return utf16(false);
    if (bytes.rfind("\xFE\xFF", 0) == 0) return utf16(true);
    return bytes;
}

std::vector<std::string> Listing(const std::string& folder, bool folders) {
    std::vector<std::string> out;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return out;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (folders ? it->is_directory(typeError) : it->is_regular_file(typeError))
            out.push_back(folder + "/" + it->path().filename().string());
    }
    return out;
}

void AddDirs(const std::string& folder, std::vector<std::string>& out) {
    for (auto& sub : Listing(folder, true)) {
        out.push_back(sub);
        AddDirs(sub, out);
    }
}

}  // namespace

std::string GameFileUtilAndroid::GetAndroidExternalStoragePath() {
    try {
        const auto directory = Platform::Android::JavaClass("android.os.Environment")
                                   .CallStatic<Platform::Android::JavaObject>("getExternalStorageDirectory");
        const auto path = directory.Call<std::string>("getAbsolutePath");
        Log("ExternalStoragePath is " + path);
        return path;
    } catch (const std::exception& e) {
        Log(e.what());
        return {};
    }
}

std::string GameFileUtilAndroid::GetWritePath(const std::string& path) {
    const std::string directory = GetAndroidExternalStoragePath();
    if (directory.empty()) return {};
    return directory + path;
}

bool GameFileUtilAndroid::FileExist(const std::optional<std::string>& path, std::string* resolved) {
    if (!path || path->empty()) return false;
    const std::string full = GetWritePath(*path);
    if (!IsFile(full)) return false;
    if (resolved) *resolved = full;
    return true;
}

std::string GameFileUtilAndroid::FilePath(const std::optional<std::string>& path) {
    if (!path || path->empty()) return {};
    return GetWritePath(*path);
}

bool GameFileUtilAndroid::CreateFolderByFile(const std::string& filePath) {
    const auto slash = filePath.rfind('/');
    if (slash == std::string::npos) {
        LogWarning("CreateFolderByFile faileDebug.Log not find '/'. filepath:" + filePath);
        return false;
    }
    try {
        const std::string folder = filePath.substr(0, slash);
        if (!folder.empty() && !fs::is_directory(folder)) fs::create_directories(folder);
        return true;
    } catch (const std::exception& e) {
        LogWarning(e.what());
        return false;
    }
}

bool GameFileUtilAndroid::Save(std::istream* stream, const std::string& path) {
    if (!stream) return false;
    try {
        const std::string full = GetWritePath(path);
        if (!CreateFolderByFile(full)) return false;
        const auto position = stream->tellg();
        if (position < 0) throw std::runtime_error("The stream cannot tell its position");
        const std::string rest((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
        stream->clear();
        stream->seekg(position);
        ReplaceFile(full, rest);
        return true;
    } catch (const std::exception& e) {
        LogError(e.what());
        return false;
    }
}

bool GameFileUtilAndroid::Save(const std::optional<std::string>& characters, const std::string& path) {
    if (!characters) return false;
    try {
        const std::string full = GetWritePath(path);
        if (!CreateFolderByFile(full)) return false;
        ReplaceFile(full, *characters);
        return true;
    } catch (const std::exception& e) {
        LogError(e.what());
        return false;
    }
}

bool GameFileUtilAndroid::FileRemove(const std::string& path) {
    try {
        const std::string full = GetWritePath(path);
        if (!IsFile(full)) return false;
        fs::remove(full);
        return true;
    } catch (const std::exception& e) {
        LogWarning(e.what());
        return false;
    }
}

void GameFileUtilAndroid::WriteFile(const std::string& fileName, const std::string& text) {
    if (fileName.empty()) return;
    try {
        if (!IsFile(fileName)) CreateFolderByFile(fileName);
        WriteLine(fileName, text, std::ios::trunc);
    } catch (const std::exception&) {
        // Swallowed: the caller has no way to hear of it.
    }
}

void GameFileUtilAndroid::AppendFile(const std::string& fileName, const std::string& text) {
    const std::string full = GetWritePath(fileName);
    if (!IsFile(full)) {
        WriteFile(full, text);
        return;
    }
    try {
        WriteLine(full, text, std::ios::app);
    } catch (const std::exception& e) {
        LogError("FileUtil.AppendFile: {" + std::string(e.what()) + "}");
    }
}

std::string GameFileUtilAndroid::ReadFile(const std::string& fileName) {
    if (!IsFile(fileName)) return {};
    std::string error;
    auto bytes = Host::ReadWholeFile(fileName, kMaxReadBytes, &error);
    if (!bytes) {
        LogError("FileUtil.ReadFile {" + (error.empty() ? "Could not read file '" + fileName + "'" : error) + "}");
        return {};
    }
    return DecodeText(*bytes);
}

std::vector<std::string> GameFileUtilAndroid::GetFileName(const std::string& folder) {
    return Listing(folder, false);
}

std::vector<std::string> GameFileUtilAndroid::GetDirs(const std::string& folder) {
    std::vector<std::string> out;
    AddDirs(folder, out);
    return out;
}

std::vector<std::string> GameFileUtilAndroid::GetAllFileName(const std::string& root) {
    std::vector<std::string> folders{root};
    AddDirs(root, folders);
    std::vector<std::string> out;
    for (const auto& folder : folders) {
        auto files = GetFileName(folder);
        out.insert(out.end(), files.begin(), files.end());
    }
    return out;
}

void GameFileUtilAndroid::SeparateFileDirAndName(const std::string& fullName, std::optional<std::string>& dir,
                                                 std::optional<std::string>& name) {
    const auto slash = fullName.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (dir) *dir = fullName.substr(0, start);
    if (name) *name = fullName.substr(start);
}

void GameFileUtilAndroid::SeparateFileDirNameExt(const std::string& fullName, std::optional<std::string>& dir,
                                                 std::optional<std::string>& name, std::optional<std::string>& ext) {
    const auto slash = fullName.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = fullName.rfind('.');
    const bool hasExt = dot != std::string::npos && dot >= start;
    if (dir) *dir = fullName.substr(0, start);
    if (name) *name = hasExt ? fullName.substr(start, dot - start) : fullName.substr(start);
    if (ext) *ext = hasExt ? fullName.substr(dot + 1) : std::string();
}

std::string GameFileUtilAndroid::GetParentDir(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.size() < 3) return {};
    const auto slash = path.find_last_of('/', path.size() - 2);
    if (slash == std::string::npos || slash == 0) return {};
    return path.substr(0, slash);
}

}  // namespace Vyn
