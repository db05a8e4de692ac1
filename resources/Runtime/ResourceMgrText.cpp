// The facade's text assets: streams over their bytes, whole reads, and copies into the extract
// folder below the persistent folder.
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "common/Runtime/Utils/ListPool.h"
#include "host/assets/TextAsset.h"
#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Download/RetrieveResult.h"
#include "resources/Runtime/FileReadStream.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/ResourceSettings.h"
#include "resources/Runtime/TextAssetHelper.h"

namespace Qor {

using ResourceManagement::AssetManager;
using ResourceManagement::BundleManager;
using ResourceManagement::HResult;
using ResourceManagement::SystemError;
using TextStream = std::unique_ptr<Misc::TextAssetExStream>;
namespace fs = std::filesystem;

namespace {
// Extraction state kept per engine, not per process. Readers below reach it through Peek and
// writers through Get, and both results are tested for null before use.
struct Extracting {
    explicit Extracting(Host::EngineContext& /*engine*/) {}
    // Stays unset until AddToExtracting stores the first name. The transparent std::less<> lets a
    // string_view be looked up without building a string.
    std::optional<std::set<std::string, std::less<>>> bundles;
    // When this holds a function, ExtractBundleAsync hands it the whole bundle and skips its own
    // loop and bookkeeping.
    ResourceMgr::BundleExtraction extraction;
};
Host::EngineLocal<Extracting> g_extracting;

// Only a full disk and an exhausted quota keep a code of their own, so a catcher of the
// SystemError can tell them from the other failures, which become E_FAIL.
std::int32_t CodeOf(int error) {
    if (error == ENOSPC) return HResult::ERROR_DISK_FULL;
    if (error == EDQUOT) return HResult::ERROR_HANDLE_DISK_FULL;
    return HResult::E_FAIL;
}

// The error number comes in as an argument because calls made between the failure and the throw,
// such as fclose, may change errno.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw SystemError(what + " " + path + ": " + std::strerror(error), CodeOf(error));
}

// Copies the whole stream into `path` (created or truncated), flushed to the disk.
void CopyToFile(Stream& from, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("Cannot create", path, errno);
    std::vector<std::byte> buffer(64 * 1024);
    for (;;) {
        // A short read is fine: just the n bytes received are written, and zero ends the copy.
        // When reads fill the buffer, a stream of 150000 bytes goes out as 65536, 65536 and 18928.
        const std::size_t n = from.Read(buffer);
        if (n == 0) break;
        if (std::fwrite(buffer.data(), 1, n, file) != n) {
            // Saved before fclose, which may overwrite errno and hide the real cause.
            const int error = errno;
            std::fclose(file);
            Fail("Cannot write", path, error);
        }
    }
    // The order matters: fflush moves the bytes from the stdio buffer to the system, and fsync
    // then forces them to the disk. An fsync alone would miss what is still buffered.
    if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) {
        const int error = errno;
        std::fclose(file);
        Fail("Cannot write", path, error);
    }
    // Closing can still report a write error, so its result counts too. The FILE is gone even when
    // fclose fails and must not be closed again.
    if (std::fclose(file) != 0) Fail("Cannot write", path, errno);
}

// Through "<dest>.tmp", renamed over `dest` once complete: a cut write is never served.
void CopyToFileAtomically(Stream& from, const std::string& dest) {
    // The temporary file sits beside `dest`, so the rename stays within one folder. If the copy
    // throws, `dest` has not been touched and the ".tmp" may remain; for hash-named copies,
    // EnsureExtractPath clears it later.
    const std::string tmp = dest + ".tmp";
    CopyToFile(from, tmp);
    std::error_code ec;
    fs::rename(tmp, dest, ec);
    if (ec) Fail("Cannot rename", tmp, ec.value());
}

void LogFailure(const std::exception_ptr& error) {
    const auto caught = Host::CaughtException::Of(error, Host::WithStackTrace{});
    Host::Log::Error(caught.message + "\n" + caught.stackTrace);
}

// A copy of the older bundle versions of one asset: 32 hexadecimal digits, then `ext` (and a
// leftover ".tmp").
bool IsHashCopy(const std::string& name, std::string_view ext) {
    // Shorter names must leave here, because the loop below reads the first 32 characters
    // unconditionally.
    if (name.size() < 32) return false;
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (std::size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    std::string_view rest = std::string_view(name).substr(32);
    // With `ext` ".txt", 32 digits followed by ".txt.tmp" leave ".txt.tmp", which is cut to ".txt"
    // and matches; 32 digits followed by ".json" do not.
    if (rest.ends_with(".tmp")) rest.remove_suffix(4);
    return rest == ext;
}

// Whether `target` lies below the extract folder (lexically, after normalising).
bool UnderExtractFolder(const std::string& target) {
    // Normalising resolves "." and ".." in the text alone and never asks the disk, so it works for
    // targets that do not exist yet and does not follow symbolic links.
    const fs::path root = fs::path(ResourceMgr::ExtractDirectory()).lexically_normal();
    const fs::path path = fs::path(target).lexically_normal();
    auto r = root.begin(), p = path.begin();
    // Compares whole path components, so "/p/extract2/a" is not taken to be below "/p/extract", as
    // a plain string prefix test would have it. An empty component, left by a trailing slash on
    // the root, ends the comparison.
    for (; r != root.end() && !r->empty(); ++r, ++p)
        if (p == path.end() || *r != *p) return false;
    // Something must remain after the root; a target equal to the root is refused.
    return p != path.end();
}

// The extract target of `assetPath` (`target` when given); "" with an error line when it would
// leave the extract folder.
std::string CheckedTarget(std::string_view assetPath, std::string target) {
    if (target.empty()) target = ResourceMgr::GetExtractPath(assetPath);
    // Covers both sources of the target: GetExtractPath returns "" for paths it rejects, and a
    // target given by the caller has had no check before this one.
    if (target.empty() || !UnderExtractFolder(target)) {
        Host::Log::Error("[ResourceMgr] Refused to extract " + std::string(assetPath) + " outside the extract folder");
        return {};
    }
    return target;
}

// Takes over the reference held by a loaded handle. Each failure after the null check gives it
// back with Unload, while success passes that duty to the stream's OnDispoing, so callers must
// close the stream and not unload the handle themselves.
TextStream StreamOf(const std::shared_ptr<ResourceManagement::Asset>& handle, std::string_view path) {
    if (!handle) return nullptr;
    if (!Host::IsAlive(handle->asset.get())) {
        D::Error("[ResourceMgr] Failed to load text asset: " + std::string(path) + ".");
        // The load's reference goes back, so a later load, once the asset is there, tries again.
        handle->Unload();
        return nullptr;
    }
    // The loads in this file ask for the general Host::Asset type, so the real type is settled
    // here.
    auto text = std::dynamic_pointer_cast<Host::TextAsset>(handle->asset);
    if (!text) {
        D::Error("[ResourceMgr] Error asset type {0}", handle->asset->TypeName());
        handle->Unload();
        return nullptr;
    }
    auto stream = ResourceManagement::TextAssetHelper::GetDataStream(*text);
    if (!stream) {
        handle->Unload();
        return nullptr;
    }
    // The stream reads the asset's bytes in place: the handle's reference holds them until then.
    stream->OnDispoing = [handle, text = std::move(text)]() mutable {
        // Set ahead of Unload, so that the release already sees the flag.
        handle->assetUnloadable = true;
        handle->Unload();
        // The lambda owns a reference to the text asset as well. It is dropped last, which is why
        // the lambda has to be mutable.
        text.reset();
    };
    return stream;
}

std::vector<std::uint8_t> ReadAll(Misc::TextAssetExStream& stream) {
    // Sized for the full length, then cut to what the single Read delivered: a length of 10 with 7
    // bytes read gives a vector of 7.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Length()));
    const std::size_t n = stream.Read(std::as_writable_bytes(std::span(bytes)));
    bytes.resize(n);
    return bytes;
}
}  // namespace

// Any type is asked, so that an asset of another type is told apart from a missing one.
std::unique_ptr<Misc::TextAssetExStream> ResourceMgr::LoadTextUnmanagedStream(std::string_view assetPath) {
    return StreamOf(AssetManager::LoadAsset(assetPath, typeid(Host::Asset), false), assetPath);
}

// The path is taken by value because the coroutine frame must own it across the wait; a view could
// outlive the caller's string.
Host::Task<TextStream> ResourceMgr::LoadTextUnmanagedStreamAsync(std::string assetPath) {
    const auto handle = AssetManager::LoadAsset(assetPath, typeid(Host::Asset), true);
    // A load that has already ended skips the wait. Otherwise MoveNext is polled until it returns
    // false, with the lambda's copy of the handle keeping it alive.
    if (handle && handle->MoveNext()) {
        auto done = Host::WaitUntilAsync([handle] { return !handle->MoveNext(); });
        co_await done;
    }
    co_return StreamOf(handle, assetPath);
}

// `onLoaded` is not called when the asset is missing or of another type; StreamOf just logs that.
// A text asset that yields no data stream does call it, with null, so the callback must test its
// argument.
void ResourceMgr::LoadTextUnmanagedStreamAsync(std::string_view assetPath, std::function<void(TextStream)> onLoaded) {
    AssetManager::LoadAsset(
        assetPath, typeid(Host::Asset),
        [path = std::string(assetPath), onLoaded = std::move(onLoaded)](const auto& handle) {
            // Worked out before StreamOf runs, because StreamOf may unload the handle and the
            // asset could then no longer be examined.
            const bool failed = !Host::IsAlive(handle->asset.get()) ||
                                !std::dynamic_pointer_cast<Host::TextAsset>(handle->asset);
            auto stream = StreamOf(handle, path);
            if (!failed && onLoaded) onLoaded(std::move(stream));
        },
        true, false);
}

// nullopt means that no stream could be opened, whereas an empty text asset gives an empty vector.
// The stream is closed on both the normal and the throwing path.
std::optional<std::vector<std::uint8_t>> ResourceMgr::LoadTextBytes(std::string_view assetPath) {
    auto stream = LoadTextUnmanagedStream(assetPath);
    if (!stream) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = ReadAll(*stream);
    } catch (...) {
        stream->Close();
        throw;
    }
    stream->Close();
    return bytes;
}

// Unlike LoadTextBytes, this returns an empty vector both for a missing asset and for an empty
// one.
std::vector<std::uint8_t> ResourceMgr::LoadTextBytesFromCache(std::string_view assetPath) {
    auto stream = LoadTextUnmanagedStreamFromCache(assetPath);
    if (!stream) return {};
    std::vector<std::uint8_t> bytes;
    std::array<std::byte, 64 * 1024> buffer;
    // The stream may come from a file or from an asset, so it is read in pieces through the common
    // Stream interface until a read returns zero.
    for (std::size_t n; (n = stream->Read(buffer)) > 0;) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
        bytes.insert(bytes.end(), data, data + n);
    }
    // An asset-backed stream is closed explicitly; a file stream is left to its destructor.
    if (auto* text = dynamic_cast<Misc::TextAssetExStream*>(stream.get())) text->Close();
    return bytes;
}

std::string ResourceMgr::LoadText(std::string_view assetPath) {
    const auto bytes = LoadTextBytes(assetPath);
    if (!bytes) return {};
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The UTF-8 mark is dropped and the bytes after it are kept as they are. Text without any mark
    // is returned unconverted too.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const bool le = text.starts_with("\xFF\xFE"), be = text.starts_with("\xFE\xFF");
    if (!le && !be) return std::string(text);
    // UTF-16 by its byte-order mark, written out as UTF-8.
    std::string out;
    std::u16string units;
    // Starts after the two mark bytes, and an odd byte at the end is ignored. Little-endian 41 00
    // and big-endian 00 41 both give the unit 0x0041.
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        units.push_back(static_cast<char16_t>(le ? (b << 8 | a) : (a << 8 | b)));
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes of 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Four bytes of 3, 6, 6 and 6 bits: 0x1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string ResourceMgr::ExtractDirectory() { return Host::Folders::Persistent() + "/extract"; }

// With project root "Assets/" and bundle hash H, "Assets/Data/table.txt" maps to
// "<extract>/Data/table/H.txt", giving each asset a folder with one file per bundle version.
// Without a known hash it maps to "<extract>/Data/table.txt". A rejected path gives "".
std::string ResourceMgr::GetExtractPath(std::string_view assetPath) {
    // A path from the manifest that would climb out of the extract folder gets no copy.
    if (assetPath.find("..") != std::string_view::npos || assetPath.find('\\') != std::string_view::npos ||
        assetPath.find('\0') != std::string_view::npos || assetPath.starts_with('/') ||
        (assetPath.size() > 1 && assetPath[1] == ':'))
        return {};
    std::string rel(assetPath);
    const auto settings = ResourceManagement::ResourceSettings::Get();
    // Removes each occurrence of the root, not just a leading one. The root must not be empty,
    // since an empty string is found at once every time and the loop would never end.
    if (const std::string root = settings ? settings->projectRoot : std::string(); !root.empty())
        for (std::size_t at; (at = rel.find(root)) != std::string::npos;) rel.erase(at, root.size());
    // Strips leading slashes; a path made of slashes alone becomes empty.
    rel.erase(0, rel.find_first_not_of('/') == std::string::npos ? rel.size() : rel.find_first_not_of('/'));
    // The lookup uses the path as given, because `rel` has already lost the project root.
    const auto* record = BundleManager::GetBundleName(assetPath);
    const std::string hash = record ? BundleManager::GetBundleHash(record->bundleName) : std::string();
    if (hash.empty()) return ExtractDirectory() + "/" + rel;
    const auto dot = rel.find_last_of('.');
    const std::string ext = dot == std::string::npos ? std::string() : rel.substr(dot);
    // The extension goes wherever it occurs, so "a.txt.txt" becomes the folder "a". As with the
    // root, an empty one would loop forever.
    if (!ext.empty())
        for (std::size_t at; (at = rel.find(ext)) != std::string::npos;) rel.erase(at, ext.size());
    return ExtractDirectory() + "/" + rel + "/" + hash + ext;
}

// Clears the way for a new copy and returns the path to write. An existing target is deleted, an
// existing folder loses outdated copies, and a missing folder is created. Errors while deleting
// are ignored, but failing to create the folder throws.
std::string ResourceMgr::EnsureExtractPath(std::string_view assetPath, std::string target) {
    if (target.empty()) target = GetExtractPath(assetPath);
    std::error_code ec;
    if (fs::is_regular_file(target, ec)) {
        fs::remove(target, ec);
        return target;
    }
    const fs::path folder = fs::path(target).parent_path();
    if (fs::is_directory(folder, ec)) {
        // Only the older copies of this same asset go; a folder may hold other files too.
        const std::string name = fs::path(target).filename().string();
        const std::string ext = fs::path(target).extension().string();
        // Cleaning happens only when the target itself is hash-named. For "Data/table.txt" the
        // folder is shared with other assets, so its files are left alone.
        if (IsHashCopy(name, ext))
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (entry.is_regular_file(ec) && IsHashCopy(entry.path().filename().string(), ext))
                    fs::remove(entry.path(), ec);
    } else {
        fs::create_directories(folder, ec);
        if (ec) Fail("Cannot create", folder.string(), ec.value());
    }
    return target;
}

// A refused target, a missing asset and a failed copy all return false; errors from preparing the
// folder or copying are logged, not thrown.
bool ResourceMgr::Extract(std::string_view assetPath, std::string target, bool localExistsOnly) {
    if (localExistsOnly && !Exists(assetPath, true)) return false;
    target = CheckedTarget(assetPath, std::move(target));
    if (target.empty()) return false;
    auto stream = LoadTextUnmanagedStream(assetPath);
    if (!stream) return false;
    bool done = false;
    try {
        CopyToFileAtomically(*stream, EnsureExtractPath(assetPath, target));
        done = true;
    } catch (...) {
        LogFailure(std::current_exception());
    }
    stream->Close();
    return done;
}

// Loading and folder preparation happen in the coroutine, and only the copying goes to the pool.
// `safe` decides about copy failures alone: they are logged either way, then return false when it
// is set and are rethrown when it is not.
Host::Task<bool> ResourceMgr::ExtractAsync(std::string assetPath, std::string target, bool safe) {
    target = CheckedTarget(assetPath, std::move(target));
    if (target.empty()) co_return false;
    auto load = LoadTextUnmanagedStreamAsync(assetPath);
    auto stream = co_await load;
    if (!stream) co_return false;
    std::string dest;
    try {
        dest = EnsureExtractPath(assetPath, target);
    } catch (...) {
        stream->Close();
        throw;
    }
    // A raw pointer is enough for the pool, since this frame owns the stream and awaits the copy
    // before closing it.
    Misc::TextAssetExStream* from = stream.get();
    auto copy = Host::RunOnPool([from, dest] {
        CopyToFileAtomically(*from, dest);
        return true;
    });
    std::exception_ptr failure;
    bool done = false;
    try {
        done = co_await copy;
    } catch (...) {
        // Kept for later so that the stream is closed once, whether the copy succeeded or failed,
        // before the error is handled.
        failure = std::current_exception();
    }
    // The main thread held the asset's reference until the copy ended.
    stream->Close();
    if (failure) {
        LogFailure(failure);
        if (!safe) std::rethrow_exception(failure);
        co_return false;
    }
    co_return done;
}

bool ResourceMgr::IsExtracting(std::string_view bundleName) {
    const Extracting* e = g_extracting.Peek();
    return e && e->bundles && e->bundles->contains(bundleName);
}

void ResourceMgr::AddToExtracting(std::string_view bundleName) {
    if (Extracting* e = g_extracting.Get()) {
        if (!e->bundles) e->bundles.emplace();
        e->bundles->emplace(bundleName);
    }
}

// Finds first and erases by iterator, because lookup accepts a string_view here while erasing by
// key would need a std::string before C++23.
void ResourceMgr::RemoveExtracting(std::string_view bundleName) {
    if (Extracting* e = g_extracting.Peek(); e && e->bundles)
        if (const auto it = e->bundles->find(bundleName); it != e->bundles->end()) e->bundles->erase(it);
}

// Passing an empty function restores the normal extraction.
void ResourceMgr::SetBundleExtractionForTesting(BundleExtraction extraction) {
    if (Extracting* e = g_extracting.Get()) e->extraction = std::move(extraction);
}

Host::Task<bool> ResourceMgr::ExtractBundleAsync(std::string bundleName, bool isStreamed, bool safe) {
    if (const Extracting* e = g_extracting.Peek(); e && e->extraction) {
        auto extract = e->extraction(bundleName);
        co_return co_await extract;
    }
    // A second request during a running extraction returns true at once; it does not wait for the
    // files to be there.
    if (IsExtracting(bundleName)) co_return true;
    AddToExtracting(bundleName);
    // Starts true, so a bundle without assets succeeds. One false result makes the total false,
    // yet the remaining assets are still extracted.
    bool result = true;
    // Borrowed from a pool and due back on every way out, which is why exceptions are caught and
    // held until after Release.
    auto* paths = Utility::ListPool<std::string>::Get();
    std::exception_ptr failure;
    try {
        BundleManager::GetBundleAssets(bundleName, *paths);
        for (std::string path : *paths) {
            // "Data/table.txt.bytes" was stored for "Data/table.txt".
            if (const auto at = path.rfind(".bytes"); isStreamed && at != std::string::npos && at >= 1)
                path.erase(at);
            auto extract = ExtractAsync(path, {}, safe);
            const bool done = co_await extract;
            result = result && done;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    Utility::ListPool<std::string>::Release(paths);
    // Must come before the rethrow: a name left in the set would make later requests for this
    // bundle return early.
    RemoveExtracting(bundleName);
    if (failure && !safe) std::rethrow_exception(failure);
    co_return result;
}

// Serves the extracted copy if there is one, else loads the asset and makes the copy for next
// time. The hash in the file name means that a changed bundle misses the old copy.
std::unique_ptr<Stream> ResourceMgr::LoadTextUnmanagedStreamFromCache(std::string_view assetPath) {
    const std::string target = GetExtractPath(assetPath);
    std::error_code ec;
    if (!target.empty() && fs::is_regular_file(target, ec))
        if (auto file = ResourceManagement::FileReadStream::Open(target)) return file;
    auto stream = LoadTextUnmanagedStream(assetPath);
    // A path with no permitted target is still served from the asset, just without a copy.
    if (!stream || target.empty()) return stream;
    try {
        CopyToFileAtomically(*stream, EnsureExtractPath(assetPath, target));
    } catch (...) {
        stream->Close();
        throw;
    }
    // Copying has read the stream to its end, so it is rewound for the caller.
    stream->SetPosition(0);
    return stream;
}

}  // namespace Qor
