/*
 * Turns hashes, source names, versions and asset paths into the URLs, file paths and bundle names
 * used elsewhere. URL rules are written once as templates over a small sink, so the plain string
 * and pooled builder forms cannot drift apart. The overloads without a root take the asset
 * manager's current root, so their result depends on when they are called. The remaining functions
 * are text rules that keep no state of their own.
 */
#include "resources/Runtime/Bundle/BundleUtility.h"

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/ResourceSettings.h"

namespace Qor::ResourceManagement {

namespace {

// Appends to a std::string or a pooled builder alike, so the plain and pooled forms share one rule.
struct StringSink {
    // The sink holds a reference, so the target must outlive it; here both are locals of the same
    // call.
    std::string& out;
    void Append(std::string_view text) { out += text; }
};
struct BuilderSink {
    TStringBuilder& out;
    void Append(std::string_view text) { out.Append(text); }
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Ensures a slash between root and the rest: "r" and "r/" both give "r/". An empty root gives just
// "/".
template <typename Sink>
void AppendRoot(Sink& sink, std::string_view root) {
    sink.Append(root);
    if (!EndsWith(root, "/")) sink.Append("/");
}

template <typename Sink>
void AppendPlatform(Sink& sink) {
    // The name can be null on platforms without bundles; the check keeps a null pointer from
    // becoming a string view.
    if (const char* platform = BundleUtility::GetPlatformName()) sink.Append(platform);
}

// root/platform/content/h0h1/hash; the hash has been checked to be non-empty.
template <typename Sink>
void WriteBundleUrl(Sink& sink, std::string_view hash, const std::optional<std::string>& root) {
    // Example on Android with root "r" and hash "ab12": "r/android/content/ab/ab12". Only a null
    // root falls back to the default folder; an empty one is used as given.
    AppendRoot(sink, root ? std::string_view(*root) : std::string_view(BundleUtility::BundleSaveName));
    AppendPlatform(sink);
    sink.Append("/content/");
    // The first two characters name a subfolder. A one-character hash is legal here and is used
    // whole, while substr on an empty one would leave the folder name blank.
    sink.Append(hash.substr(0, 2));
    sink.Append("/");
    sink.Append(hash);
}

void LogMissingHash(std::string_view bundleName) {
    D::Error("Bundle hash not found for bundle: " + std::string(bundleName));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, and with an empty replacement the loop would
    // never advance.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the pattern, such
    // as ".ab" to ".__streamed.ab", is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string BundleUtility::ManifestCache() {
    return Host::Folders::Persistent() + "/ManifestCache";
}

const char* BundleUtility::GetPlatformForAssetBundles(Host::PlatformKind platform) {
    switch (platform) {
        case Host::PlatformKind::Android: return "android";
        case Host::PlatformKind::IPhone: return "ios";
        case Host::PlatformKind::WindowsPlayer:
        case Host::PlatformKind::Editor: return "windows";
        case Host::PlatformKind::MacPlayer: return "mac";
        default: return nullptr;
    }
}

const char* BundleUtility::GetPlatformName() {
    return GetPlatformForAssetBundles(Host::Platform::Kind());
}

std::string BundleUtility::GetBundleUrl(std::string_view bundleName, std::string_view bundleHash) {
    return GetBundleUrl(AssetManager::AssetRootPath(), bundleName, bundleHash);
}

std::string BundleUtility::GetBundleUrl(const std::optional<std::string>& rootPath, std::string_view bundleName,
                                        std::string_view bundleHash) {
    if (bundleHash.empty()) {
        LogMissingHash(bundleName);
        return {};
    }
    std::string url;
    url.reserve(128);
    StringSink sink{url};
    WriteBundleUrl(sink, bundleHash, rootPath);
    return url;
}

std::string BundleUtility::GetBundleUrl(std::string_view bundleName) {
    // A bundle whose hash comes back empty ends in the shared check, which logs it and returns "".
    return GetBundleUrl(bundleName, BundleManager::GetBundleHash(bundleName));
}

std::shared_ptr<TStringBuilder> BundleUtility::GetBundleUrlUnsafe(std::string_view bundleName,
                                                                  std::string_view bundleHash) {
    auto builder = TStringBuilderCache::Acquire(512);
    // The builder comes back with nothing appended, so the caller gives it back the same way in
    // both cases.
    if (bundleHash.empty()) {
        LogMissingHash(bundleName);
        return builder;
    }
    BuilderSink sink{*builder};
    WriteBundleUrl(sink, bundleHash, AssetManager::AssetRootPath());
    return builder;
}

std::shared_ptr<TStringBuilder> BundleUtility::GetBundleUrlUnsafe(std::string_view bundleName) {
    const std::string hash = BundleManager::GetBundleHash(bundleName);
    // Checked here as well, so the call ends before the two-argument form and the missing hash is
    // logged once.
    if (hash.empty()) {
        LogMissingHash(bundleName);
        return TStringBuilderCache::Acquire(256);
    }
    return GetBundleUrlUnsafe(bundleName, hash);
}

std::string BundleUtility::GetBundleManifestPath(std::string_view manifestName, std::string_view version) {
    return GetBundleManifestPath(AssetManager::AssetRootPath(), manifestName, version);
}

std::string BundleUtility::GetBundleManifestPath(const std::optional<std::string>& rootPath,
                                                 std::string_view manifestName, std::string_view version) {
    // Unlike a bundle URL, a null root has no default here, and nothing is logged. Example on
    // Windows: root "r", name "Main", version "7" give "r/windows/manifest/Main/7".
    if (!rootPath || rootPath->empty() || manifestName.empty() || version.empty()) return {};
    std::string url;
    StringSink sink{url};
    AppendRoot(sink, *rootPath);
    AppendPlatform(sink);
    sink.Append("/manifest/");
    sink.Append(manifestName);
    sink.Append("/");
    sink.Append(version);
    return url;
}

std::string BundleUtility::GetBundleManifestCachePath(std::string_view manifestName, std::string_view version) {
    // Cached manifests lie directly under the source's folder, with no platform part as in the
    // server path.
    return GetBundleManifestCachePath(manifestName) + "/" + std::string(version);
}

std::string BundleUtility::GetBundleManifestCachePath(std::string_view manifestName) {
    return ManifestCache() + "/" + std::string(manifestName);
}

std::string BundleUtility::GetInternalPath(std::string_view path) {
    return Host::Folders::Packaged() + "/" + BundleSaveName + "/" + std::string(path);
}

std::string BundleUtility::GetDataPath(std::string_view path, bool remote) {
    std::string out;
    // Without remote the result is relative, "AssetBundles/x". With remote and no root set it
    // starts with a slash, "/AssetBundles/x".
    if (remote) {
        StringSink sink{out};
        AppendRoot(sink, AssetManager::AssetRootPath().value_or(""));
    }
    out += BundleSaveName;
    out += '/';
    out += path;
    return out;
}

std::string BundleUtility::GetRemoteUrl(std::string_view relativePath) {
    std::string out;
    StringSink sink{out};
    AppendRoot(sink, AssetManager::AssetRootPath().value_or(""));
    // The path is appended as given, so a leading slash in it would double the one that ends the
    // root.
    out += relativePath;
    return out;
}

// Example with resource root "Assets/Res": "Assets/Res/UI/My Icon.png" becomes "/UI/My Icon.png",
// then ".ui.my_icon.png", and finally "ui.my_icon.png.ab". Merged, it is "ui.ab", or "ui.merge.ab"
// when a suffix is given.
std::string BundleUtility::ConvertToBundleName(std::string_view assetPath, bool merge, std::string_view mergeSuffix) {
    std::string name(assetPath);
    // Both roots are cut out before separators and case change; afterwards their text would no
    // longer match.
    ReplaceAll(name, Host::Folders::Packaged(), "");
    if (const auto settings = ResourceSettings::Get()) ReplaceAll(name, settings->resRoot, "");
    for (char& c : name) {
        if (c == '\\' || c == '/') c = '.';
        else if (c == ' ') c = '_';
    }
    name = Host::TextUtil::ToLowerInvariant(name);
    // Cutting a root leaves its separator as a leading dot. A name made only of dots becomes
    // empty.
    name.erase(0, name.find_first_not_of('.') == std::string::npos ? name.size() : name.find_first_not_of('.'));
    if (!merge) return name + ".ab";
    const auto parts = Host::TextUtil::Split(name, U'.');
    // Merging drops the last two parts, normally file name and extension, so assets of one folder
    // share a bundle. Five parts keep three; one or two parts keep the first, so "a.png" gives
    // "a".
    const std::size_t keep = parts.size() > 2 ? parts.size() - 2 : 1;
    std::string merged;
    for (std::size_t i = 0; i < keep && i < parts.size(); ++i) {
        if (i) merged += '.';
        merged += parts[i];
    }
    return merged + (mergeSuffix.empty() ? ".ab" : ".merge.ab");
}

bool BundleUtility::IsStreamedAssetBundle(std::string_view bundleName) {
    return !bundleName.empty() && EndsWith(bundleName, StreamedAbExt);
}

std::string BundleUtility::GetStreamedBundleName(std::string_view bundleName) {
    std::string name(bundleName);
    // A name already in streamed form also contains ".ab"; without this return it would get the
    // marker a second time.
    if (name.empty() || IsStreamedAssetBundle(name)) return name;
    ReplaceAll(name, ".ab", StreamedAbExt);
    return name;
}

std::string BundleUtility::GetTextAssetExt(std::string_view path) {
    return EndsWith(path, ".lua") ? ".bytes" : "";
}

void BundleUtility::FixTextAssetExt(std::string& path) {
    // Repeating the call is harmless: "a.lua" becomes "a.lua.bytes", which no longer ends in
    // ".lua" and gets nothing more.
    path += GetTextAssetExt(path);
}

bool BundleUtility::HasTextAssetExt(std::string_view path) {
    return EndsWith(path, ".lua.bytes");
}

void BundleUtility::TrimTextAssetExt(std::string& path) {
    // The check guarantees that the last dot is the one before "bytes", so only that extension
    // goes and ".lua" stays.
    if (HasTextAssetExt(path)) path.erase(path.rfind('.'));
}

bool BundleUtility::ConvertToAtlasName(std::string_view atlasPath, std::string& atlasName) {
    // Cleared first, so a false result never leaves the caller's old name in place.
    atlasName.clear();
    if (!EndsWith(atlasPath, ".spriteatlas")) return false;
    std::string_view file = atlasPath;
    if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) file = file.substr(slash + 1);
    if (const auto dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
    atlasName = std::string(file);
    // A bare ".spriteatlas" has the ending but no name before it, and so counts as a failure.
    return !atlasName.empty();
}

std::int32_t BundleUtility::CalculateHash(std::string_view text, bool caseSensitive) {
    // Unsigned arithmetic makes the wrap well defined, and the last cast keeps the bits. Example
    // for "a": 3 ^ 97 is 98, times 16777619 gives 1644206662. Empty text gives 3.
    std::uint32_t h = 3;
    // Hashing goes by UTF-16 units, not bytes, so a character outside the basic plane counts as
    // two.
    const std::u16string units =
        Host::Utf8::ToUtf16(caseSensitive ? std::string(text) : Host::TextUtil::ToLowerInvariant(text));
    for (char16_t c : units) h = (h ^ static_cast<std::uint32_t>(c)) * 16777619u;
    return static_cast<std::int32_t>(h);
}

}  // namespace Qor::ResourceManagement
