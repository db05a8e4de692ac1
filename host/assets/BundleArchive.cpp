#include "host/assets/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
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
    auto& names = archive->entryNames_;
    auto& sizes = archive->entrySizes_;
    names.resize(static_cast<std::size_t>(count));
    sizes.resize(static_cast<std::size_t>(count));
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
        names[static_cast<std::size_t>(i)] = name;
        sizes[static_cast<std::size_t>(i)] = st.size;
    }
    const std::string headerName(BundleFormat::kHeaderEntry);
    const zip_int64_t header = zip_name_locate(za, headerName.c_str(), 0);
    if (header < 0) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is missing";
        return nullptr;
    }
    archive->headerEntry_ = static_cast<std::uint64_t>(header);
    const std::uint64_t headerSize = sizes[static_cast<std::size_t>(header)];
    if (headerSize > BundleFormat::kMaxHeaderBytes) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is too large";
        return nullptr;
    }
    std::string why;
    if (!archive->ReadEntry(static_cast<std::uint64_t>(header), headerSize, archive->index_, why)) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" " + why;
        return nullptr;
    }
    if (!archive->CheckHeader(why)) {
        error = "Cannot load the bundle " + label + ": " + why;
        return nullptr;
    }
    return archive;
}

namespace {
// The main assets by name, while the index is read: an open-addressed table of places in the
// asset list, allocated once for the whole index.
class MainNames {
public:
    MainNames(const std::vector<BundleAssetInfo>& assets, std::size_t most) : assets_(assets) {
        std::size_t size = 16;
        while (size < 2 * most) size *= 2;
        slots_.assign(size, 0);
    }
    // The place of the main asset `name`, none when it is not listed (yet).
    std::optional<std::size_t> Find(std::string_view name) const {
        for (std::size_t i = Start(name);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == 0) return std::nullopt;
            if (assets_[slots_[i] - 1].name == name) return slots_[i] - 1;
        }
    }
    // Adds the asset at `place` under `name`; false when the name is listed already.
    bool Add(std::string_view name, std::size_t place) {
        if (Find(name)) return false;
        // Kept at most half full (an index may list more assets than it was sized for).
        if (2 * (count_ + 1) > slots_.size()) {
            std::vector<std::uint32_t> old(2 * slots_.size(), 0);
            old.swap(slots_);
            for (const std::uint32_t held : old)
                if (held != 0) Put(assets_[held - 1].name, held);
        }
        Put(name, static_cast<std::uint32_t>(place + 1));
        ++count_;
        return true;
    }

private:
    void Put(std::string_view name, std::uint32_t held) {
        std::size_t i = Start(name);
        while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = held;
    }
    std::size_t Start(std::string_view name) const { return std::hash<std::string_view>{}(name) & (slots_.size() - 1); }
    const std::vector<BundleAssetInfo>& assets_;
    std::vector<std::uint32_t> slots_;
    std::size_t count_ = 0;
};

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

std::optional<std::uint64_t> BundleArchive::Locate(std::string_view entry) {
    locateName_.assign(entry);
    const zip_int64_t at = zip_name_locate(zip_, locateName_.c_str(), 0);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

bool BundleArchive::CheckHeader(std::string& error) {
    const std::string headerName(BundleFormat::kHeaderEntry);
    auto fail = [&](const std::string& why) {
        error = "entry \"" + headerName + "\": " + why;
        return false;
    };
    std::string_view rest = index_;
    // No more lines can be assets than the archive has entries (the table of main names is sized
    // for them; more asset lines than that fail below as entries shared or missing).
    const std::size_t lines =
        std::min(static_cast<std::size_t>(std::count(index_.begin(), index_.end(), '\n')), entryNames_.size());
    header_.assets.reserve(lines);
    // Main assets by name (for their sub-assets and doubles), and which archive entries are taken.
    MainNames mains(header_.assets, lines + 1);
    std::vector<char> taken(entryNames_.size(), 0);
    // Entries no asset could be found for: reported once the whole index has been read.
    std::unordered_set<std::string_view> missing;
    std::optional<std::size_t> firstMissing;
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
            if (n != 4 || f[0] != "bundle") return fail("is not a bundle index");
            if (f[1] != version) return fail("format " + std::string(f[1]) + " is not known");
            if (!BundleFormat::IsSafeName(f[2])) return fail("the bundle has no usable name");
            if (f[3] != "0" && f[3] != "1") return fail(at() + ": the scene mark is not 0 or 1");
            header_.name = f[2];
            header_.streamedScenes = f[3] == "1";
            continue;
        }
        if (line.empty()) continue;
        if (n != 6 || f[0] != "asset") return fail(at() + " is not an asset line");
        if (header_.assets.size() >= BundleFormat::kMaxEntries) return fail("it lists too many assets");
        const std::string_view name = f[5];
        const auto kind = KindNamed(f[1]);
        if (name.empty() || name.size() > 1024) return fail(at() + ": the asset has no usable name");
        // An entry the archive holds has a checked name already.
        const auto entry = Locate(f[2]);
        if (!entry && !BundleFormat::IsSafeName(f[2])) return fail(quoted() + " has no usable entry");
        if (!kind) return fail(quoted() + " has no known kind");
        if (*kind == BundleAssetKind::Data && f[3].empty()) return fail(quoted() + " is a data asset without a type");
        if ((*kind == BundleAssetKind::Scene) != header_.streamedScenes)
            return fail(quoted() + ": a streamed-scene bundle holds scenes and only scenes");
        std::size_t parent = BundleAssetInfo::kNoParent;
        if (!f[4].empty()) {
            const auto found = mains.Find(f[4]);
            if (!found)
                return fail(quoted() + " belongs to \"" + std::string(f[4]) + "\", which is not listed before it");
            parent = *found;
        } else if (!mains.Add(name, header_.assets.size())) {
            return fail(quoted() + " is listed twice");
        }
        // Found entries are told apart by their place, missing ones by their names.
        if (entry ? taken[*entry]++ != 0 : !missing.insert(f[2]).second) return fail(quoted() + " shares its entry");
        BundleAssetInfo& info = header_.assets.emplace_back();
        info.name = name;
        info.entry = f[2];
        info.kind = *kind;
        info.type = f[3];
        info.parent = f[4];
        info.parentAsset = parent;
        if (entry && *entry != headerEntry_) {
            info.index = *entry;
            info.size = entrySizes_[*entry];
        } else if (!firstMissing) {
            firstMissing = header_.assets.size() - 1;
        }
    }
    if (header_.name.empty()) return fail("is not a bundle index");
    if (firstMissing) {
        const BundleAssetInfo& asset = header_.assets[*firstMissing];
        error = "entry \"" + std::string(asset.entry) + "\" of asset \"" + std::string(asset.name) + "\" is missing";
        return false;
    }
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
        error = "Cannot read the asset \"" + std::string(asset.name) + "\" of the bundle " + label_ + ": entry \"" +
                std::string(asset.entry) + "\" " + why;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Host
