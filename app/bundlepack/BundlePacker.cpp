#include "app/bundlepack/BundlePacker.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "host/base/Format.h"
#include "host/storage/AtomicFile.h"

namespace Brask::BundlePack {

namespace fs = std::filesystem;
using Host::BundleAssetKind;
using nlohmann::json;

namespace {

using Host::BundleFormat::FileStem;

bool ReadFile(const fs::path& path, std::string& out) {
    auto bytes = Host::ReadWholeFile(path.string(), Host::BundleFormat::kMaxEntryBytes);
    if (bytes) out = std::move(*bytes);
    return bytes.has_value();
}

std::string Trim(const std::string& line) {
    const auto hash = line.find('#');
    std::string s = line.substr(0, hash);
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

struct LayoutBundle {
    std::string name;
    bool scenes = false;
    std::vector<std::string> files;  // content paths
};

bool ReadLayout(const std::string& contentDir, const std::string& layoutFile, std::string& mainName,
                std::vector<LayoutBundle>& bundles, std::string& error) {
    std::string text;
    if (!ReadFile(layoutFile, text)) return error = "Cannot read the layout file " + layoutFile, false;
    std::istringstream in(text);
    std::string raw;
    std::map<std::string, std::string> owner;  // content path -> bundle
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        const std::string at = layoutFile + ":" + std::to_string(lineNo) + ": ";
        const auto space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (word == "main" || word == "bundle" || word == "scenes") {
            if (!Host::BundleFormat::IsSafeName(rest))
                return error = at + "\"" + rest + "\" is not a bundle name", false;
            if (word == "main") {
                mainName = rest;
                continue;
            }
            for (const auto& b : bundles)
                if (b.name == rest) return error = at + "the bundle " + rest + " is named twice", false;
            bundles.push_back({rest, word == "scenes", {}});
            continue;
        }
        if (!rest.empty() || !Host::BundleFormat::IsSafeName(line))
            return error = at + "\"" + line + "\" is not a path inside the content folder", false;
        if (bundles.empty()) return error = at + "\"" + line + "\" comes before any bundle line", false;
        const fs::path path = fs::path(contentDir) / line;
        std::vector<std::string> found;
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            found.push_back(line);
        } else if (fs::is_directory(path, ec)) {
            for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file()) found.push_back(fs::relative(it->path(), contentDir).generic_string());
        } else {
            return error = at + line + " is not in the content folder " + contentDir, false;
        }
        std::sort(found.begin(), found.end());
        for (auto& f : found) {
            auto [it, fresh] = owner.emplace(f, bundles.back().name);
            if (!fresh && it->second != bundles.back().name)
                return error = at + f + " is already in the bundle " + it->second, false;
            if (fresh) bundles.back().files.push_back(std::move(f));
        }
    }
    return true;
}

// The {"asset": "<name>"} references inside a stored value, in document order.
void CollectReferences(const json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (auto a = node.find("asset"); a != node.end() && a->is_string()) out.push_back(a->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectReferences(value, out);
    } else if (node.is_array()) {
        for (const auto& item : node) CollectReferences(item, out);
    }
}

// Classifies one content file and adds it (and the sprites of a sheet) to the bundle; the
// references it makes go to `refs`.
bool AddFile(const std::string& contentDir, const LayoutBundle& layout, const std::string& file, PlannedBundle& bundle,
             std::vector<std::string>& refs, std::string& error) {
    PlannedAsset asset;
    asset.name = file;
    asset.entry = "assets/" + file;
    if (!Host::BundleFormat::IsSafeName(asset.entry)) return error = file + " has a name a bundle cannot hold", false;
    if (!ReadFile(fs::path(contentDir) / file, asset.bytes))
        return error = "Cannot read " + file + ", or it is larger than a bundle entry may be", false;
    const bool isJson = fs::path(file).extension() == ".json";
    const json doc = isJson ? json::parse(asset.bytes, nullptr, false) : json();
    const bool object = isJson && !doc.is_discarded() && doc.is_object();
    std::vector<PlannedAsset> sprites;
    if (layout.scenes) {
        if (!object) return error = file + " in the scene bundle " + layout.name + " is not a scene file", false;
        asset.kind = BundleAssetKind::Scene;
        CollectReferences(doc.value("objects", json::array()), refs);
    } else if (object && doc.contains("template")) {
        asset.kind = BundleAssetKind::Template;
        CollectReferences(doc["template"], refs);
    } else if (object && doc.contains("asset") && doc["asset"].is_string()) {
        asset.kind = BundleAssetKind::Data;
        asset.type = doc["asset"].get<std::string>();
        CollectReferences(doc.value("fields", json::object()), refs);
        // A sheet: a texture whose "sprites" list cuts named sprites out of it.
        if (auto list = doc.find("sprites"); list != doc.end()) {
            if (!list->is_array()) return error = file + ": \"sprites\" is not a list", false;
            std::set<std::string> names;
            for (const auto& s : *list) {
                const std::string name = s.is_object() ? s.value("name", std::string()) : std::string();
                const std::string entry = asset.entry + "@" + name;
                if (name.empty() || !Host::BundleFormat::IsSafeName(entry) || !names.insert(name).second)
                    return error = file + ": a sprite has no name, or one used twice", false;
                json fields = s;
                fields.erase("name");
                fields["texture"] = {{"asset", file}};
                const json sprite = {{"asset", "Host.Sprite"}, {"fields", fields}};
                sprites.push_back({name, BundleAssetKind::Data, "Host.Sprite", file, entry, sprite.dump()});
            }
        }
    }
    bundle.assets.push_back(std::move(asset));
    for (auto& s : sprites) bundle.assets.push_back(std::move(s));
    return true;
}

std::string DefaultMainName(const std::string& outputDir) {
    fs::path p = fs::path(outputDir).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return p.filename().string();
}

// One zip archive: every entry stored with fixed times and attributes, in the order given.
bool WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                  std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) return error = "Cannot write " + path.string(), false;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const zip_int64_t i = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (src) zip_source_free(src);
            error = "Cannot write " + path.string() + ": entry " + name + ": " + zip_strerror(za);
            zip_discard(za);
            return false;
        }
        const auto index = static_cast<zip_uint64_t>(i);
        // 1980-01-01 00:00, the first time a zip entry can hold, and plain file attributes.
        zip_file_set_dostime(za, index, 0, (0 << 9) | (1 << 5) | 1, 0);
        zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
        zip_set_file_compression(za, index, ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(za) != 0) {
        error = "Cannot write " + path.string() + ": " + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}

}  // namespace

bool MakePlan(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir, Plan& plan,
              std::string& error) {
    std::vector<LayoutBundle> layout;
    plan = Plan{};
    plan.mainBundle = DefaultMainName(outputDir);
    if (!ReadLayout(contentDir, layoutFile, plan.mainBundle, layout, error)) return false;
    std::sort(layout.begin(), layout.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<std::vector<std::string>> refs(layout.size());
    // Names (and file names) of the assets each bundle holds, for finding where a reference leads.
    std::unordered_map<std::string, std::size_t, Host::BundleFormat::NameHash, Host::BundleFormat::NameEqual> holder;
    for (std::size_t b = 0; b < layout.size(); ++b) {
        if (layout[b].name == plan.mainBundle)
            return error = "The bundle " + layout[b].name + " has the main bundle's name", false;
        PlannedBundle bundle{layout[b].name, layout[b].scenes, {}, {}};
        for (const auto& file : layout[b].files)
            if (!AddFile(contentDir, layout[b], file, bundle, refs[b], error)) return false;
        for (const auto& a : bundle.assets)
            if (a.parent.empty()) holder.try_emplace(a.name, b);
        plan.bundles.push_back(std::move(bundle));
    }
    for (std::size_t b = 0; b < layout.size(); ++b)
        for (const auto& a : plan.bundles[b].assets)
            if (a.parent.empty()) holder.try_emplace(std::string(FileStem(a.name)), b);
    for (std::size_t b = 0; b < layout.size(); ++b) {
        std::set<std::string> deps;
        for (const auto& r : refs[b]) {
            auto it = holder.find(r);
            if (it != holder.end() && it->second != b) deps.insert(plan.bundles[it->second].name);
        }
        plan.bundles[b].dependencies.assign(deps.begin(), deps.end());
    }
    return true;
}

namespace {
std::string IndexHead(const std::string& bundle, bool scenes) {
    return "bundle\t" + std::to_string(Host::BundleFormat::kVersion) + "\t" + bundle + "\t" + (scenes ? "1" : "0") +
           "\n";
}

std::string IndexLine(BundleAssetKind kind, const std::string& entry, const std::string& type,
                      const std::string& parent, const std::string& name) {
    return "asset\t" + Host::ToString(kind) + "\t" + entry + "\t" + type + "\t" + parent + "\t" + name + "\n";
}
}  // namespace

bool WriteBundles(const Plan& plan, const std::string& outputDir, std::string& error) {
    json manifest = {{"bundles", json::object()}};
    for (const auto& bundle : plan.bundles) {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string index = IndexHead(bundle.name, bundle.streamedScenes);
        entries.emplace_back(std::string(Host::BundleFormat::kHeaderEntry), std::string());
        for (const auto& a : bundle.assets) {
            index += IndexLine(a.kind, a.entry, a.type, a.parent, a.name);
            entries.emplace_back(a.entry, a.bytes);
        }
        entries.front().second = std::move(index);
        if (!WriteArchive(fs::path(outputDir) / bundle.name, entries, error)) return false;
        manifest["bundles"][bundle.name] = {{"dependencies", bundle.dependencies}};
    }
    const std::string manifestName(Host::BundleFormat::kManifestAsset);
    const std::string index =
        IndexHead(plan.mainBundle, false) + IndexLine(BundleAssetKind::Manifest, manifestName, "", "", manifestName);
    return WriteArchive(fs::path(outputDir) / plan.mainBundle,
                        {{std::string(Host::BundleFormat::kHeaderEntry), index}, {manifestName, manifest.dump(1)}},
                        error);
}

bool Pack(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir,
          std::string& error) {
    Plan plan;
    return MakePlan(contentDir, layoutFile, outputDir, plan, error) && WriteBundles(plan, outputDir, error);
}

}  // namespace Brask::BundlePack
