#include "host/assets/BundleArchive.h"

#include <zip.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

namespace Host {

namespace {
const std::array<std::pair<std::string_view, BundleAssetKind>, 5> kKinds{{{"Text", BundleAssetKind::Text},
                                                                          {"Data", BundleAssetKind::Data},
                                                                          {"Template", BundleAssetKind::Template},
                                                                          {"Scene", BundleAssetKind::Scene},
                                                                          {"Manifest", BundleAssetKind::Manifest}}};

std::optional<BundleAssetKind> KindNamed(const nlohmann::json& j) {
    if (!j.is_string()) return std::nullopt;
    for (const auto& [name, kind] : kKinds)
        if (j.get_ref<const std::string&>() == name) return kind;
    return std::nullopt;
}

std::string ZipError(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string text = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return text;
}

const std::string* StringAt(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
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
    std::unordered_map<std::string, std::pair<std::uint64_t, std::uint64_t>> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            error = "Cannot load the bundle " + label + ": entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        const std::string name = st.name;
        if (!BundleFormat::IsSafeName(name)) {
            error = "Cannot load the bundle " + label + ": entry \"" + name + "\" has a name outside the bundle";
            return nullptr;
        }
        if (st.size > BundleFormat::kMaxEntryBytes || st.comp_size > archive->archiveBytes_) {
            error = "Cannot load the bundle " + label + ": entry \"" + name + "\" states " + std::to_string(st.size) +
                    " bytes, more than an entry may hold or the archive has";
            return nullptr;
        }
        if (!entries.emplace(name, std::make_pair(static_cast<std::uint64_t>(i), st.size)).second) {
            error = "Cannot load the bundle " + label + ": entry \"" + name + "\" is there twice";
            return nullptr;
        }
    }
    const std::string headerName(BundleFormat::kHeaderEntry);
    auto header = entries.find(headerName);
    if (header == entries.end()) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is missing";
        return nullptr;
    }
    if (header->second.second > BundleFormat::kMaxHeaderBytes) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is too large";
        return nullptr;
    }
    std::string text, why;
    if (!archive->ReadEntry(header->second.first, header->second.second, text, why)) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" " + why;
        return nullptr;
    }
    if (!archive->CheckHeader(text, why)) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\": " + why;
        return nullptr;
    }
    for (auto& asset : archive->header_.assets) {
        auto it = entries.find(asset.entry);
        if (it == entries.end() || asset.entry == headerName) {
            error = "Cannot load the bundle " + label + ": entry \"" + asset.entry + "\" of asset \"" + asset.name +
                    "\" is missing";
            return nullptr;
        }
        asset.index = it->second.first;
        asset.size = it->second.second;
    }
    return archive;
}

bool BundleArchive::CheckHeader(const std::string& text, std::string& why) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return why = "is not a bundle description", false;
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || format->get<int>() != BundleFormat::kVersion)
        return why = "format " + (format == doc.end() ? std::string("none") : format->dump()) + " is not known", false;
    const std::string* name = StringAt(doc, "name");
    if (!name || !BundleFormat::IsSafeName(*name)) return why = "the bundle has no usable name", false;
    header_.name = *name;
    if (auto s = doc.find("streamedScenes"); s != doc.end()) {
        if (!s->is_boolean()) return why = "\"streamedScenes\" is not true or false", false;
        header_.streamedScenes = s->get<bool>();
    }
    auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array()) return why = "\"assets\" is not a list", false;
    if (assets->size() > BundleFormat::kMaxEntries) return why = "it lists too many assets", false;
    header_.assets.reserve(assets->size());
    std::unordered_set<std::string> mains, seen;
    for (std::size_t i = 0; i < assets->size(); ++i) {
        const auto& item = (*assets)[i];
        const std::string at = "asset " + std::to_string(i);
        if (!item.is_object()) return why = at + " is not an object", false;
        BundleAssetInfo info;
        const std::string* n = StringAt(item, "name");
        const std::string* entry = StringAt(item, "entry");
        const auto kind = KindNamed(item.value("kind", nlohmann::json()));
        if (!n || n->empty() || n->size() > 1024) return why = at + " has no usable name", false;
        if (!entry || !BundleFormat::IsSafeName(*entry))
            return why = at + " (\"" + *n + "\") has no usable entry", false;
        if (!kind) return why = at + " (\"" + *n + "\") has no known kind", false;
        info.name = *n;
        info.entry = *entry;
        info.kind = *kind;
        if (const std::string* type = StringAt(item, "type")) info.type = *type;
        if (info.kind == BundleAssetKind::Data && info.type.empty())
            return why = at + " (\"" + *n + "\") is a data asset without a type", false;
        if ((info.kind == BundleAssetKind::Scene) != header_.streamedScenes)
            return why = at + " (\"" + *n + "\"): a streamed-scene bundle holds scenes and only scenes", false;
        if (const std::string* parent = StringAt(item, "parent")) {
            if (!mains.contains(*parent))
                return why = at + " (\"" + *n + "\") belongs to \"" + *parent + "\", which is not listed before it",
                       false;
            info.parent = *parent;
        } else {
            if (!mains.insert(info.name).second) return why = at + " (\"" + *n + "\") is listed twice", false;
        }
        if (!seen.insert(info.entry).second) return why = at + " (\"" + *n + "\") shares its entry", false;
        header_.assets.push_back(std::move(info));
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
        error = "Cannot read the asset \"" + asset.name + "\" of the bundle " + label_ + ": entry \"" + asset.entry +
                "\" " + why;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Host
