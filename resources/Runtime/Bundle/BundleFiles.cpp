/*
 * Builds the paths of cached bundles and of asset sources, and computes file digests. Cache paths
 * come from Host::Caching::VersionFolder, a text hash first having to pass IsHashText, and then
 * get "/__data" or "/__info" appended; the Unsafe forms put their text in a builder taken from
 * TStringBuilderCache. The source paths rest on one static map from source to root, which
 * RegisterAssetSource must fill before GetFullPath can find a root. The digests read the file
 * through StreamFile in chunks, so a large bundle is not held in memory whole.
 */
#include "resources/Runtime/Bundle/BundleFiles.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "host/assets/BundleCache.h"
#include "host/base/Base64.h"
#include "host/base/Digest.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/Bundle/Crc32.h"

namespace Qor::ResourceManagement {

namespace {

bool IsHttp(std::string_view url) {
    return url.substr(0, 4) == "http";
}

// Gives "" for text that is not a hash. Callers test for that before they append a file name, or
// the result would be "/__data" at the root of the file system.
std::string Folder(std::string_view url, std::string_view hash) {
    if (!Host::Hash128::IsHashText(hash)) return {};
    return Host::Caching::VersionFolder(url, Host::Hash128::Parse(hash));
}

std::shared_ptr<TStringBuilder> Pooled(int capacity, std::string_view text) {
    auto builder = TStringBuilderCache::Acquire(capacity);
    builder->Append(text);
    return builder;
}

// A hash text the pooled forms write as they got it, once it is a 32-digit hash.
std::string FolderKeepingText(std::string_view url, std::string_view hash) {
    if (!Host::Hash128::IsHashText(hash)) return {};
    const std::string folder = Host::Caching::VersionFolder(url, Host::Hash128::Parse(hash));
    // Cuts the 32 digits VersionFolder wrote at the end and puts the caller's own text there, so a
    // hash given in capitals stays in capitals.
    return folder.substr(0, folder.size() - hash.size()) + std::string(hash);
}

}  // namespace

std::string DownloadUtil::GetCacheFolder(std::string_view url, const Host::Hash128& hash) {
    return Host::Caching::VersionFolder(url, hash);
}

std::string DownloadUtil::GetCacheFolder(std::string_view url, std::string_view hash) {
    return Folder(url, hash);
}

std::shared_ptr<TStringBuilder> DownloadUtil::GetCacheFolderUnsafe(std::string_view url, std::string_view hash) {
    return Pooled(256, FolderKeepingText(url, hash));
}

std::string DownloadUtil::GetCacheFilePath(std::string_view url, const Host::Hash128& hash) {
    if (!IsHttp(url)) return std::string(url);
    const std::string folder = GetCacheFolder(url, hash);
    return folder.empty() ? folder : folder + "/__data";
}

std::string DownloadUtil::GetCacheFilePath(std::string_view url, std::string_view hash) {
    if (!IsHttp(url)) return std::string(url);
    const std::string folder = Folder(url, hash);
    return folder.empty() ? folder : folder + "/__data";
}

std::shared_ptr<TStringBuilder> DownloadUtil::GetCacheFilePathUnsafe(std::string_view url, std::string_view hash) {
    // Differs from the string form here: a URL that is not "http" gives an empty builder, not the
    // URL.
    if (!IsHttp(url)) return TStringBuilderCache::Acquire(512);
    const std::string folder = FolderKeepingText(url, hash);
    return Pooled(512, folder.empty() ? folder : folder + "/__data");
}

std::string DownloadUtil::GetCacheFileInfoPath(std::string_view url, std::string_view hash) {
    if (!IsHttp(url)) return std::string(url);
    const std::string folder = FolderKeepingText(url, hash);
    return folder.empty() ? folder : folder + "/__info";
}

std::shared_ptr<TStringBuilder> DownloadUtil::GetCacheFileInfoPathUnsafe(std::string_view url, std::string_view hash) {
    if (!IsHttp(url)) return TStringBuilderCache::Acquire(512);
    const std::string folder = FolderKeepingText(url, hash);
    return Pooled(512, folder.empty() ? folder : folder + "/__info");
}

// ---- PathManager ----

namespace {

// The optional tells "not set up yet" from "set up but empty"; GetFullPath treats both as a source
// that was not found.
std::optional<std::map<AssetSource, std::string>>& Sources() {
    static std::optional<std::map<AssetSource, std::string>> sources;
    return sources;
}

// Adds a slash after the root when it lacks one: "/data" and "/data/" both give
// "/data/AssetBundles/a.ab". An empty root gets the slash too, so the result is then absolute.
std::string Joined(std::string_view root, std::string_view folder, std::string_view relativePath) {
    std::string out(root);
    if (out.empty() || out.back() != '/') out += '/';
    out += folder;
    out += '/';
    out += relativePath;
    return out;
}

}  // namespace

// Replaces the map with an empty one, so sources registered earlier are lost; call it before
// RegisterAssetSource.
void PathManager::Initialize() {
    Sources().emplace();
}

void PathManager::RegisterAssetSource(AssetSource source, std::string path) {
    if (!Sources()) Sources().emplace();
    // The path is copied here, not moved, so it is still whole for the replacement below when the
    // source already has an entry.
    auto [it, added] = Sources()->try_emplace(source, path);
    if (!added) {
        D::Error("[PathManager] Duplicate register asset source, replace it.");
        it->second = std::move(path);
    }
}

// An unregistered source logs an error and gives the relative path back unchanged. Local has to be
// registered as well, though its registered text is not used: its path starts from the packaged
// folder.
std::string PathManager::GetFullPath(AssetSource source, std::string_view relativePath) {
    const auto* sources = Sources() ? &*Sources() : nullptr;
    const auto it = sources ? sources->find(source) : decltype(sources->end()){};
    if (!sources || it == sources->end()) {
        D::Error("[PathManager] Source path for {0} not found", source);
        return std::string(relativePath);
    }
    switch (source) {
        case AssetSource::Local: return GetLocalFullPath(relativePath);
        case AssetSource::RemoteMain: return GetRemoteMainFullPath(it->second, relativePath);
        case AssetSource::RemoteDynamic: return GetRemoteDynamicFullPath(it->second, relativePath);
    }
    return std::string(relativePath);
}

std::string PathManager::GetLocalFullPath(std::string_view relativePath) {
    return Host::Folders::Packaged() + "/" + BundleSaveName + "/" + std::string(relativePath);
}

std::string PathManager::GetRemoteMainFullPath(std::string_view sourcePath, std::string_view relativePath) {
    return Joined(sourcePath, BundleSaveName, relativePath);
}

std::string PathManager::GetRemoteDynamicFullPath(std::string_view sourcePath, std::string_view relativePath) {
    return Joined(sourcePath, DynamicBundleSaveName, relativePath);
}

// ---- HashHelper ----

namespace {

// Feeds the file to `feed` in chunks; false when the file does not exist. A read error throws.
template <typename Feed>
bool StreamFile(const std::string& fileName, Feed&& feed) {
    // With the error code, a failing file check returns false instead of throwing. A directory is
    // not a regular file, so it counts as missing too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open " + fileName);
    std::vector<std::uint8_t> chunk(64 * 1024);
    // The last read usually comes up short and ends the loop, so the bytes it did get must be fed
    // before the stream is tested again. A file of 150 KiB arrives as 64, 64 and 22 KiB; an empty
    // file feeds nothing.
    while (in) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        const auto got = in.gcount();
        if (got > 0) feed(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(got)));
    }
    // Reaching the end sets the fail and end flags on a good file too, so bad() is what tells a
    // real read error apart.
    if (in.bad()) throw std::runtime_error("Could not read " + fileName);
    return true;
}

std::string DigestOf(const std::string& fileName, Host::Digest::Hasher::Algorithm algorithm, const char* name) {
    Host::Digest::Hasher hasher(algorithm);
    const bool found = StreamFile(fileName, [&](std::span<const std::uint8_t> bytes) { hasher.Update(bytes); });
    if (!found) {
        D::Error(std::string("Failed to calculate ") + name + ", file not found: \"" + fileName + "\"");
        return {};
    }
    return Host::Hex::Encode(hasher.Final());
}

}  // namespace

std::string HashHelper::GetMD5(const std::string& fileName) {
    return DigestOf(fileName, Host::Digest::Hasher::Algorithm::Md5, "md5");
}

std::string HashHelper::GetSHA1(const std::string& fileName) {
    return DigestOf(fileName, Host::Digest::Hasher::Algorithm::Sha1, "SHA1");
}

std::uint32_t HashHelper::GetCRC32(const std::string& fileName) {
    Crc32 crc;
    const bool found = StreamFile(fileName, [&](std::span<const std::uint8_t> bytes) { crc.HashCore(bytes); });
    if (!found) {
        D::Error("Failed to calculate crc32, file not found: \"" + fileName + "\"");
        return 0;
    }
    const auto digest = crc.HashFinal();
    // Puts the digest together with its first byte highest: 12 34 56 78 in hexadecimal gives
    // 0x12345678.
    return std::uint32_t(digest[0]) << 24 | std::uint32_t(digest[1]) << 16 | std::uint32_t(digest[2]) << 8 | digest[3];
}

}  // namespace Qor::ResourceManagement
