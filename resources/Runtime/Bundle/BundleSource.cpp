/*
 * Turns a source's version text into ordered version numbers, pulls the manifest of each, and
 * reads and writes the list of sources. PullBundleManifest splits and sorts the text, sends one
 * BundleManifestRequest per version and polls them until all are done, then keeps the manifests
 * that arrived. The PullManifest overloads choose sources and run that same step on them. Encode
 * and the span form of Deserialize are a pair that must agree on field order and widths, and the
 * path forms add the file access around them.
 */
#include "resources/Runtime/Bundle/BundleSource.h"

#include <algorithm>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/IO/BinaryData.h"
#include "common/Runtime/Utils/ListPool.h"
#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/routine/TaskWaits.h"
#include "host/routine/WhenAll.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Utility/ZipEntry.h"

namespace Qor::ResourceManagement {

namespace {

// A signed 64-bit decimal integer, white space around it allowed; anything else throws.
std::int64_t ParseInt64(const std::string& text) {
    // Each character is checked first because std::stoll alone would accept "12abc" as 12. So "
    // +42 " gives 42, a lone "-" or empty text is a format error, and 9223372036854775808 is an
    // overflow error.
    const std::string t = Host::TextUtil::Trim(text);
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size()) throw std::invalid_argument("Input string was not in a correct format.");
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') throw std::invalid_argument("Input string was not in a correct format.");
    try {
        return std::stoll(t);
    } catch (const std::out_of_range&) {
        throw std::overflow_error("Value was either too large or too small for an Int64.");
    }
}

std::vector<std::string> SortedByValue(std::vector<std::string> versions) {
    std::vector<std::pair<std::int64_t, std::string>> keyed;
    keyed.reserve(versions.size());
    // Moving v in the same call as parsing it is fine: std::move is only a cast, and the string is
    // moved from inside emplace_back, after ParseInt64 has returned.
    for (auto& v : versions) keyed.emplace_back(ParseInt64(v), std::move(v));
    // Compares numbers, not text, so "9" comes before "10". The stable sort keeps equal values
    // such as "7" and "07" in their written order, which is how LatestVersion gets the later one
    // from back().
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [value, v] : keyed) out.push_back(std::move(v));
    return out;
}

}  // namespace

// Compares only the stored settings; the pulled manifests play no part. A null argument is
// unequal.
bool BundleSource::Equals(const BundleSource* other) const {
    return other && name == other->name && version == other->version && update_type == other->update_type &&
           autoLoad == other->autoLoad;
}

// "3; 5," gives "3", "5" and "". There is always at least one element, since a text without a
// separator comes back whole, so back() on the sorted list is valid.
std::vector<std::string> BundleSource::SplitVersions() const {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto at = version.find_first_of(VersionSeparator, start);
        out.push_back(Host::TextUtil::Trim(
            std::string_view(version).substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

std::string BundleSource::LatestVersion() const {
    // A single version is returned without being parsed, so text that is no number passes through
    // here. "9;10" goes on to the sort and gives "10".
    if (version.find_first_of(VersionSeparator) == std::string::npos) return version;
    return SortedByValue(SplitVersions()).back();
}

Host::Task<> BundleSource::PullBundleManifest() {
    if (manifests) co_return;
    // Engaged before the first await, so this marks the pull as started, not finished. A second
    // call during the pull returns at once, while the list may still be empty.
    manifests.emplace();
    const std::vector<std::string> versions = SortedByValue(SplitVersions());
    auto requests = Utility::ListPool<std::shared_ptr<BundleManifestRequest>>::Get();
    for (const auto& v : versions) {
        auto request = BundleManifestRequest::Get(name, v);
        // The returned wait object is not needed, because the loop below polls isDone on the
        // requests themselves.
        request->Send();
        requests->push_back(std::move(request));
    }
    auto allDone = [&requests] {
        return std::all_of(requests->begin(), requests->end(), [](const auto& r) { return r->isDone(); });
    };
    // Versions already held in memory can finish inside Send, and then no wait is needed.
    if (!allDone()) {
        auto wait = Host::WaitUntilAsync(allDone);
        co_await wait;
    }
    // Goes through the requests in the order they were sent, not the order they finished, which
    // keeps the manifests ascending. A version whose pull failed is left out, so an index here
    // need not match an index in the version list.
    for (const auto& request : *requests)
        if (request->data()) manifests->push_back(request->data());
    Utility::ListPool<std::shared_ptr<BundleManifestRequest>>::Release(requests);
}

std::shared_ptr<BundleSource> BundleSourceManifest::Get(std::string_view sourceName) const {
    for (const auto& source : sources)
        if (source && source->name == sourceName) return source;
    return nullptr;
}

// The list is taken by value so that this frame owns the sources until all pulls end; each
// PullBundleManifest coroutine refers to its source only through this. All the pulls are created
// before the wait, so they overlap.
Host::Task<> BundleSourceManifest::PullAll(std::vector<std::shared_ptr<BundleSource>> selected) {
    std::vector<Host::Task<>> pulls;
    for (const auto& source : selected) pulls.push_back(source->PullBundleManifest());
    auto all = Host::WhenAll(std::move(pulls));
    co_await all;
}

Host::Task<> BundleSourceManifest::PullManifest() {
    return PullAll(sources);
}

Host::Task<> BundleSourceManifest::PullManifest(UpdateType updateType) {
    std::vector<std::shared_ptr<BundleSource>> selected;
    for (const auto& source : sources)
        if (source && source->update_type == updateType) selected.push_back(source);
    return PullAll(std::move(selected));
}

Host::Task<> BundleSourceManifest::PullManifest(std::string sourceName) {
    // The local shared_ptr keeps the source alive across the await, even if it is removed from the
    // list meanwhile.
    const auto source = Get(sourceName);
    if (!source) co_return;
    auto pull = source->PullBundleManifest();
    co_await pull;
}

// The count is written first, so a null source cannot simply be skipped and throws instead. The
// update type is narrowed to one byte, which limits its enumerators to 255.
std::vector<std::uint8_t> BundleSourceManifest::Encode(const BundleSourceManifest& manifest) {
    BinaryWriter w;
    w.Write(static_cast<std::int32_t>(manifest.sources.size()));
    for (const auto& source : manifest.sources) {
        if (!source) throw std::invalid_argument("A source of the list is missing.");
        w.Write(std::string_view(source->name));
        w.Write(std::string_view(source->version));
        w.Write(static_cast<std::uint8_t>(source->update_type));
        w.Write(source->autoLoad);
    }
    return ZipSingleEntry("BundleDatas", w.Bytes());
}

void BundleSourceManifest::Serialize(const std::string& path, const BundleSourceManifest& manifest) {
    // Encoding finishes before the file is touched, so a list that cannot be encoded leaves the
    // old file as it was.
    const auto bytes = Encode(manifest);
    std::string error;
    if (!Host::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                   &error))
        throw std::runtime_error("Cannot write " + path + ": " + error);
}

std::unique_ptr<BundleSourceManifest> BundleSourceManifest::Deserialize(std::span<const std::uint8_t> archive) {
    try {
        const auto content = ReadFirstZipEntry(archive);
        BinaryReader r(content);
        // A source takes at least four bytes: two empty texts and two one-byte fields.
        const std::size_t count = r.CheckCount(r.ReadInt32(), 4);
        // The count is checked before it is used to reserve memory, so a damaged count is refused
        // before it can size the vector.
        auto manifest = std::make_unique<BundleSourceManifest>(static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            auto source = std::make_shared<BundleSource>();
            source->name = r.ReadString();
            source->version = r.ReadString();
            source->update_type = static_cast<UpdateType>(r.ReadByte());
            source->autoLoad = r.ReadBoolean();
            manifest->sources.push_back(std::move(source));
        }
        // Only a complete list is returned; an error at any source discards those already read.
        return manifest;
    } catch (...) {
        const auto caught = Host::CaughtException::Of(std::current_exception(), Host::WithStackTrace{});
        D::Error("Deserialize BundleSourceManifest failed: " + caught.message + "\n" + caught.stackTrace);
        return nullptr;
    }
}

std::unique_ptr<BundleSourceManifest> BundleSourceManifest::Deserialize(const std::string& path) {
    std::string error;
    const auto bytes = Host::ReadWholeFile(path, kDefaultMaxZipEntryBytes, &error);
    if (!bytes) {
        // No exception exists at this point, so the stack trace is captured here to give the log
        // entry the same form as the other overload's.
        D::Error("Deserialize BundleSourceManifest failed: " + error + "\n" + Host::CaptureStackTrace());
        return nullptr;
    }
    return Deserialize(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

}  // namespace Qor::ResourceManagement
