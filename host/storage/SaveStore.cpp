#include "host/storage/SaveStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "host/base/Json.h"
#include "host/base/Utf8.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/SaveFileText.h"

namespace Host {

namespace fs = std::filesystem;

namespace {

constexpr int kFormatVersion = 1;
constexpr std::size_t kMaxDepth = 64;

// Identifies one version of a file: an atomic replace gives a new inode, an edit a new time.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

// A file's entries, with their text kept for the next write.
struct Tree {
    SaveJson root;
    SaveFileText text;
};

// The parsed file as last seen on disk, or why it could not be read.
struct CachedFile {
    Stamp stamp;
    SaveJson root;
    SaveFileText text;  // of `root`: the pieces kept from its last write, if it was written
    SaveErrorKind errorKind = SaveErrorKind::Corrupt;
    std::string error;  // empty when `root` is good
};

std::mutex g_mutex;
std::map<std::string, CachedFile, std::less<>> g_files;
// Per file, the entries changed in a batch or by a write that failed, not yet on disk.
std::map<std::string, Tree, std::less<>> g_held;
int g_batchDepth = 0;
// The files whose leftovers were swept in this process.
std::set<std::string, std::less<>> g_swept;

// At the first use of `path` in this process: removes what atomic writes that a crash or a kill
// interrupted left beside it (a write in flight elsewhere keeps its own). Call with g_mutex held.
void SweepOnce(const std::string& path) {
    if (g_swept.insert(path).second) RemoveStaleTemporaries(path);
}

bool StatFile(const std::string& path, Stamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throw SaveError(SaveErrorKind::Io, "cannot read save file " + path + ": " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) throw SaveError(SaveErrorKind::Io, "save file " + path + " is a folder");
    stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    return true;
}

Tree EmptyTree() {
    return Tree{SaveJson{{"version", kFormatVersion}, {"entries", SaveJson::object()}}, {}};
}

// Why `root` is not a save file, or "" when it is one.
std::string CheckRoot(const SaveJson& root) {
    if (!root.is_object()) return "not a save file";
    const auto version = root.find("version");
    if (version == root.end() || *version != kFormatVersion) return "unknown save file version";
    const auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) return "no entries";
    for (const auto& [key, entry] : entries->items()) {
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string() || !entry.contains("value"))
            return "bad entry \"" + key + "\"";
    }
    return {};
}

// The file at `path` parsed (from the cache while it is unchanged), or null when there is none.
// Call with g_mutex held.
const CachedFile* Open(const std::string& path) {
    SweepOnce(path);
    Stamp stamp;
    if (!StatFile(path, stamp)) {
        g_files.erase(path);
        return nullptr;
    }
    if (auto it = g_files.find(path); it != g_files.end() && it->second.stamp == stamp) return &it->second;
    CachedFile file;
    file.stamp = stamp;
    std::string reason;
    if (auto data = ReadWholeFile(path, SaveStore::kMaxFileBytes, &reason)) {
        if (auto root = ParseJson(*data, &reason, {.maxBytes = SaveStore::kMaxFileBytes, .maxDepth = kMaxDepth})) {
            reason = CheckRoot(*root);
            if (reason.empty()) file.root = std::move(*root);
        }
    } else {
        file.errorKind = SaveErrorKind::Io;
    }
    if (!reason.empty()) file.error = "cannot read save file " + path + ": " + reason;
    return &(g_files[path] = std::move(file));
}

const CachedFile* OpenReadable(const std::string& path) {
    const CachedFile* file = Open(path);
    if (file && !file->error.empty()) throw SaveError(file->errorKind, file->error);
    return file;
}

void WriteChecked(const std::string& path, std::string_view data) {
    if (data.size() > SaveStore::kMaxFileBytes)
        throw SaveError(SaveErrorKind::Io,
                        "save file " + path + " would exceed " + std::to_string(SaveStore::kMaxFileBytes) + " bytes");
    std::string error;
    if (!WriteFileAtomically(path, data, &error)) throw SaveError(SaveErrorKind::Io, error);
}

// Writes `tree` as the whole file and remembers it (taking it only once it is written). Only the
// entries changed since its last write are serialised again. Call with g_mutex held.
void Commit(const std::string& path, Tree& tree) {
    WriteChecked(path, tree.text.Text(tree.root));
    Stamp stamp;
    if (StatFile(path, stamp))
        g_files[path] = CachedFile{stamp, std::move(tree.root), std::move(tree.text), SaveErrorKind::Corrupt, {}};
}

// The entries to change for a save. An unreadable file is kept beside the new one as
// "<path>.corrupt" before the save replaces it, so nothing it held is lost for good.
Tree TreeForWrite(const std::string& path) {
    const CachedFile* file = Open(path);
    if (!file) return EmptyTree();
    if (file->error.empty()) {
        // Taken from the cache rather than copied: the write puts the changed entries back, and
        // after a failed one the unchanged file is read again.
        const auto cached = g_files.find(path);
        Tree tree{std::move(cached->second.root), std::move(cached->second.text)};
        g_files.erase(cached);
        return tree;
    }
    std::error_code ec;
    fs::copy_file(path, path + ".corrupt", fs::copy_options::overwrite_existing, ec);
    if (ec) throw SaveError(SaveErrorKind::Io, "cannot keep unreadable save file " + path + " aside: " + ec.message());
    return EmptyTree();
}

// The entries of `path` as they stand: the held ones, else the file's; null when there is no file.
// Call with g_mutex held.
const SaveJson* CurrentRoot(const std::string& path) {
    if (auto it = g_held.find(path); it != g_held.end()) return &it->second.root;
    const CachedFile* file = OpenReadable(path);
    return file ? &file->root : nullptr;
}

// The held entries of `path`, to change, taken from the file when none are held yet. Call with
// g_mutex held.
Tree& HeldTree(const std::string& path) {
    auto it = g_held.find(path);
    if (it == g_held.end()) it = g_held.emplace(path, TreeForWrite(path)).first;
    return it->second;
}

// Writes the held entries of `path` unless a batch is open. A failed write keeps them held when
// they were held before this change (`wasHeld`: a batch's failed write), else forgets them, so a
// single save that fails changes nothing. Call with g_mutex held.
void WriteHeld(const std::string& path, bool wasHeld) {
    if (g_batchDepth > 0) return;
    auto it = g_held.find(path);
    if (it == g_held.end()) return;
    try {
        Commit(path, it->second);
    } catch (const SaveError&) {
        if (!wasHeld) g_held.erase(it);
        throw;
    }
    g_held.erase(it);
}

// Writes every file with held entries; the first failure is thrown once all were tried. Call
// with g_mutex held.
void WriteAllHeld() {
    std::optional<SaveError> failure;
    for (auto it = g_held.begin(); it != g_held.end();) {
        try {
            Commit(it->first, it->second);
            it = g_held.erase(it);
        } catch (const SaveError& e) {
            if (!failure) failure = e;
            ++it;
        }
    }
    if (failure) throw *failure;
}

// Forgets held entries of `path` (and, for a folder, of the files under it). Call with g_mutex held.
void DropHeld(const std::string& path, bool withContents) {
    for (auto it = g_held.begin(); it != g_held.end();) {
        const bool under = withContents && it->first.size() > path.size() && it->first.starts_with(path) &&
                           it->first[path.size()] == '/';
        it = (it->first == path || under) ? g_held.erase(it) : std::next(it);
    }
}

// Keys are stored as UTF-8; a malformed key is the same key as its U+FFFD form, as after a reload.
std::string KeyOf(std::string_view key) {
    return Utf8::Sanitize(key);
}

std::string KeyText(std::string_view key, const std::string& path) {
    return "key \"" + std::string(key) + "\" in " + path;
}

std::string Encode(std::string_view text, SaveTextEncoding encoding) {
    if (encoding == SaveTextEncoding::Utf8) return Utf8::Sanitize(text);
    std::string out;
    for (char16_t unit : Utf8::ToUtf16(text)) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

std::string Decode(std::string_view bytes, SaveTextEncoding encoding) {
    if (encoding == SaveTextEncoding::Utf8) return Utf8::Sanitize(bytes);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::string text = Utf8::FromUtf16(units);
    if (bytes.size() % 2 != 0) Utf8::Append(text, Utf8::kReplacement);  // a half unit at the end
    return text;
}

// Deleting what does not exist is not an error.
void Remove(const std::string& path, bool withContents) {
    std::lock_guard lock(g_mutex);
    DropHeld(path, withContents);
    std::error_code ec;
    if (withContents)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (ec) throw SaveError(SaveErrorKind::Io, "cannot delete " + path + ": " + ec.message());
}

std::vector<std::string> List(const SaveSettings& settings, bool folders) {
    const std::string path = SaveStore::FullPath(settings);
    std::error_code ec;
    if (!fs::is_directory(path, ec)) throw SaveError(SaveErrorKind::NotFound, "no folder " + path);
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(path, ec)) {
        std::error_code typeError;
        if (folders ? item.is_directory(typeError) : item.is_regular_file(typeError))
            names.push_back(item.path().filename().string());
    }
    if (ec) throw SaveError(SaveErrorKind::Io, "cannot list " + path + ": " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string SaveStore::FullPath(const SaveSettings& settings) {
    if (settings.encryptionType != SaveEncryption::None)
        throw SaveError(SaveErrorKind::Unsupported,
                        "save file encryption is not supported: the save store keeps plain files");
    // Joined as filesystem paths join (a separator between unless the folder ends with one), on
    // the strings themselves: every call of the store makes this path.
    if (!settings.path.empty() && settings.path.front() == '/') return settings.path;
    std::string path = settings.directory == SaveDirectory::DataPath ? Folders::Packaged() : Folders::Persistent();
    if (settings.path.empty()) return path;
    if (!path.empty() && path.back() != '/') path += '/';
    path += settings.path;
    return path;
}

void SaveStore::Put(std::string_view key, std::string type, SaveJson value, const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    const bool wasHeld = g_held.contains(path);
    Tree& tree = HeldTree(path);
    const std::string name = KeyOf(key);
    // Built member by member: a braced list would copy both values once more.
    SaveJson entry(SaveJson::value_t::object);
    entry.emplace("type", std::move(type));
    entry.emplace("value", std::move(value));
    tree.root["entries"][name] = std::move(entry);
    tree.text.Changed(name);
    WriteHeld(path, wasHeld);
}

bool SaveStore::Get(std::string_view key, const SaveSettings& settings, Entry& out) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    const SaveJson* root = CurrentRoot(path);
    if (!root) return false;
    const SaveJson& entries = (*root)["entries"];
    const auto it = entries.find(KeyOf(key));
    if (it == entries.end()) return false;
    out.type = (*it)["type"].get<std::string>();
    out.value = (*it)["value"];
    return true;
}

Any SaveStore::LoadAny(std::string_view key, const Entry& entry, const SaveSettings& settings) {
    if (entry.type == "null") return Any();
    const auto info = SaveTypes::Find(entry.type);
    if (!info)
        throw SaveError(SaveErrorKind::Unsupported, KeyText(key, FullPath(settings)) + " holds a value of type " +
                                                        entry.type + ", which this build does not know");
    Any value = info->create();
    ReadGuarded(key, settings, [&] { info->read(entry.value, info->unbox(value)); });
    return value;
}

Any SaveStore::Load(std::string_view key, const SaveSettings& settings) {
    Entry entry;
    if (!Get(key, settings, entry)) ThrowAbsent(key, settings);
    return LoadAny(key, entry, settings);
}

void SaveStore::ThrowAbsent(std::string_view key, const SaveSettings& settings) {
    throw SaveError(SaveErrorKind::NotFound, KeyText(key, FullPath(settings)) + " does not exist");
}

void SaveStore::ThrowMismatch(std::string_view key, const std::string& stored, const std::string& asked,
                              const SaveSettings& settings) {
    throw SaveError(SaveErrorKind::TypeMismatch,
                    KeyText(key, FullPath(settings)) + " holds a value of type " + stored + ", not " + asked);
}

void SaveStore::ReadGuarded(std::string_view key, const SaveSettings& settings, const std::function<void()>& read) {
    const auto fail = [&](const char* why) {
        throw SaveError(SaveErrorKind::Corrupt, KeyText(key, FullPath(settings)) + " cannot be read: " + why);
    };
    try {
        read();
    } catch (const SaveError& e) {
        fail(e.what());
    } catch (const nlohmann::json::exception& e) {  // from a record's reader
        fail(e.what());
    }
}

bool SaveStore::KeyExists(std::string_view key, const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    const SaveJson* root = CurrentRoot(path);
    return root && (*root)["entries"].contains(KeyOf(key));
}

void SaveStore::DeleteKey(std::string_view key, const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    const SaveJson* root = CurrentRoot(path);
    const std::string name = KeyOf(key);
    if (!root || !(*root)["entries"].contains(name)) return;
    const bool wasHeld = g_held.contains(path);
    Tree& tree = HeldTree(path);
    tree.root["entries"].erase(name);
    tree.text.Changed(name);
    WriteHeld(path, wasHeld);
}

std::vector<std::string> SaveStore::GetKeys(const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    std::vector<std::string> keys;
    if (const SaveJson* root = CurrentRoot(path))
        for (const auto& [key, entry] : (*root)["entries"].items()) keys.push_back(key);
    return keys;
}

void SaveStore::SaveRaw(ByteView bytes, const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    SweepOnce(path);
    WriteChecked(path, bytes.AsText());
    DropHeld(path, false);
}

void SaveStore::SaveRawString(std::string_view text, const SaveSettings& settings) {
    SaveRaw(Encode(text, settings.encoding), settings);
}

void SaveStore::AppendRaw(ByteView bytes, const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    SweepOnce(path);
    std::string data;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::string error;
        auto old = ReadWholeFile(path, kMaxFileBytes, &error);
        if (!old) throw SaveError(SaveErrorKind::Io, error);
        data = std::move(*old);
    }
    data.append(bytes.AsText());
    WriteChecked(path, data);
}

void SaveStore::AppendRawString(std::string_view text, const SaveSettings& settings) {
    AppendRaw(Encode(text, settings.encoding), settings);
}

Bytes SaveStore::LoadRawBytes(const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    SweepOnce(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw SaveError(SaveErrorKind::NotFound, "no file " + path);
    std::string error;
    auto data = ReadWholeFile(path, kMaxFileBytes, &error);
    if (!data) throw SaveError(SaveErrorKind::Io, error);
    return ToBytes(*data);
}

std::string SaveStore::LoadRawString(const SaveSettings& settings) {
    const Bytes bytes = LoadRawBytes(settings);
    return Decode(ByteView(bytes).AsText(), settings.encoding);
}

bool SaveStore::FileExists(const SaveSettings& settings) {
    std::error_code ec;
    return fs::is_regular_file(FullPath(settings), ec);
}

void SaveStore::DeleteFile(const SaveSettings& settings) {
    Remove(FullPath(settings), false);
}

bool SaveStore::DirectoryExists(const SaveSettings& settings) {
    std::error_code ec;
    return fs::is_directory(FullPath(settings), ec);
}

void SaveStore::DeleteDirectory(const SaveSettings& settings) {
    Remove(FullPath(settings), true);
}

void SaveStore::BeginBatch() {
    std::lock_guard lock(g_mutex);
    ++g_batchDepth;
}

void SaveStore::EndBatch() {
    std::lock_guard lock(g_mutex);
    if (g_batchDepth == 0 || --g_batchDepth > 0) return;
    WriteAllHeld();
}

void SaveStore::Flush() {
    std::lock_guard lock(g_mutex);
    if (g_batchDepth == 0) WriteAllHeld();
}

SaveStore::Batch::~Batch() {
    if (!open_) return;
    try {
        EndBatch();
    } catch (const SaveError&) {  // the changes stay held for the next write
    }
}

void SaveStore::Batch::End() {
    open_ = false;
    EndBatch();
}

std::string SaveStore::SetAsideUnreadable(const SaveSettings& settings) {
    const std::string path = FullPath(settings);
    std::lock_guard lock(g_mutex);
    const CachedFile* file = Open(path);
    if (!file || file->error.empty() || file->errorKind != SaveErrorKind::Corrupt) return {};
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".unreadable-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !ec) break;
        if (ec) throw SaveError(SaveErrorKind::Io, "cannot set aside " + path + ": " + ec.message());
    }
    fs::rename(path, aside, ec);
    if (ec) throw SaveError(SaveErrorKind::Io, "cannot set aside " + path + " as " + aside + ": " + ec.message());
    g_files.erase(path);
    DropHeld(path, false);
    return aside;
}

std::vector<std::string> SaveStore::GetFiles(const SaveSettings& settings) {
    return List(settings, false);
}
std::vector<std::string> SaveStore::GetDirectories(const SaveSettings& settings) {
    return List(settings, true);
}

}  // namespace Host
