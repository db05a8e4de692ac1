#include "host/assets/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <unordered_set>

namespace Host {

namespace {
// The declared names themselves, without the registration that the formatter's lookup makes (this
// runs on workers too).
std::optional<BundleAssetKind> KindNamed(std::string_view text) {
    const auto value = HostEnumNamesOf(BundleAssetKind{}).Parse(text);
    return value ? std::optional(static_cast<BundleAssetKind>(*value)) : std::nullopt;
}

std::string ZipError(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string text = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return text;
}

}  // namespace

BundleArchive::~BundleArchive() {
    if (zip_) zip_discard(zip_);
}

std::unique_ptr<BundleArchive> BundleArchive::OpenFile(const std::string& path, std::string& error) {
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    archive->label_ = path;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "Cannot load the bundle " + path + ": " + ec.message();
        return nullptr;
    }
    if (size > BundleFormat::kMaxArchiveBytes) {
        error =
            "Cannot load the bundle " + path + ": " + std::to_string(size) + " bytes is more than a bundle may hold";
        return nullptr;
    }
    archive->archiveBytes_ = size;
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        error = "Cannot load the bundle " + path + ": " + ZipError(code);
        return nullptr;
    }
    return Open(std::move(archive), za, error);
}

std::unique_ptr<BundleArchive> BundleArchive::OpenMemory(std::string bytes, std::string label, std::string& error) {
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    archive->label_ = std::move(label);
    if (bytes.size() > BundleFormat::kMaxArchiveBytes) {
        error = "Cannot load the bundle " + archive->label_ + ": " + std::to_string(bytes.size()) +
                " bytes is more than a bundle may hold";
        return nullptr;
    }
    archive->memory_ = std::move(bytes);
    archive->archiveBytes_ = archive->memory_.size();
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(archive->memory_.data(), archive->memory_.size(), 0, &ze);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &ze) : nullptr;
    if (!za) {
        error = "Cannot load the bundle " + archive->label_ + ": " + zip_error_strerror(&ze);
        if (src) zip_source_free(src);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    return Open(std::move(archive), za, error);
}

std::unique_ptr<BundleArchive> BundleArchive::Open(std::unique_ptr<BundleArchive> archive, zip_t* za,
                                                   std::string& error) {
    archive->zip_ = za;
    const std::string& label = archive->label_;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > BundleFormat::kMaxEntries) {
        error = "Cannot load the bundle " + label + ": " + std::to_string(count) +
                " entries is more than a bundle may hold";
        return nullptr;
    }
    // Every entry of the archive is checked, listed or not: a bundle with a hostile name or size
    // anywhere in it is refused whole.
    std::vector<std::uint64_t> sizes(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            error = "Cannot load the bundle " + label + ": entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        const std::string_view name = st.name;
        if (!BundleFormat::IsSafeName(name)) {
            error = "Cannot load the bundle " + label + ": entry \"" + std::string(name) + "\" has a name outside the bundle";
            return nullptr;
        }
        if (st.size > BundleFormat::kMaxEntryBytes || st.comp_size > archive->archiveBytes_) {
            error = "Cannot load the bundle " + label + ": entry \"" + std::string(name) + "\" states " +
                    std::to_string(st.size) + " bytes, more than an entry may hold or the archive has";
            return nullptr;
        }
        sizes[static_cast<std::size_t>(i)] = st.size;
    }
    const std::string headerName(BundleFormat::kHeaderEntry);
    const zip_int64_t header = zip_name_locate(za, headerName.c_str(), 0);
    if (header < 0) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is missing";
        return nullptr;
    }
    const std::uint64_t headerSize = sizes[static_cast<std::size_t>(header)];
    if (headerSize > BundleFormat::kMaxHeaderBytes) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is too large";
        return nullptr;
    }
    std::string text, why;
    if (!archive->ReadEntry(static_cast<std::uint64_t>(header), headerSize, text, why)) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" " + why;
        return nullptr;
    }
    if (!archive->CheckHeader(text, why)) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\": " + why;
        return nullptr;
    }
    for (auto& asset : archive->header_.assets) {
        const zip_int64_t at = zip_name_locate(za, asset.entry.c_str(), 0);
        if (at < 0 || at == header) {
            error = "Cannot load the bundle " + label + ": entry \"" + asset.entry + "\" of asset \"" + asset.name +
                    "\" is missing";
            return nullptr;
        }
        asset.index = static_cast<std::uint64_t>(at);
        asset.size = sizes[static_cast<std::size_t>(at)];
    }
    return archive;
}

namespace {
// The tab-separated fields of one line; more than `N` count as N + 1 (a malformed line).
template <std::size_t N>
std::size_t Fields(std::string_view line, std::array<std::string_view, N>& out) {
    std::size_t n = 0;
    for (std::size_t start = 0;;) {
        const auto tab = line.find('\t', start);
        if (n == N) return N + 1;
        out[n++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) return n;
        start = tab + 1;
    }
}
}  // namespace

bool BundleArchive::CheckHeader(const std::string& text, std::string& why) {
    std::string_view rest = text;
    std::unordered_set<std::string_view> mains, seen;
    // No more lines can be assets than the archive has entries.
    const std::size_t lines = std::min(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
                                       static_cast<std::size_t>(zip_get_num_entries(zip_, 0)));
    mains.reserve(lines);
    seen.reserve(lines);
    header_.assets.reserve(lines);
    const std::string version = std::to_string(BundleFormat::kVersion);
    std::array<std::string_view, 6> f;
    for (std::size_t lineNo = 1; !rest.empty(); ++lineNo) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t n = Fields(line, f);
        // Error texts are put together only when one is needed.
        auto at = [&] { return "line " + std::to_string(lineNo); };
        auto quoted = [&] { return at() + " (\"" + std::string(f[5]) + "\")"; };
        if (lineNo == 1) {
            if (n != 4 || f[0] != "bundle") return why = "is not a bundle index", false;
            if (f[1] != version) return why = "format " + std::string(f[1]) + " is not known", false;
            if (!BundleFormat::IsSafeName(f[2])) return why = "the bundle has no usable name", false;
            if (f[3] != "0" && f[3] != "1") return why = at() + ": the scene mark is not 0 or 1", false;
            header_.name = f[2];
            header_.streamedScenes = f[3] == "1";
            continue;
        }
        if (line.empty()) continue;
        if (n != 6 || f[0] != "asset") return why = at() + " is not an asset line", false;
        if (header_.assets.size() >= BundleFormat::kMaxEntries) return why = "it lists too many assets", false;
        const std::string_view name = f[5];
        const auto kind = KindNamed(f[1]);
        if (name.empty() || name.size() > 1024) return why = at() + ": the asset has no usable name", false;
        if (!BundleFormat::IsSafeName(f[2])) return why = quoted() + " has no usable entry", false;
        if (!kind) return why = quoted() + " has no known kind", false;
        if (*kind == BundleAssetKind::Data && f[3].empty()) return why = quoted() + " is a data asset without a type", false;
        if ((*kind == BundleAssetKind::Scene) != header_.streamedScenes)
            return why = quoted() + ": a streamed-scene bundle holds scenes and only scenes", false;
        if (!f[4].empty()) {
            if (!mains.contains(f[4]))
                return why = quoted() + " belongs to \"" + std::string(f[4]) + "\", which is not listed before it", false;
        } else if (!mains.insert(name).second) {
            return why = quoted() + " is listed twice", false;
        }
        if (!seen.insert(f[2]).second) return why = quoted() + " shares its entry", false;
        BundleAssetInfo& info = header_.assets.emplace_back();
        info.name = name;
        info.entry = f[2];
        info.kind = *kind;
        info.type = f[3];
        info.parent = f[4];
    }
    if (header_.name.empty()) return why = "is not a bundle index", false;
    return true;
}

bool BundleArchive::ReadEntry(std::uint64_t index, std::uint64_t size, std::string& out, std::string& why) {
    std::lock_guard lock(mutex_);
    zip_file_t* f = zip_fopen_index(zip_, index, 0);
    if (!f) {
        why = std::string("cannot be opened: ") + zip_strerror(zip_);
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    std::uint64_t got = 0;
    bool ok = true;
    while (got < size) {
        const zip_int64_t n = zip_fread(f, out.data() + got, size - got);
        if (n <= 0) {
            why = n < 0 ? std::string("is damaged: ") + zip_file_strerror(f) : "is shorter than it states";
            ok = false;
            break;
        }
        got += static_cast<std::uint64_t>(n);
    }
    if (ok) {
        // One more read: an entry that inflates past its stated size is refused, and the end of
        // the stream is where its checksum is compared.
        char extra;
        const zip_int64_t n = zip_fread(f, &extra, 1);
        if (n != 0) {
            why = n < 0 ? std::string("is damaged: ") + zip_file_strerror(f) : "is longer than it states";
            ok = false;
        }
    }
    zip_fclose(f);
    if (!ok) out.clear();
    return ok;
}

std::optional<std::string> BundleArchive::Read(const BundleAssetInfo& asset, std::string& error) {
    std::string bytes, why;
    if (!ReadEntry(asset.index, asset.size, bytes, why)) {
        error = "Cannot read the asset \"" + asset.name + "\" of the bundle " + label_ + ": entry \"" + asset.entry +
                "\" " + why;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Host
