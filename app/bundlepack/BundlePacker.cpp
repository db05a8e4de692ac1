/*
 * Turns a content folder and a layout file into bundle archives, the manifests that describe them
 * and, if asked, a content server's file tree. MakePlan reads the layout, classifies each file,
 * works out which bundles depend on which and resolves names, all in memory; WriteBundles writes
 * the archives from that plan; WriteManifests reads the archives back to hash them, so it must
 * come after. The Plan carries everything between the steps, and its bundles are sorted by name,
 * so the order of bundles in the layout does not affect the output. Failures come back as false
 * with a reason in the caller's error string.
 */
#include "app/bundlepack/BundlePacker.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "host/base/Digest.h"
#include "host/base/Format.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleUtility.h"

namespace Brask::BundlePack {

namespace fs = std::filesystem;
using Host::BundleAssetKind;
using nlohmann::json;

namespace {

using Host::BundleFormat::FileStem;

// Content files, the layout file and finished bundles are all read through here, so the entry size
// limit holds for each of them. On failure the output string is left as it was.
bool ReadFile(const fs::path& path, std::string& out) {
    auto bytes = Host::ReadWholeFile(path.string(), Host::BundleFormat::kMaxEntryBytes);
    if (bytes) out = std::move(*bytes);
    return bytes.has_value();
}

// Cuts a comment and the blanks around what is left: "  bundle ui  # menu" gives "bundle ui", and
// a line holding just a comment gives an empty string. A '#' starts a comment wherever it stands,
// so a layout line cannot name a path with one in it.
std::string Trim(const std::string& line) {
    const auto hash = line.find('#');
    std::string s = line.substr(0, hash);
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// One bundle or scenes line of the layout with what the lines under it add. The file list holds
// single files, as folders are already expanded when they get here.
struct LayoutBundle {
    std::string name;
    bool scenes = false;
    std::vector<std::string> files;  // content paths
    std::string groups;
};

using Qor::ResourceManagement::BundleManifestDownloader;
using Qor::ResourceManagement::UpdateType;

// The statements about the source and its addresses; false and `error` for a bad one.
bool ReadSourceStatement(const std::string& word, const std::string& rest, const std::string& at, Plan& plan,
                         std::vector<LayoutBundle>& bundles, std::string& error) {
    // The returns below use the comma operator: the message is assigned to error first, then false
    // is what the function returns.
    if (word == "source") {
        // The name names folders of the manifest cache and the server.
        if (!BundleManifestDownloader::IsSafeSourceName(rest) || rest.find_first_of(" \t") != std::string::npos)
            return error = at + "\"" + rest + "\" is not a source name", false;
        plan.source.name = rest;
    } else if (word == "version") {
        if (!BundleManifestDownloader::IsDecimalVersion(rest))
            return error = at + "\"" + rest + "\" is not a decimal version", false;
        plan.source.version = rest;
    } else if (word == "update") {
        const auto value = Host::EnumNamesOf<UpdateType>()->Parse(rest);
        if (!value) return error = at + "\"" + rest + "\" is not an update type", false;
        plan.source.updateType = static_cast<UpdateType>(*value);
    } else if (word == "autoload") {
        if (!rest.empty()) return error = at + "autoload takes nothing after it", false;
        plan.source.autoLoad = true;
    } else if (word == "groups") {
        // The groups go to the bundle named last, and a second groups line for the same bundle
        // replaces the first.
        if (bundles.empty()) return error = at + "groups comes before any bundle line", false;
        if (rest.find_first_of(" \t") != std::string::npos)
            return error = at + "\"" + rest + "\" are not groups joined by ';'", false;
        bundles.back().groups = rest;
    } else {  // address
        // Exactly three words are taken; reading a fourth must fail. "address menu hero
        // ui/hero.png" gives the group menu, the address hero and the path ui/hero.png. The path
        // is kept as written here and is checked in ResolveManifestNames, once the assets are
        // known.
        std::istringstream words(rest);
        PlannedAddress address;
        std::string extra;
        if (!(words >> address.group >> address.address >> address.path) || (words >> extra))
            return error = at + "an address line is: address GROUP ADDRESS PATH", false;
        plan.addresses.push_back(std::move(address));
    }
    return true;
}

// Must name the same words as ReadSourceStatement, whose last branch takes whatever it does not
// know for an address line.
bool IsSourceStatement(const std::string& word) {
    return word == "source" || word == "version" || word == "update" || word == "autoload" || word == "groups" ||
           word == "address";
}

// Reads the layout line by line. Statement words are tried first, and any other line is a content
// path that belongs to the latest bundle or scenes line, so the order of lines matters. The main
// bundle's name already holds its default on entry and is replaced only by a main line.
bool ReadLayout(const std::string& contentDir, const std::string& layoutFile, Plan& plan,
                std::vector<LayoutBundle>& bundles, std::string& error) {
    std::string& mainName = plan.mainBundle;
    std::string text;
    if (!ReadFile(layoutFile, text)) return error = "Cannot read the layout file " + layoutFile, false;
    std::istringstream in(text);
    std::string raw;
    // Spans all bundles, so that a file can be packed into one of them only.
    std::map<std::string, std::string> owner;  // content path -> bundle
    // The number is raised for blank and comment lines too, so messages point at the line as an
    // editor shows it.
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        const std::string at = layoutFile + ":" + std::to_string(lineNo) + ": ";
        const auto space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        // Trimmed again because several blanks may follow the word: "bundle   ui" still gives
        // "ui".
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (IsSourceStatement(word)) {
            if (!ReadSourceStatement(word, rest, at, plan, bundles, error)) return false;
            continue;
        }
        if (word == "main" || word == "bundle" || word == "scenes") {
            if (!Host::BundleFormat::IsSafeName(rest))
                return error = at + "\"" + rest + "\" is not a bundle name", false;
            if (word == "main") {
                mainName = rest;
                continue;
            }
            for (const auto& b : bundles)
                if (b.name == rest) return error = at + "the bundle " + rest + " is named twice", false;
            bundles.push_back({rest, word == "scenes", {}, {}});
            continue;
        }
        // A path line must be a single word, so a name with a blank in it cannot be listed
        // directly; such a file gets in through its folder.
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
                // Named by where they sit, a linked file included (fs::relative would follow the link).
                if (it->is_regular_file())
                    found.push_back((fs::path(line) / it->path().lexically_relative(path)).generic_string());
        } else {
            return error = at + line + " is not in the content folder " + contentDir, false;
        }
        // A folder is walked in no fixed order; sorting makes the same content give the same
        // archive each time.
        std::sort(found.begin(), found.end());
        for (auto& f : found) {
            // The same file reached twice within one bundle is kept once: "ui" followed by
            // "ui/a.png" adds a.png with the folder and skips it on the second line. Reached from
            // another bundle, it is an error.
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
    // An object that is a reference is still searched for further ones inside it. Repeats are
    // kept, as MakePlan gathers the resulting bundle names in a set.
    if (node.is_object()) {
        if (auto a = node.find("asset"); a != node.end() && a->is_string()) out.push_back(a->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectReferences(value, out);
    } else if (node.is_array()) {
        for (const auto& item : node) CollectReferences(item, out);
    }
}

// A sprite atlas's packed sprites as its file names them: (asset, sub-asset or "").
struct LayoutAtlas {
    std::string path;
    // Empty when the atlas file gives none; AtlasName then falls back to the file's name.
    std::string tag;
    std::vector<std::pair<std::string, std::string>> packed;
};

// Classifies one content file and adds it (and the sprites of a sheet) to the bundle; the
// references it makes go to `refs`, a sprite atlas to `atlases`.
bool AddFile(const std::string& contentDir, const LayoutBundle& layout, const std::string& file, PlannedBundle& bundle,
             std::vector<std::string>& refs, std::vector<LayoutAtlas>& atlases, std::string& error) {
    PlannedAsset asset;
    asset.name = file;
    asset.entry = "assets/" + file;
    if (!Host::BundleFormat::IsSafeName(asset.entry)) return error = file + " has a name a bundle cannot hold", false;
    if (!ReadFile(fs::path(contentDir) / file, asset.bytes))
        return error = "Cannot read " + file + ", or it is larger than a bundle entry may be", false;
    const std::string extension = fs::path(file).extension().string();
    const bool isJson = extension == ".json";
    // With exceptions turned off, malformed JSON gives a discarded value. Outside a scene bundle
    // such a file is not refused: it matches no branch below and is packed with the kind a
    // PlannedAsset starts with.
    const json doc = isJson ? json::parse(asset.bytes, nullptr, false) : json();
    const bool object = isJson && !doc.is_discarded() && doc.is_object();
    std::vector<PlannedAsset> sprites;
    // The order of these tests decides the kind. In a scene bundle every file must be a scene,
    // whatever its extension suggests, and a document with both "template" and "asset" counts as a
    // template.
    if (layout.scenes) {
        if (!object) return error = file + " in the scene bundle " + layout.name + " is not a scene file", false;
        asset.kind = BundleAssetKind::Scene;
        CollectReferences(doc.value("objects", json::array()), refs);
    } else if (extension == ".ttf" || extension == ".otf") {
        asset.kind = BundleAssetKind::Font;
    } else if (object && doc.contains("template")) {
        asset.kind = BundleAssetKind::Template;
        CollectReferences(doc["template"], refs);
    } else if (object && doc.contains("asset") && doc["asset"].is_string()) {
        asset.kind = BundleAssetKind::Data;
        // The document itself names its type, which goes into the bundle's index as it stands.
        asset.type = doc["asset"].get<std::string>();
        CollectReferences(doc.value("fields", json::object()), refs);
        if (asset.type == "Host.SpriteAtlas") {
            const json fields = doc.value("fields", json::object());
            // Fields that are not an object count as no tag and no packed sprites, and packed
            // items without a text "asset" are passed over.
            LayoutAtlas atlas{file, fields.is_object() ? fields.value("tag", std::string()) : std::string(), {}};
            const json packed = fields.is_object() ? fields.value("packedSprites", json::array()) : json::array();
            for (const auto& ref : packed)
                if (ref.is_object() && ref.contains("asset") && ref["asset"].is_string())
                    atlas.packed.emplace_back(ref["asset"].get<std::string>(),
                                              ref.contains("sub") && ref["sub"].is_string() ? ref["sub"].get<std::string>()
                                                                                             : std::string());
            atlases.push_back(std::move(atlas));
        }
        // A sheet: a texture whose "sprites" list cuts named sprites out of it.
        if (auto list = doc.find("sprites"); list != doc.end()) {
            // Each sprite of a sheet becomes an asset of its own. In "ui/sheet.json" a sprite
            // "coin" gets the parent "ui/sheet.json" and the entry "assets/ui/sheet.json@coin", so
            // the same sprite name may occur in another sheet but not twice in this one.
            if (!list->is_array()) return error = file + ": \"sprites\" is not a list", false;
            std::set<std::string> names;
            for (const auto& s : *list) {
                const std::string name = s.is_object() ? s.value("name", std::string()) : std::string();
                const std::string entry = asset.entry + "@" + name;
                if (name.empty() || !Host::BundleFormat::IsSafeName(entry) || !names.insert(name).second)
                    return error = file + ": a sprite has no name, or one used twice", false;
                // The sprite's own settings become the fields of a small document, with the name
                // taken out, since the index holds it, and a texture reference back to the sheet
                // put in.
                json fields = s;
                fields.erase("name");
                fields["texture"] = {{"asset", file}};
                const json sprite = {{"asset", "Host.Sprite"}, {"fields", fields}};
                sprites.push_back({name, BundleAssetKind::Data, "Host.Sprite", file, entry, sprite.dump()});
            }
        }
    }
    // The sheet goes in before its sprites, and nothing is added to the bundle until all of them
    // have passed the checks.
    bundle.assets.push_back(std::move(asset));
    for (auto& s : sprites) bundle.assets.push_back(std::move(s));
    return true;
}

// The main bundle is named after the output folder. "out/Android" and "out/Android/" both give
// "Android": a trailing slash leaves an empty file name, so the parent is taken first.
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
        // The last argument 0 means libzip neither copies nor frees the bytes. They are read at
        // zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const zip_int64_t i = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            // A successful zip_file_add takes over the source; after a failed one it is still ours
            // to free. The message is built before zip_discard, because it is read from the
            // archive handle.
            if (src) zip_source_free(src);
            error = "Cannot write " + path.string() + ": entry " + name + ": " + zip_strerror(za);
            zip_discard(za);
            return false;
        }
        const auto index = static_cast<zip_uint64_t>(i);
        // 1980-01-01 00:00, the first time a zip entry can hold, and plain file attributes.
        zip_file_set_dostime(za, index, 0, (0 << 9) | (1 << 5) | 1, 0);
        // The Unix mode sits in the upper 16 bits: 0100644 is a regular file that its owner may
        // write and others may read. Fixing it, like the time, keeps the machine's settings out of
        // the archive and so out of the hash MakeManifest takes of it.
        zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
        zip_set_file_compression(za, index, ZIP_CM_DEFLATE, 9);
    }
    // The archive's content is written here, so disk errors show up at this call. A failed close
    // leaves the handle open, and it must be discarded.
    if (zip_close(za) != 0) {
        error = "Cannot write " + path.string() + ": " + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}

std::string_view AtlasName(const LayoutAtlas& atlas) {
    return atlas.tag.empty() ? FileStem(atlas.path) : std::string_view(atlas.tag);
}

// The addresses' paths, the atlases and the sprites they pack, checked against the plan's assets
// (found by path or file name, as references are).
bool ResolveManifestNames(std::vector<LayoutAtlas>& atlases, Plan& plan, std::string& error) {
    // Filled in two passes, full paths first and file stems after, and try_emplace keeps what is
    // there. A stem therefore never hides a real path, and where two files share a stem the one in
    // the earlier bundle wins. Sprites cut from a sheet have a parent and are left out.
    std::unordered_map<std::string, std::string, Host::BundleFormat::NameHash, Host::BundleFormat::NameEqual> paths;
    // Gathered because WriteManifests puts the source's manifest and the source list into the same
    // folder later, where they would overwrite a bundle of the same name.
    std::set<std::string> bundleNames = {plan.mainBundle};
    for (const auto& bundle : plan.bundles) {
        bundleNames.insert(bundle.name);
        for (const auto& a : bundle.assets)
            if (a.parent.empty()) paths.try_emplace(a.name, a.name);
    }
    for (const auto& bundle : plan.bundles)
        for (const auto& a : bundle.assets)
            if (a.parent.empty()) paths.try_emplace(std::string(FileStem(a.name)), a.name);
    // The source's manifest and list lie beside the bundles.
    if (!plan.source.name.empty())
        for (const std::string& file : {plan.source.name, std::string(Qor::ResourceManagement::BundleUtility::SourceManifest)})
            if (bundleNames.count(file)) return error = "The bundle " + file + " has the name of a manifest file", false;
    for (auto& address : plan.addresses) {
        const auto it = paths.find(address.path);
        if (it == paths.end())
            return error = "The address " + address.address + " names " + address.path + ", which no bundle holds", false;
        // From here on the plan holds the full path, even where the layout gave a stem: "hero"
        // becomes "ui/hero.png".
        address.path = it->second;
    }
    // Sorted by path so that a sprite packed by two atlases always goes to the same one:
    // try_emplace below keeps the first.
    std::sort(atlases.begin(), atlases.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    std::map<std::string, std::string> atlasPaths;
    std::map<std::string, PlannedSprite> sprites;
    for (const auto& atlas : atlases) {
        const std::string name(AtlasName(atlas));
        if (!atlasPaths.emplace(name, atlas.path).second)
            return error = atlas.path + ": the atlas name " + name + " is used twice", false;
        for (const auto& [asset, sub] : atlas.packed) {
            const auto it = paths.find(asset);
            if (it == paths.end()) return error = atlas.path + ": packs " + asset + ", which no bundle holds", false;
            // A sprite cut from a sheet is known by the sheet's path and its own name, as
            // "ui/sheet.json@coin"; a file packed whole is known by its path, and its stem serves
            // as the sprite name.
            const std::string sprite = sub.empty() ? it->second : it->second + "@" + sub;
            const std::string spriteName = sub.empty() ? std::string(FileStem(it->second)) : sub;
            sprites.try_emplace(sprite, PlannedSprite{sprite, atlas.path, spriteName});
        }
    }
    // Both lists come out of maps, so they are in name order whatever the order of the layout.
    plan.atlases.assign(atlasPaths.begin(), atlasPaths.end());
    for (auto& [path, sprite] : sprites) plan.sprites.push_back(std::move(sprite));
    return true;
}

}  // namespace

// Fills the plan without writing anything. The plan is emptied first, so one that was used before
// may be passed in; after a failure it may be partly filled and must not be written.
bool MakePlan(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir, Plan& plan,
              std::string& error) {
    std::vector<LayoutBundle> layout;
    std::vector<LayoutAtlas> atlases;
    plan = Plan{};
    // Set before the layout is read, so that a main line can replace it.
    plan.mainBundle = DefaultMainName(outputDir);
    if (!ReadLayout(contentDir, layoutFile, plan, layout, error)) return false;
    // After this sort an index stands for the same bundle in the layout, in refs and in
    // plan.bundles; the loops below rely on that.
    std::sort(layout.begin(), layout.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<std::vector<std::string>> refs(layout.size());
    // Names (and file names) of the assets each bundle holds, for finding where a reference leads.
    std::unordered_map<std::string, std::size_t, Host::BundleFormat::NameHash, Host::BundleFormat::NameEqual> holder;
    for (std::size_t b = 0; b < layout.size(); ++b) {
        // Both would be written to the same file in the output folder. It is checked here because
        // a main line may come after the bundle it clashes with.
        if (layout[b].name == plan.mainBundle)
            return error = "The bundle " + layout[b].name + " has the main bundle's name", false;
        PlannedBundle bundle{layout[b].name, layout[b].scenes, {}, {}, layout[b].groups};
        for (const auto& file : layout[b].files)
            if (!AddFile(contentDir, layout[b], file, bundle, refs[b], atlases, error)) return false;
        for (const auto& a : bundle.assets)
            if (a.parent.empty()) holder.try_emplace(a.name, b);
        plan.bundles.push_back(std::move(bundle));
    }
    // Stems wait until every bundle's full names are in, for the same reason as in
    // ResolveManifestNames: a full name in a later bundle must win over a stem in an earlier one.
    for (std::size_t b = 0; b < layout.size(); ++b)
        for (const auto& a : plan.bundles[b].assets)
            if (a.parent.empty()) holder.try_emplace(std::string(FileStem(a.name)), b);
    for (std::size_t b = 0; b < layout.size(); ++b) {
        std::set<std::string> deps;
        for (const auto& r : refs[b]) {
            auto it = holder.find(r);
            // If a scene in "menu" refers to "ui/coin.png" held by "art", then menu depends on
            // art. A reference within the same bundle adds nothing, and one that no bundle holds
            // is passed over without an error. Only direct dependencies are recorded.
            if (it != holder.end() && it->second != b) deps.insert(plan.bundles[it->second].name);
        }
        plan.bundles[b].dependencies.assign(deps.begin(), deps.end());
    }
    return ResolveManifestNames(atlases, plan, error);
}

namespace {
// The first line of a bundle's index: tab-separated fields with the format version, the bundle's
// name and 1 for a scene bundle or 0 for any other.
std::string IndexHead(const std::string& bundle, bool scenes) {
    return "bundle\t" + std::to_string(Host::BundleFormat::kVersion) + "\t" + bundle + "\t" + (scenes ? "1" : "0") +
           "\n";
}

// Empty fields keep their tabs, so each value stays at its place: an asset with neither type nor
// parent has three tabs in a row before its name.
std::string IndexLine(BundleAssetKind kind, const std::string& entry, const std::string& type,
                      const std::string& parent, const std::string& name) {
    return "asset\t" + Host::ToString(kind) + "\t" + entry + "\t" + type + "\t" + parent + "\t" + name + "\n";
}
}  // namespace

// Writes one archive for each bundle, then the main bundle with the dependency manifest. It stops
// at the first failure and leaves the archives already written in place.
bool WriteBundles(const Plan& plan, const std::string& outputDir, std::string& error) {
    json manifest = {{"bundles", json::object()}};
    for (const auto& bundle : plan.bundles) {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string index = IndexHead(bundle.name, bundle.streamedScenes);
        // Takes the first place in the archive with an empty text; the index is filled in after
        // the loop, when every asset has added its line.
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
    // The main bundle holds no content, just its index and the manifest, which is listed there as
    // an asset so that it can be loaded like one.
    return WriteArchive(fs::path(outputDir) / plan.mainBundle,
                        {{std::string(Host::BundleFormat::kHeaderEntry), index}, {manifestName, manifest.dump(1)}},
                        error);
}

namespace {

using namespace Qor::ResourceManagement;

// The default address group's addresses: each asset's path without its extension names the asset,
// as the resource system's callers ask for it. None where the path has no extension, where the
// short form is itself an asset's path, or where two assets share it.
std::map<std::string, std::string> DefaultAddresses(const Plan& plan) {
    std::set<std::string> paths;
    for (const auto& bundle : plan.bundles)
        for (const auto& a : bundle.assets)
            if (a.parent.empty()) paths.insert(a.name);
    std::map<std::string, std::string> addresses;
    // Remembers short forms already given up. With a.json, a.png and a.ttf, the second file
    // removes "a" from the map; without this set the third would put it back.
    std::set<std::string> shared;
    for (const std::string& path : paths) {
        const auto slash = path.rfind('/');
        const auto dot = path.rfind('.');
        // Looks for the dot in the last part of the path only, so "v1.2/readme" has no extension.
        // A name that begins with its only dot is skipped as well; without a slash, npos + 1 wraps
        // to 0, so the test also works for ".hidden" at the top.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) continue;
        std::string address = path.substr(0, dot);
        if (paths.count(address) || shared.count(address)) continue;
        if (!addresses.emplace(address, path).second) {
            addresses.erase(address);
            shared.insert(std::move(address));
        }
    }
    return addresses;
}

// The records of the written bundles, in the plan's order; the bundle files' bytes go to `files`.
bool MakeManifest(const Plan& plan, const std::string& outputDir, BundleDatas& datas,
                  std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
    // Needs the archives WriteBundles has written, since hash, checksum and size are taken from
    // the bytes on disk. The files list gets one item for each bundle in the same order, which
    // WriteManifests relies on when it pairs them by index.
    for (const auto& bundle : plan.bundles) {
        std::string bytes;
        if (!ReadFile(fs::path(outputDir) / bundle.name, bytes)) return error = "Cannot read the bundle " + bundle.name, false;
        const Host::ByteView view(bytes);
        auto data = std::make_shared<BundleData>();
        data->bundleName = bundle.name;
        data->bundleHash = Host::Digest::Md5Hex(view);
        data->bundleCrc = Host::Digest::Crc32(view);
        data->bundleSize = static_cast<std::int64_t>(bytes.size());
        data->isStreamedAssets = bundle.streamedScenes;
        data->groups = bundle.groups;
        data->bundleDependencies = bundle.dependencies;
        datas.Datas.Add(bundle.name, data);
        // Sprites of a sheet have no record here; they are found through the sheet that holds
        // them.
        for (const auto& a : bundle.assets)
            if (a.parent.empty()) datas.Names.Add(a.name, BundleName{bundle.name});
        // The bytes are moved last because view points into them. They are kept so that the
        // server's copies are exactly what was hashed.
        files.emplace_back(data->bundleHash, std::move(bytes));
    }
    for (const auto& sprite : plan.sprites) datas.Sprites.Add(sprite.sprite, SpriteInfo{sprite.atlasPath, sprite.spriteName});
    for (const auto& [name, path] : plan.atlases) datas.Atlases.Add(name, path);
    // The default group is "", the one path lookups consult from start-up.
    for (const auto& [address, path] : DefaultAddresses(plan)) datas.AddAddress("", address, path);
    // A group read from an address line has at least one character, so these do not mix with the
    // default group's addresses.
    for (const auto& a : plan.addresses) datas.AddAddress(a.group, a.address, a.path);
    return true;
}

// Lets the content server's naming rules speak of `platform` while it lives.
class ServerNaming {
public:
    // The platform kind is shared state outside this object. The old value is kept and put back by
    // the destructor, so early returns and exceptions restore it too; copying is barred because a
    // copy would restore it a second time.
    explicit ServerNaming(Host::PlatformKind platform) : kind_(Host::Platform::Kind()) {
        Host::Platform::SetKind(platform);
    }
    ~ServerNaming() { Host::Platform::SetKind(kind_); }
    ServerNaming(const ServerNaming&) = delete;
    ServerNaming& operator=(const ServerNaming&) = delete;

private:
    Host::PlatformKind kind_;
};

bool WriteFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    // An error here is not reported on its own: without the folder the write below fails and gives
    // its reason.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string why;
    if (!Host::WriteFileAtomically(path, bytes, &why)) return error = "Cannot write " + path + ": " + why, false;
    return true;
}

// The server's source list (<root>/<platform>/SourceManifest) with this plan's source in it: a
// version not listed yet joins the source's versions (kept in ascending order), its update type
// and auto-load flag are the plan's; the other sources stay as they were.
bool WriteServerSourceList(const Plan& plan, const std::string& serverRoot, Host::PlatformKind platform,
                           std::string& error) {
    // The platform's folder name can be null; WriteManifests has refused such a platform before
    // calling this.
    const std::string path =
        (fs::path(serverRoot) / BundleUtility::GetPlatformForAssetBundles(platform) / BundleUtility::SourceManifest)
            .string();
    BundleSourceManifest list;
    std::error_code ec;
    // No file yet means an empty list. One that exists but cannot be read is an error, because
    // writing a new list over it would drop the other sources.
    if (fs::exists(path, ec)) {
        auto read = BundleSourceManifest::Deserialize(path);
        if (!read) return error = "Cannot read the server's source list " + path, false;
        list = std::move(*read);
    }
    std::shared_ptr<BundleSource> source;
    for (const auto& s : list.sources)
        if (s && s->name == plan.source.name) source = s;
    if (!source) {
        source = std::make_shared<BundleSource>();
        source->name = plan.source.name;
        list.sources.push_back(source);
    }
    std::vector<std::string> versions;
    for (std::string v : source->SplitVersions())
        if (!v.empty()) versions.push_back(std::move(v));
    // Packing the same version again leaves it listed once.
    if (std::find(versions.begin(), versions.end(), plan.source.version) == versions.end())
        versions.push_back(plan.source.version);
    // At most 18 digits, which always fit the 64-bit value std::stoll returns. A single version
    // outside that form turns sorting off for the whole list, and a new version then stays at the
    // end.
    const bool numeric = std::all_of(versions.begin(), versions.end(), [](const std::string& v) {
        return !v.empty() && v.size() < 19 &&
               std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
    // Compared as numbers, since text order would put 10 before 9: "9;10" with 4 added becomes
    // "4;9;10".
    if (numeric)
        std::stable_sort(versions.begin(), versions.end(),
                         [](const std::string& a, const std::string& b) { return std::stoll(a) < std::stoll(b); });
    source->version.clear();
    for (const auto& v : versions) source->version += (source->version.empty() ? "" : ";") + v;
    // These two belong to the source as a whole, so the latest pack decides them for its older
    // versions too.
    source->update_type = plan.source.updateType;
    source->autoLoad = plan.source.autoLoad;
    const auto bytes = BundleSourceManifest::Encode(list);
    return WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace

// Without a source name there are no manifests to write, which is fine unless a server folder was
// asked for. The version is needed for the server alone, as its paths contain it.
bool WriteManifests(const Plan& plan, const std::string& outputDir, const std::string& serverRoot,
                    Host::PlatformKind platform, std::string& error) {
    if (plan.source.name.empty()) {
        if (serverRoot.empty()) return true;
        return error = "The server's files need the source's name and version (source and version lines)", false;
    }
    if (!serverRoot.empty() && plan.source.version.empty())
        return error = "The server's files need the source's version (a version line in the layout)", false;
    if (!serverRoot.empty() && !BundleUtility::GetPlatformForAssetBundles(platform))
        return error = "The content server has no folder for the platform " + Host::ToString(platform), false;
    BundleDatas datas;
    std::vector<std::pair<std::string, std::string>> files;
    if (!MakeManifest(plan, outputDir, datas, files, error)) return false;
    // The list beside the bundles holds this one source; the server's list is merged with what is
    // already there.
    BundleSourceManifest list;
    auto source = std::make_shared<BundleSource>();
    source->name = plan.source.name;
    source->version = plan.source.version;
    source->update_type = plan.source.updateType;
    source->autoLoad = plan.source.autoLoad;
    list.sources.push_back(source);
    try {
        BundleDatas::Serialize((fs::path(outputDir) / plan.source.name).string(), datas);
        BundleSourceManifest::Serialize((fs::path(outputDir) / BundleUtility::SourceManifest).string(), list);
        if (serverRoot.empty()) return true;
        // Must live until the last server path is built, because the path helpers below are not
        // given the platform and depend on the kind set here.
        const ServerNaming naming(platform);
        const auto manifest = BundleDatas::Encode(datas);
        const std::string manifestPath = BundleUtility::GetBundleManifestPath(serverRoot, plan.source.name, plan.source.version);
        if (!WriteFile(manifestPath, std::string_view(reinterpret_cast<const char*>(manifest.data()), manifest.size()),
                       error))
            return false;
        // Each bundle's server path is built from its name and the hash of its bytes, taken from
        // the item with the same index.
        for (std::size_t i = 0; i < files.size(); ++i)
            if (!WriteFile(BundleUtility::GetBundleUrl(serverRoot, plan.bundles[i].name, files[i].first),
                           files[i].second, error))
                return false;
        // The list comes last, so that a failure in the steps before it cannot leave a version
        // listed whose manifest or bundles were not written.
        return WriteServerSourceList(plan, serverRoot, platform, error);
    } catch (const std::exception& e) {
        return error = e.what(), false;
    }
}

// Each step runs only if the one before it succeeded, and error then holds the reason of the step
// that failed. Files written by earlier steps stay on disk.
bool Pack(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir,
          std::string& error, const std::string& serverRoot, Host::PlatformKind platform) {
    Plan plan;
    return MakePlan(contentDir, layoutFile, outputDir, plan, error) && WriteBundles(plan, outputDir, error) &&
           WriteManifests(plan, outputDir, serverRoot, platform, error);
}

}  // namespace Brask::BundlePack
