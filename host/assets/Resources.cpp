/*
 * Finds packaged files by a path without extension, builds assets from them and keeps these in one
 * process-wide cache. Load checks the path, looks in the cache, scans the folder, reads and parses
 * the file, checks its kind, builds the asset and stores it. Load and the unload calls reach the
 * cache through C(), which first makes sure the entries belong to the current packaged folder.
 * LoadAsync runs the same Load from a FrameQueue step. Reading a data asset can lead back into
 * Load through its references, which is why files being read are tracked.
 */
#include "host/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "host/assets/AssetReferences.h"
#include "host/assets/ContentFile.h"
#include "host/assets/FrameQueue.h"
#include "host/base/Log.h"
#include "host/loop/EngineContext.h"
#include "host/storage/Folders.h"

namespace Host {

namespace fs = std::filesystem;

namespace {
struct Cache {
    std::string root;  // the packaged folder the entries came from
    // The kind is part of the key, so one object may sit here twice: under Any and under its own
    // kind.
    std::map<std::pair<std::string, AssetKind>, std::shared_ptr<Asset>> entries;
    std::set<std::string> loading;  // data assets being read (their references may lead back)
    bool clearsAtShutdown = false;
};
Cache& Stored() {
    static Cache c;
    return c;
}
Cache& C() {
    Cache& c = Stored();
    const std::string root = Folders::Packaged();
    // Keys are relative paths, so after a change of folder the old entries would answer for files
    // of the wrong one.
    if (c.root != root) {
        c.entries.clear();
        c.root = root;
    }
    EngineContext* engine = EngineContext::Current();
    // AtShutdown throws without a running host, so the hook waits until there is one. The flag
    // keeps it to one hook per host, and the hook resets it so that the next host gets its own.
    if (!c.clearsAtShutdown && engine && !engine->IsShutDown()) {
        c.clearsAtShutdown = true;
        FrameQueue::AtShutdown([] {
            Stored().entries.clear();
            Stored().clearsAtShutdown = false;
        });
    }
    return c;
}

// The files named `path` (any extension), in name order.
std::vector<fs::path> Candidates(const std::string& root, std::string_view path) {
    const fs::path rel{std::string(path)};
    const fs::path dir = fs::path(root) / "Resources" / rel.parent_path();
    const std::string stem = rel.filename().string();
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder sets the error code and gives an empty list instead of an exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // stem() drops the last extension only: "Coin" matches Coin.json and Coin.txt, but not
        // Coin.min.json, whose stem is "Coin.min".
        if (it->is_regular_file(fileEc) && it->path().stem().string() == stem) out.push_back(it->path());
    }
    // Directory iteration has no fixed order; sorting makes the first match in Load the same on
    // every machine.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return out;
}

// "template" is looked for first, so a document with both marks is a template.
AssetKind MarkedKind(const nlohmann::json& doc) {
    if (doc.is_object() && doc.contains("template")) return AssetKind::Template;
    if (doc.is_object() && doc.contains("asset")) return AssetKind::Data;
    return AssetKind::Text;
}

std::shared_ptr<Asset> MakeTemplate(const nlohmann::json& doc, const std::string& file) {
    const nlohmann::json& object = doc["template"];
    if (!object.is_object()) {
        Log::Error("The template in " + file + " is not an object");
        return nullptr;
    }
    return std::make_shared<Template>(object);
}

std::shared_ptr<Asset> MakeData(const nlohmann::json& doc, const std::string& file) {
    AssetReferences refs;
    return DataAsset::Read(doc, file, refs);
}

std::shared_ptr<Asset> Build(AssetKind kind, const std::string& bytes, const nlohmann::json& doc,
                             const std::string& file) {
    switch (kind) {
        case AssetKind::Template: return MakeTemplate(doc, file);
        case AssetKind::Data: return MakeData(doc, file);
        default: return std::make_shared<TextAsset>(bytes);
    }
}
}  // namespace

std::shared_ptr<Asset> Resources::Load(std::string_view path, AssetKind kind) {
    // Resource paths stay inside Resources/.
    if (!ContentFile::IsInsidePath(path)) return nullptr;
    Cache& cache = C();
    const std::string key(path);
    if (auto it = cache.entries.find({key, kind}); it != cache.entries.end()) {
        // A destroyed asset may still be cached; it is dropped here and the file is read again.
        if (!it->second->IsDestroyed()) return it->second;
        cache.entries.erase(it);
    }
    const auto files = Candidates(cache.root, path);
    auto file = files.begin();
    // With Coin.csv and Coin.json side by side, an untyped or text load takes Coin.csv, the first
    // by name, while a data or template load passes over it to Coin.json.
    if (kind == AssetKind::Data || kind == AssetKind::Template)
        file = std::find_if(files.begin(), files.end(), [](const fs::path& p) { return p.extension() == ".json"; });
    if (file == files.end()) return nullptr;
    const std::string fileName = file->string();

    const auto bytes = ContentFile::Read(fileName);
    if (!bytes) return nullptr;
    nlohmann::json doc;
    AssetKind actual = kind == AssetKind::Any ? AssetKind::Text : kind;
    if (kind != AssetKind::Text && file->extension() == ".json") {
        if (kind == AssetKind::Any) {
            // An untyped load of a file that is not JSON (or not marked) gives its text.
            doc = nlohmann::json::parse(*bytes, nullptr, false);
            if (!doc.is_discarded()) actual = MarkedKind(doc);
        } else {
            auto parsed = ContentFile::ParseJson(*bytes, fileName);
            if (!parsed) return nullptr;
            doc = std::move(*parsed);
            // A document of another kind is an ordinary miss and logs nothing, unlike JSON that
            // does not parse.
            if (MarkedKind(doc) != kind) return nullptr;
        }
    }

    // An untyped load of something already loaded under its own kind gives that same object.
    if (actual != kind) {
        // After a load as Data, an untyped load of the same path finds that entry here and files
        // the object under Any too.
        if (auto it = cache.entries.find({key, actual}); it != cache.entries.end() && !it->second->IsDestroyed()) {
            cache.entries[{key, kind}] = it->second;
            return it->second;
        }
    }
    // An asset enters the cache only once it is built, so a reference leading back to it would
    // miss the cache and read the file again without end. The failed insert breaks that circle.
    if (actual == AssetKind::Data && !cache.loading.insert(fileName).second) {
        Log::Warning("The data asset " + fileName + " refers back to itself; the reference reads as none");
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Build(actual, *bytes, doc, fileName);
    // Done before the null check, so a failed build does not leave the file marked as being read.
    if (actual == AssetKind::Data) C().loading.erase(fileName);
    if (!asset) return nullptr;
    asset->SetName(fs::path(key).filename().string());
    asset->SetPath(key);
    // Stored under the asked and the actual kind, so later loads of either give this object. When
    // the two are equal, both lines write the same entry.
    C().entries[{key, kind}] = asset;
    C().entries[{key, actual}] = asset;
    return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, AssetKind kind) {
    auto request = std::make_shared<ResourceRequest>();
    // The path is copied into a string because the step runs on a later frame, when the caller's
    // characters may be gone.
    FrameQueue::Post([request, key = std::string(path), kind] {
        request->Finish(Load(key, kind));
        return true;
    });
    return request;
}

void Resources::UnloadAsset(const Asset* asset) {
    if (!asset) return;
    // Compares by object and not by key, as the asset may be stored under two kinds.
    std::erase_if(C().entries, [asset](const auto& e) { return e.second.get() == asset; });
}

void Resources::UnloadAll() {
    C().entries.clear();
}

}  // namespace Host
