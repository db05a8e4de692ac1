/*
 * Opens asset bundles, lists the loaded ones and turns their entries into assets on demand. A load
 * has two steps: Prepare builds the slot table, on a background thread for the async calls, and
 * Register enters the bundle in the engine's list. After that, Find turns a name into a slot
 * index, Pick chooses among the slot and its sub-assets by type, and Get returns the kept asset or
 * reads and builds it. A data asset may refer to others, so builds nest, even across bundles; the
 * count in Loaded tells when the outermost one ends. Unload drops slots and archive, and later
 * lookups find nothing.
 */
#include "host/assets/AssetBundle.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "host/assets/AssetBundleManifest.h"
#include "host/assets/BundleCache.h"
#include "host/assets/ContentFile.h"
#include "host/assets/DataAsset.h"
#include "host/assets/Resources.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/object/World.h"
#include "host/reflect/SerialContext.h"
#include "host/reflect/TypeInfo.h"

namespace Host {

// One entry of the archive's table and what was built from it. info points into the archive's
// header, so a slot is of use only while the archive lives; subs holds the indexes of the entries
// that have this one as parent.
struct AssetBundle::Slot {
    const BundleAssetInfo* info = nullptr;
    const TypeInfo* type = nullptr;  // null for scenes and data assets of an unknown type
    std::vector<std::size_t> subs;
    // Keeps the asset alive until Unload, so that a second request gives the same object.
    std::shared_ptr<Asset> loaded;
    // Set while BuildSlot works on this entry; Get reads it to break a circle of references.
    bool building = false;
};

// What a load reads and checks off the main thread: the open archive and its asset table.
struct AssetBundle::Opened {
    std::shared_ptr<BundleArchive> archive;
    std::vector<Slot> slots;
    // Paths and file names (views of the archive's own names) -> asset. A bundle is often opened
    // for a few of its assets: the first lookups walk the table, and the map is built once more
    // are asked for (main thread).
    std::unordered_map<std::string_view, std::size_t, BundleFormat::NameHash, BundleFormat::NameEqual> byName;
    // Lookups answered by walking so far; Find changes to the map after eight.
    int walks = 0;
};

namespace {
struct Loaded {
    explicit Loaded(EngineContext&) {}
    // In load order, which is also the order in which searches across bundles go.
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    // Builds under way (one inside the other while references are read), and the assets they
    // built, told once the outermost one ends.
    int building = 0;
    // Inner assets come first, since an asset is added when its build returns.
    std::vector<std::shared_ptr<Asset>> built;
};
EngineLocal<Loaded> g_loaded;

using BundleFormat::FileStem;

AssetBundle::FontReader& FontReaderSlot() {
    // A function-local static exists from its first use, so a reader can be set even from another
    // source file's static initialiser.
    static AssetBundle::FontReader reader;
    return reader;
}

const TypeInfo* TypeOf(const BundleAssetInfo& info) {
    switch (info.kind) {
        case BundleAssetKind::Text: return TypeRegistry::Of<TextAsset>();
        case BundleAssetKind::Template: return TypeRegistry::Of<Template>();
        case BundleAssetKind::Manifest: return TypeRegistry::Of<AssetBundleManifest>();
        // Data assets carry their type's name in the table; a name that is not registered leaves
        // the slot without a type.
        case BundleAssetKind::Data: return TypeRegistry::Find(info.type);
        case BundleAssetKind::Scene: return nullptr;
        case BundleAssetKind::Font: return TypeRegistry::Find("Host.Font");
    }
    return nullptr;
}

// Any asset but a scene matches no type, so that one of an unknown type is tried (and warned about).
bool Matches(const BundleAssetInfo& info, const TypeInfo* slotType, const TypeInfo* wanted) {
    if (info.kind == BundleAssetKind::Scene) return false;
    // With a type wanted, an entry of unknown type is left out, and a derived type passes for its
    // base.
    return !wanted || (slotType && slotType->IsAssignableTo(*wanted));
}
}  // namespace

// Resolves {"asset": "<name>"} (and {"asset": "<name>", "sub": "<sub-asset>"}) in the bundle being
// read, then in the other loaded bundles, then among the packaged resources.
class AssetBundle::References : public ReferenceResolver {
public:
    explicit References(AssetBundle& bundle) : bundle_(bundle) {}
    // Only assets can be referred to from inside a bundle; a reference to any other object reads
    // as none.
    Object* ResolveObject(const nlohmann::json&) override { return nullptr; }
    std::shared_ptr<Object> ResolveAsset(const nlohmann::json& node) override {
        auto name = node.find("asset");
        if (name == node.end() || !name->is_string()) return nullptr;
        auto sub = node.find("sub");
        // A "sub" that is not a string counts as absent, so the reference then means the main
        // asset.
        const std::string* subName =
            sub != node.end() && sub->is_string() ? &sub->get_ref<const std::string&>() : nullptr;
        return bundle_.Resolve(name->get_ref<const std::string&>(), subName);
    }
    nlohmann::json WriteReference(const Object& obj) override {
        // Sub-assets and assets made in code have no path and are therefore written as null.
        if (auto* a = dynamic_cast<const Asset*>(&obj); a && !a->path().empty()) return {{"asset", a->path()}};
        return nullptr;
    }

private:
    AssetBundle& bundle_;
};

void AssetBundle::SetFontReader(FontReader reader) {
    FontReaderSlot() = std::move(reader);
}

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

// Touches nothing of the engine's list, so LoadLater can run it on its background thread. The
// archive must not be null.
std::shared_ptr<AssetBundle::Opened> AssetBundle::Prepare(std::unique_ptr<BundleArchive> archive) {
    auto p = std::make_shared<Opened>();
    const auto& assets = archive->header().assets;
    p->slots.resize(assets.size());
    // The registry is asked once per kind, and once per run of data assets of one type.
    std::array<std::optional<const TypeInfo*>, 6> ofKind;
    // Unset at first, so the first data asset is looked up whatever its type is.
    std::optional<std::string_view> lastType;
    const TypeInfo* ofLastType = nullptr;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        Slot& slot = p->slots[i];
        slot.info = &assets[i];
        if (assets[i].kind == BundleAssetKind::Data) {
            // Types listed as A, A, B, A cost three lookups: only a change from the entry before
            // asks again.
            if (lastType != assets[i].type) ofLastType = TypeOf(assets[i]);
            lastType = assets[i].type;
            slot.type = ofLastType;
        } else {
            // Indexed by the kind's value, so a new kind needs a longer array. The optional tells
            // "not asked yet" from "asked, and there is no type".
            auto& known = ofKind[static_cast<std::size_t>(assets[i].kind)];
            if (!known) known = TypeOf(assets[i]);
            slot.type = *known;
        }
        // The archive checked that the parent is listed before it.
        if (assets[i].parentAsset != BundleAssetInfo::kNoParent) p->slots[assets[i].parentAsset].subs.push_back(i);
    }
    // Only the ownership moves; the archive stays at its address, so the info pointers set above
    // remain valid.
    p->archive = std::move(archive);
    return p;
}

// Takes the contents of prepared. Without an archive it logs the error from opening; with no host
// running, or with a name already taken, it also logs and returns null, and the archive closes
// with its last owner.
std::shared_ptr<AssetBundle> AssetBundle::Register(Opened& prepared, const std::string& error) {
    if (!prepared.archive) {
        Log::Error(error);
        return nullptr;
    }
    Loaded* loaded = g_loaded.Get();
    if (!loaded) {
        Log::Error("Cannot load the bundle " + prepared.archive->label() + ": no host is running");
        return nullptr;
    }
    const std::string& name = prepared.archive->header().name;
    for (const auto& b : loaded->bundles) {
        // Compares the name stored in the bundle's header, not the file name: two copies of one
        // bundle in different files still clash.
        if (b->name() == name) {
            Log::Error("The bundle '" + name + "' (" + prepared.archive->label() +
                       ") can't be loaded because another bundle of the same name is already loaded.");
            return nullptr;
        }
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->SetName(name);
    // Moving the vector of slots keeps its elements where they are, and the names in byName are
    // views of the archive's own strings, so nothing has to be rebuilt.
    bundle->data_ = std::make_shared<Opened>(std::move(prepared));
    loaded->bundles.push_back(bundle);
    return bundle;
}

namespace {
// Stands in messages where a bundle from a file has its path.
const std::string kMemoryLabel = "(bundle in memory)";
}

std::shared_ptr<AssetBundle> AssetBundle::LoadNow(const Opener& open) {
    std::string error;
    auto archive = open(error);
    Opened none;
    // The temporary pointer from Prepare lives to the end of the full expression, long enough for
    // Register to move from what it holds.
    return Register(archive ? *Prepare(std::move(archive)) : none, error);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadLater(Opener open) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // Shared by both callbacks: the first fills in either the opened bundle or the error text, the
    // second reads them once the first is done.
    auto state = std::make_shared<std::pair<std::shared_ptr<Opened>, std::string>>();
    // The request holds the load through load_, so the completion refers back to it weakly and
    // does not keep it alive.
    std::weak_ptr<AssetBundleCreateRequest> weak = request;
    request->load_ = BackgroundLoad::Start(
        [state, open = std::move(open)] {
            if (auto archive = open(state->second)) state->first = Prepare(std::move(archive));
        },
        [state, weak] {
            // Registered even when nobody waits for the request any more, as a load at once would be.
            Opened none;
            auto bundle = Register(state->first ? *state->first : none, state->second);
            if (auto r = weak.lock()) r->Finish(std::move(bundle));
        });
    return request;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadFromFile");
    // Capturing by reference is enough here, as LoadNow calls the opener before it returns; the
    // async version below copies the path.
    return LoadNow([&path](std::string& error) { return BundleArchive::OpenFile(path, error); });
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadFromMemory");
    return LoadNow(
        [&bytes](std::string& error) { return BundleArchive::OpenMemory(std::move(bytes), kMemoryLabel, error); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadFromFileAsync");
    return LoadLater([path](std::string& error) { return BundleArchive::OpenFile(path, error); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromCacheAsync(std::string url, Hash128 hash) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadFromCacheAsync");
    return LoadLater([url = std::move(url), hash](std::string& error) -> std::unique_ptr<BundleArchive> {
        // Checked in the background when the load runs, not when it is asked for, so a missing
        // version arrives as a failed load with this error.
        if (!Caching::IsVersionCached(url, hash)) {
            error = "The bundle cache does not hold version " + hash.ToString() + " of " + url;
            return nullptr;
        }
        Caching::MarkAsUsed(url, hash);
        return BundleArchive::OpenFile(Caching::VersionFolder(url, hash) + "/" + Caching::kDataFile, error);
    });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::string bytes) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadFromMemoryAsync");
    // A lambda that is not mutable cannot move from a string it holds by value; through the
    // pointer it can give the bytes away. The opener is therefore good for one call.
    auto input = std::make_shared<std::string>(std::move(bytes));
    return LoadLater(
        [input](std::string& error) { return BundleArchive::OpenMemory(std::move(*input), kMemoryLabel, error); });
}

// Returns a copy of the list, so callers can load or unload bundles while they loop over it.
std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    Loaded* loaded = g_loaded.Peek();
    return loaded ? loaded->bundles : std::vector<std::shared_ptr<AssetBundle>>{};
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Each Unload erases its bundle from the engine's list; the loop goes over the copy.
    for (const auto& b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

// Searches the scene bundles in load order and takes the first match. The scene's bytes are not
// read yet: the returned function reads them when it is called.
std::optional<AssetBundle::Scene> AssetBundle::FindScene(std::string_view pathOrName) {
    for (const auto& b : GetAllLoadedAssetBundles()) {
        if (!b->isStreamedSceneAssetBundle()) continue;
        const auto i = b->Find(pathOrName);
        if (!i) continue;
        const BundleAssetInfo& info = *b->data_->slots[*i].info;
        // Held weakly so that a scene found earlier does not keep its bundle loaded.
        std::weak_ptr<AssetBundle> weak = b;
        const std::size_t slot = *i;
        std::string source = b->data_->archive->label() + ": " + std::string(info.name);
        return Scene{std::string(info.name), std::string(FileStem(info.name)), source,
                     [weak, slot, source]() -> std::optional<std::string> {
                         auto bundle = weak.lock();
                         // The bundle object can outlive Unload in someone's hands, but its data_
                         // is gone by then, so the pointer alone is not enough to go by.
                         if (!bundle || bundle->unloaded_) {
                             Log::Error("Cannot read the scene " + source + ": its bundle has been unloaded");
                             return std::nullopt;
                         }
                         std::string error;
                         auto bytes = bundle->data_->archive->Read(*bundle->data_->slots[slot].info, error);
                         if (!bytes) Log::Error(error);
                         return bytes;
                     }};
    }
    return std::nullopt;
}

// "Loaded" is said of the bundles: the asset itself may be read and built by this very call.
std::shared_ptr<Asset> AssetBundle::FindLoadedAsset(std::string_view name) {
    for (const auto& b : GetAllLoadedAssetBundles())
        if (auto a = b->ResolveHere(name, nullptr)) return a;
    return nullptr;
}

bool AssetBundle::isStreamedSceneAssetBundle() const {
    // Also false after Unload, when data_ is null, so callers that go on to use data_ check
    // unloaded_ as well.
    return data_ && data_->archive && data_->archive->header().streamedScenes;
}

std::optional<std::size_t> AssetBundle::Find(std::string_view name) const {
    if (unloaded_ || !data_) return std::nullopt;
    Opened& d = *data_;
    // A path always wins over another asset's file name; of equal ones the first listed.
    constexpr int kWalks = 8;
    // Names are compared by the same NameEqual that the map uses, so an answer does not change
    // when Find goes over from walking to the map.
    const BundleFormat::NameEqual equal;
    if (d.walks < kWalks) {
        ++d.walks;
        // Two passes, full paths first: with "a/x" listed before "x", looking up "x" gives the
        // second, though the first has the same file name.
        for (int byStem = 0; byStem < 2; ++byStem)
            for (std::size_t i = 0; i < d.slots.size(); ++i) {
                const BundleAssetInfo& info = *d.slots[i].info;
                // Sub-assets are skipped; they are reached only through their parent's subs.
                if (info.parentAsset == BundleAssetInfo::kNoParent &&
                    equal(byStem ? FileStem(info.name) : info.name, name))
                    return i;
            }
        return std::nullopt;
    }
    if (d.byName.empty()) {
        d.byName.reserve(2 * d.slots.size());
        for (int byStem = 0; byStem < 2; ++byStem)
            for (std::size_t i = 0; i < d.slots.size(); ++i) {
                const BundleAssetInfo& info = *d.slots[i].info;
                // try_emplace leaves an existing key alone, which keeps the rule of the walk:
                // paths before file names, and the first listed of equals.
                if (info.parentAsset == BundleAssetInfo::kNoParent)
                    d.byName.try_emplace(byStem ? FileStem(info.name) : info.name, i);
            }
    }
    auto it = d.byName.find(name);
    return it != d.byName.end() ? std::optional(it->second) : std::nullopt;
}

bool AssetBundle::Contains(std::string_view name) const {
    return Find(name).has_value();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    // The check of unloaded_ has to come first, since data_ is null after Unload.
    if (unloaded_ || isStreamedSceneAssetBundle()) return out;
    for (const Slot& s : data_->slots)
        if (s.info->parent.empty()) out.emplace_back(s.info->name);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    if (unloaded_ || !isStreamedSceneAssetBundle()) return out;
    for (const Slot& s : data_->slots) out.emplace_back(s.info->name);
    return out;
}

// Gives the slots to load for a found name. Without all it is one at most: the main asset if its
// type fits, else the first sub-asset that fits. With all, it is each fitting one, main asset
// first. No match in Find, or a scene bundle, gives none.
std::vector<std::size_t> AssetBundle::Pick(std::optional<std::size_t> main, const TypeInfo* type, bool all) const {
    std::vector<std::size_t> out;
    if (!main || isStreamedSceneAssetBundle()) return out;
    const Slot& m = data_->slots[*main];
    if (Matches(*m.info, m.type, type)) {
        out.push_back(*main);
        if (!all) return out;
    }
    for (std::size_t s : m.subs) {
        if (!Matches(*data_->slots[s].info, data_->slots[s].type, type)) continue;
        out.push_back(s);
        if (!all) break;
    }
    return out;
}

// Returns the kept asset, or reads and builds it. An asset destroyed since is built anew.
std::shared_ptr<Asset> AssetBundle::Get(std::size_t i) {
    Slot& slot = data_->slots[i];
    if (slot.loaded && !slot.loaded->IsDestroyed()) return slot.loaded;
    // If A refers to B and B back to A, building A asks for B, which asks for A while its flag is
    // still set; B then gets none and the recursion ends.
    if (slot.building) {
        Log::Warning("The asset \"" + std::string(slot.info->name) + "\" of the bundle " + data_->archive->label() +
                     " refers back to itself; the reference reads as none");
        return nullptr;
    }
    std::string error;
    auto bytes = data_->archive->Read(*slot.info, error);
    if (!bytes) {
        Log::Error(error);
        return nullptr;
    }
    return Build(i, std::move(*bytes));
}

// Builds from bytes already read and, once the outermost build ends, tells the new assets that
// they are loaded.
std::shared_ptr<Asset> AssetBundle::Build(std::size_t i, std::string bytes) {
    Slot& slot = data_->slots[i];
    // An async load may arrive after the asset was built by another call; the kept one wins and
    // the bytes are dropped.
    if (slot.loaded && !slot.loaded->IsDestroyed()) return slot.loaded;
    Loaded* loaded = g_loaded.Peek();
    if (!loaded) return BuildSlot(i, std::move(bytes));
    ++loaded->building;
    auto asset = BuildSlot(i, std::move(bytes));
    if (asset) loaded->built.push_back(asset);
    // An inner build leaves the telling to the outer one, whose references are not all read yet.
    if (--loaded->building > 0) return asset;
    // Outer assets first: an atlas is known before the sprites it packs.
    while (!loaded->built.empty()) {
        // Taken out of the list before the calls, because OnLoadedFromBundle may load more assets,
        // which would add to the vector during the loop.
        auto built = std::move(loaded->built);
        loaded->built.clear();
        // Backwards, as inner assets were added first: if A refers to B, the list is B, A and the
        // calls go A, B.
        for (auto it = built.rbegin(); it != built.rend(); ++it)
            if (!(*it)->IsDestroyed()) (*it)->OnLoadedFromBundle();
    }
    return asset;
}

// Makes the asset by the entry's kind and stores it in the slot. Any failure gives null and leaves
// the slot empty, so a later request tries again.
std::shared_ptr<Asset> AssetBundle::BuildSlot(std::size_t i, std::string bytes) {
    Slot& slot = data_->slots[i];
    const BundleAssetInfo& info = *slot.info;
    std::shared_ptr<Asset> asset;
    slot.building = true;
    std::string label;
    if (info.kind != BundleAssetKind::Text)
        label = data_->archive->label() + ": entry \"" + std::string(info.entry) + "\"";
    if (info.kind == BundleAssetKind::Text) {
        asset = std::make_shared<TextAsset>(std::move(bytes));
    } else if (info.kind == BundleAssetKind::Font) {
        if (const auto& read = FontReaderSlot())
            asset = read(std::move(bytes), label);
        else
            Log::Error("No font reader is set for the font in " + label);
    } else if (auto doc = ContentFile::ParseJson(bytes, label)) {
        if (info.kind == BundleAssetKind::Template) {
            // end() stands for both "not an object" and "no such key", so one test below covers
            // the two.
            auto object = doc->is_object() ? doc->find("template") : doc->end();
            if (object != doc->end() && object->is_object())
                asset = std::make_shared<Template>(std::move(*object));
            else
                Log::Error("The template in " + label + " is not an object");
        } else if (info.kind == BundleAssetKind::Manifest) {
            std::string error;
            // Parse starts from the raw bytes again, so they must not be moved away before this;
            // the JSON read above only makes sure that they parse.
            asset = AssetBundleManifest::Parse(bytes, error);
            if (!asset) Log::Error("The manifest " + label + " " + error);
        } else if (info.kind == BundleAssetKind::Data) {
            // The type written in the entry must agree with the one in the table, since the slot's
            // type, by which Pick chose it, came from the table.
            if (doc->is_object() && doc->value("asset", std::string()) == info.type) {
                // Reading the fields may load further assets through Resolve and so come back into
                // Build before this returns.
                References refs(*this);
                asset = DataAsset::Read(*doc, label, refs);
            } else {
                Log::Error("The data asset in " + label + " is not of its listed type " + std::string(info.type));
            }
        }
    }
    // Cleared before the null check, or a failed build would look like a circular reference from
    // then on.
    slot.building = false;
    if (!asset) return nullptr;
    // Only a main asset gets a path; a sub-asset has just its name, as it cannot be looked up on
    // its own.
    if (info.parent.empty()) {
        asset->SetName(std::string(FileStem(info.name)));
        asset->SetPath(std::string(info.name));
    } else {
        asset->SetName(std::string(info.name));
    }
    slot.loaded = asset;
    return asset;
}

// Looks in this bundle alone. A sub-asset is sought under the named main asset and compared with
// ==, not with NameEqual.
std::shared_ptr<Asset> AssetBundle::ResolveHere(std::string_view name, const std::string* sub) {
    const auto i = Find(name);
    if (!i || isStreamedSceneAssetBundle()) return nullptr;
    if (!sub) return Get(*i);
    for (std::size_t s : data_->slots[*i].subs)
        if (data_->slots[s].info->name == *sub) return Get(s);
    return nullptr;
}

std::shared_ptr<Asset> AssetBundle::Resolve(std::string_view name, const std::string* sub) {
    if (auto a = ResolveHere(name, sub)) return a;
    // The other bundles are asked in load order, so where two hold the same name the one loaded
    // earlier answers.
    for (const auto& b : GetAllLoadedAssetBundles())
        if (b.get() != this)
            if (auto a = b->ResolveHere(name, sub)) return a;
    // Packaged resources are looked up by name alone, so a reference to a sub-asset ends at the
    // bundles.
    return sub ? nullptr : Resources::Load(name);
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, const TypeInfo* type) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadAsset");
    const auto picked = Pick(Find(name), type, false);
    return picked.empty() ? nullptr : Get(picked.front());
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAssetWithSubAssets(std::string_view name, const TypeInfo* type) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadAssetWithSubAssets");
    std::vector<std::shared_ptr<Asset>> out;
    // Entries that fail to load are left out, so the result can be shorter than what Pick chose.
    for (std::size_t i : Pick(Find(name), type, true))
        if (auto a = Get(i)) out.push_back(std::move(a));
    return out;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(const TypeInfo* type) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadAllAssets");
    std::vector<std::shared_ptr<Asset>> out;
    if (unloaded_ || isStreamedSceneAssetBundle()) return out;
    for (std::size_t i = 0; i < data_->slots.size(); ++i)
        if (Matches(*data_->slots[i].info, data_->slots[i].type, type))
            if (auto a = Get(i)) out.push_back(std::move(a));
    return out;
}

// Reads the entries in the background and builds them in the completion, in the order of slots. An
// empty list still gives a request that finishes, with no assets.
std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAsync(std::vector<std::size_t> slots) {
    auto request = std::make_shared<AssetBundleRequest>();
    std::weak_ptr<AssetBundleRequest> weak = request;
    // Entries already built are not read again.
    struct Read {
        // The four vectors run in parallel: index k is the same entry in each. A null in infos
        // marks one that was already built and needs no read.
        std::vector<std::size_t> slots;
        std::vector<const BundleAssetInfo*> infos;
        std::vector<std::optional<std::string>> bytes;
        std::vector<std::string> errors;
    };
    auto read = std::make_shared<Read>();
    read->slots = std::move(slots);
    for (std::size_t i : read->slots) {
        const Slot& s = data_->slots[i];
        read->infos.push_back(s.loaded && !s.loaded->IsDestroyed() ? nullptr : s.info);
    }
    // Sized before the load starts, so the background loop only writes to elements that exist.
    read->bytes.resize(read->slots.size());
    read->errors.resize(read->slots.size());
    // After Unload the archive is null, but then the callers pass no slots and the read loop never
    // uses it.
    auto archive = data_ ? data_->archive : nullptr;
    request->load_ = BackgroundLoad::Start(
        [read, archive] {
            for (std::size_t k = 0; k < read->infos.size(); ++k)
                if (read->infos[k]) read->bytes[k] = archive->Read(*read->infos[k], read->errors[k]);
        },
        [read, weak, self = shared_from_this()] {
            std::vector<std::shared_ptr<Asset>> assets;
            // The bundle may be unloaded during the read. self keeps the object alive but not its
            // data_, so the request then finishes empty.
            if (!self->unloaded_) {
                for (std::size_t k = 0; k < read->slots.size(); ++k) {
                    std::shared_ptr<Asset> a;
                    // Built when the load was asked for; Get builds it again if it was destroyed
                    // in the meantime.
                    if (!read->infos[k])
                        a = self->Get(read->slots[k]);
                    else if (read->bytes[k])
                        a = self->Build(read->slots[k], std::move(*read->bytes[k]));
                    else
                        Log::Error(read->errors[k]);
                    if (a) assets.push_back(std::move(a));
                }
            }
            if (auto r = weak.lock()) r->Finish(std::move(assets));
        });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, const TypeInfo* type) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadAssetAsync");
    return LoadAsync(Pick(Find(name), type, false));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view name,
                                                                             const TypeInfo* type) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadAssetWithSubAssetsAsync");
    return LoadAsync(Pick(Find(name), type, true));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(const TypeInfo* type) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::LoadAllAssetsAsync");
    std::vector<std::size_t> slots;
    // Has to be checked before data_ is used, which is null after Unload; the request then
    // finishes with nothing.
    if (!unloaded_ && !isStreamedSceneAssetBundle())
        for (std::size_t i = 0; i < data_->slots.size(); ++i)
            if (Matches(*data_->slots[i].info, data_->slots[i].type, type)) slots.push_back(i);
    return LoadAsync(std::move(slots));
}

// Takes the bundle out of use. With the flag, the assets built from it are destroyed too; without
// it they live on for as long as others hold them, though the bundle no longer knows them.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    HOST_MAIN_THREAD_ONLY("AssetBundle::Unload");
    if (unloaded_) return;
    // Set before anything is destroyed, so a lookup or a second Unload made from there finds the
    // bundle already closed.
    unloaded_ = true;
    // The engine's list may hold the last reference; without this one the erase below could
    // destroy the bundle in the middle of its own method.
    const auto self = shared_from_this();
    if (Loaded* loaded = g_loaded.Peek()) std::erase(loaded->bundles, self);
    World* world = World::Current();
    for (Slot& slot : data_->slots) {
        if (unloadAllLoadedObjects && slot.loaded && world) world->DestroyImmediate(slot.loaded.get());
        slot.loaded.reset();
    }
    // Loads still reading hold the archive themselves; it closes when the last one is done.
    data_.reset();
    // Comes last: the bundle is an object itself, and destroying it makes references to it read as
    // none.
    if (world) world->DestroyImmediate(this);
}

}  // namespace Host
