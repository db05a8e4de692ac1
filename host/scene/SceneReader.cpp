/*
 * Turns scene text into live objects in two stages: the parsed json is checked for shape as a
 * whole, then Build creates and fills the objects. Build makes two passes, the first creating
 * objects and components while recording ids, paths and component slots, the second reading stored
 * fields through a Resolver that looks references up in those records. Check has to come before
 * Build, which takes the shapes for granted and would throw on, say, a numeric name. A fault of
 * shape rejects the document; an unknown component type or a wrong flag value found later costs a
 * log line and leaves a gap or a default.
 */
#include "host/scene/SceneReader.h"

#include "host/assets/Asset.h"
#include "host/assets/AssetReferences.h"
#include "host/assets/ContentFile.h"
#include "host/base/Log.h"
#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/reflect/SceneSection.h"
#include "host/reflect/TransformExtension.h"
#include "host/reflect/TypeRegistry.h"
#include "host/reflect/ValueCodec.h"

namespace Host {

using nlohmann::json;

namespace {

// The first shape fault under `node` (at `where`), or "".
std::string CheckObject(const json& node, const std::string& where, std::unordered_map<std::string, int>& ids) {
    if (!node.is_object()) return where + " is not an object";
    if (auto it = node.find("id"); it != node.end()) {
        if (!it->is_string()) return where + ".id is not a text";
        // The count before the increment is 0 for a new id and 1 at its second use, so the second
        // object with an id is the fault. The map is handed down the recursion and shared by the
        // roots, which makes ids unique across the whole document and not just among siblings.
        if (ids[it->get<std::string>()]++) return where + ".id " + it->dump() + " is used twice";
    }
    if (auto it = node.find("name"); it != node.end() && !it->is_string()) return where + ".name is not a text";
    if (auto it = node.find("transform"); it != node.end() && !it->is_object())
        return where + ".transform is not an object";
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) return where + ".components is not a list";
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& c = (*it)[i];
            const std::string at = where + ".components[" + std::to_string(i) + "]";
            if (!c.is_object()) return at + " is not an object";
            if (!c.contains("type") || !c["type"].is_string()) return at + ".type is not a text";
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) return where + ".children is not a list";
        for (std::size_t i = 0; i < it->size(); ++i) {
            std::string fault = CheckObject((*it)[i], where + ".children[" + std::to_string(i) + "]", ids);
            if (!fault.empty()) return fault;
        }
    }
    return {};
}

// What one built object needs for the field pass.
struct Built {
    GameObject* go;
    // Points into the json given to Build, which must stay alive and unchanged until the field
    // pass is over.
    const json* node;
    std::vector<Component*> components;  // per listed component, null for those left out
};

// Resolves references by the ids of the objects built from the same description, or by their paths
// in it (stored listeners), external objects by instance id (copies), and assets through the
// packaged resources.
class Resolver : public AssetReferences {
public:
    Resolver(const std::unordered_map<std::string, Built*>& ids, const std::unordered_map<std::string, GameObject*>& paths,
             const std::unordered_map<int, Ref<Object>>& instances)
        : ids_(ids), paths_(paths), instances_(instances) {}

    GameObject* ResolveTarget(const json& node) override {
        if (!node.is_string()) return AssetReferences::ResolveTarget(node);
        auto it = paths_.find(node.get<std::string>());
        return it != paths_.end() ? it->second : nullptr;
    }

    Object* ResolveObject(const json& node) override {
        // The json type of "ref" picks its meaning: an integer is an instance id from outside the
        // description, a text is an id inside it. So 12 and "12" name different things, and
        // SceneWriter relies on that.
        const json& ref = node["ref"];
        if (ref.is_number_integer()) return Instance(ref.get<int>());
        if (!ref.is_string()) return nullptr;
        auto it = ids_.find(ref.get<std::string>());
        if (it == ids_.end()) return nullptr;
        auto c = node.find("component");
        if (c == node.end()) return it->second->go;
        // The index counts the entries listed in the description: with two components, 0 and 1 are
        // valid and 2 gives null. The slot of a component that was left out gives null too, not
        // the next component along.
        if (!c->is_number_integer() || c->get<std::int64_t>() < 0 ||
            c->get<std::uint64_t>() >= it->second->components.size())
            return nullptr;
        return it->second->components[c->get<std::size_t>()];
    }
    std::shared_ptr<Object> ResolveAsset(const json& node) override {
        const json& a = node["asset"];
        if (a.is_number_integer()) {
            auto* asset = dynamic_cast<Asset*>(Instance(a.get<int>()));
            // The instance is found as a raw pointer; locking its own weak pointer yields a
            // shared_ptr that joins the existing ownership. Making a new shared_ptr from the raw
            // pointer would start a second, separate owner and end in a double delete.
            return asset ? std::shared_ptr<Object>(asset->weak_from_this().lock()) : nullptr;
        }
        return AssetReferences::ResolveAsset(node);
    }

private:
    Object* Instance(int id) const {
        auto it = instances_.find(id);
        return it != instances_.end() ? it->second.Get() : nullptr;
    }
    // The maps are referenced, not copied, so they must outlive the resolver. In Build two of them
    // are locals declared before it and the third belongs to the reader.
    const std::unordered_map<std::string, Built*>& ids_;
    const std::unordered_map<std::string, GameObject*>& paths_;
    const std::unordered_map<int, Ref<Object>>& instances_;
};

// A missing key gives the fallback silently, a value of the wrong type gives it with a warning.
// `out` is set again after a failed read, as the read may have touched it before failing.
template <typename V>
void ReadFlag(const json& node, const char* key, const std::string& where, V fallback, V& out) {
    out = fallback;
    auto it = node.find(key);
    if (it == node.end()) return;
    SerialContext none;
    std::string why;
    if (!Detail::ReadValue<V>(*it, out, none, why)) {
        out = fallback;
        Log::Warning(std::string("'") + key + "' of " + where + " has a value of the wrong type (" + why + ")");
    }
}

// A missing layer means 0 without a warning. An unknown name, or a number outside 0 to kCount - 1,
// is logged and also gives 0, so the object still loads: -1 becomes 0 with a warning.
int ReadLayer(const json& node, const std::string& where) {
    auto it = node.find("layer");
    if (it == node.end()) return 0;
    if (it->is_string()) {
        const int layer = Layers::NameToLayer(it->get<std::string>());
        if (layer >= 0) return layer;
    } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < Layers::kCount) {
        return it->get<int>();
    }
    Log::Warning("Unknown layer " + it->dump() + " of " + where);
    return 0;
}

}  // namespace

std::optional<SceneDocument> SceneReader::ReadSceneFile(const std::string& file) {
    const std::string path = ContentFile::PackagedPath(file);
    const auto text = ContentFile::Read(path);
    if (!text) {
        Log::Error("Cannot read the scene file " + path);
        return std::nullopt;
    }
    return ParseScene(*text, path);
}

std::optional<SceneDocument> SceneReader::ParseScene(const std::string& text, const std::string& source) {
    auto doc = ContentFile::ParseJson(text, source);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        Log::Error("Invalid scene file " + source + ": the document is not an object");
        return std::nullopt;
    }
    SceneDocument out;
    // A document without "objects" keeps the empty list SceneDocument starts with and passes the
    // check, giving a scene with no objects. A registered section of the wrong shape rejects the
    // whole document, objects included.
    for (auto& item : doc->items()) {
        if (item.key() == "objects") {
            out.objects = std::move(item.value());
        } else if (SceneSection::Find(item.key())) {
            if (!item.value().is_object()) {
                Log::Error("Invalid scene file " + source + ": " + item.key() + " is not an object");
                return std::nullopt;
            }
            out.sections[item.key()] = std::move(item.value());
        }
    }
    if (!SceneReader(source).Check(out.objects)) return std::nullopt;
    return out;
}

void SceneReader::ApplySections(const json& sections) const {
    AssetReferences assets;
    SerialContext ctx{&assets, source_};
    for (const auto& item : sections.items())
        if (const SceneSection* section = SceneSection::Find(item.key())) {
            // Caught per section, so one that throws is logged and those after it are still
            // applied.
            try {
                section->apply(item.value(), ctx);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
}

bool SceneReader::Check(const json& objects) const {
    std::string fault;
    std::unordered_map<std::string, int> ids;
    if (!objects.is_array()) {
        fault = "objects is not a list";
    } else {
        for (std::size_t i = 0; i < objects.size() && fault.empty(); ++i)
            fault = CheckObject(objects[i], "objects[" + std::to_string(i) + "]", ids);
    }
    if (fault.empty()) return true;
    Log::Error("Invalid scene file " + source_ + ": " + fault);
    return false;
}

std::vector<GameObject*> SceneReader::Build(const json& objects, Scene* scene, Transform* parent) {
    World* world = World::Current();
    // Without a current world nothing is built, and the caller gets the same empty list as for an
    // empty description.
    if (!world) return {};
    // Held by unique_ptr because `ids` keeps raw pointers to the entries: the vector may relocate
    // its elements as it grows, but the Built objects stay where they are.
    std::vector<std::unique_ptr<Built>> built;
    std::unordered_map<std::string, Built*> ids;
    // Each object's names from its root ("Canvas/Panel/Ok"), the first in file order where two agree.
    std::unordered_map<std::string, GameObject*> paths;
    std::vector<GameObject*> roots;

    // Objects and components first, so that references may point anywhere in the description.
    auto create = [&](auto& self, const json& node, Transform* under, const std::string& above) -> GameObject* {
        const std::string name = node.value("name", std::string("GameObject"));
        const std::string where = "\"" + name + "\" in " + source_;
        // A child goes into its parent's scene; `scene` counts only for roots built without a
        // parent.
        GameObject* go = world->CreateGameObject(name, under ? under->gameObject()->scene() : scene);
        const std::string path = above.empty() ? name : above + "/" + name;
        paths.emplace(path, go);
        if (under) go->transform()->SetParent(under, false);
        auto b = std::make_unique<Built>(Built{go, &node, {}});
        if (auto id = node.find("id"); id != node.end()) ids[id->get<std::string>()] = b.get();

        std::string tag;
        ReadFlag<std::string>(node, "tag", where, "Untagged", tag);
        go->SetTag(tag);
        go->SetLayer(ReadLayer(node, where));
        bool flag = false;
        ReadFlag(node, "static", where, false, flag);
        go->SetStatic(flag);
        ReadFlag(node, "active", where, true, flag);
        go->SetActive(flag);
        if (auto t = node.find("transform"); t != node.end()) {
            Transform* tr = go->transform();
            Vector3 position = tr->localPosition(), scale = tr->localScale(), euler;
            Quaternion rotation = tr->localRotation();
            ReadTransformField(*t, "position", position, where);
            ReadTransformField(*t, "rotation", rotation, where);
            // With both keys present "euler" wins, as it is applied after "rotation". The test for
            // the key is needed: without it the rotation just read would be replaced by one made
            // from an `euler` that nothing was read into.
            if (t->contains("euler")) {
                ReadTransformField(*t, "euler", euler, where);
                rotation = Quaternion::Euler(euler);
            }
            ReadTransformField(*t, "scale", scale, where);
            tr->SetLocalPosition(position);
            tr->SetLocalRotation(rotation);
            tr->SetLocalScale(scale);
            // Fields of other transform types (the UI's "rect"), by the extension registered for the key.
            for (const auto& item : t->items())
                if (const TransformExtension* e = TypeRegistry::FindTransformExtension(item.key()))
                    e->read(*go, item.value(), where);
        }

        static const json kNone = json::array();
        auto listed = node.find("components");
        for (const json& c : listed != node.end() ? *listed : kNone) {
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            Component* comp = nullptr;
            try {
                if (type) comp = TypeRegistry::AddComponent(*go, *type);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
            if (!comp)
                Log::Warning("Unknown component type '" + typeName + "' on " + where + "; the object loads without it");
            if (auto* beh = dynamic_cast<Behaviour*>(comp)) {
                bool enabled = true;
                ReadFlag(c, "enabled", where, true, enabled);
                beh->SetEnabled(enabled);
            }
            // Pushed even when null, so that slot i stays entry i of the json list. With three
            // listed and the middle one unknown, the slots are first, null, third; dropping the
            // null would give the third component the middle entry's fields and shift references
            // by index.
            b->components.push_back(comp);
        }
        // Stored before the children are visited, so the field pass runs in file order, parents
        // first. The move hands over the pointer alone, so the entry in `ids` stays valid.
        built.push_back(std::move(b));
        if (auto kids = node.find("children"); kids != node.end())
            for (const json& child : *kids) self(self, child, go->transform(), path);
        return go;
    };
    for (const json& node : objects) roots.push_back(create(create, node, parent, std::string()));

    // Then every stored field, with references resolved, and the after-load steps.
    Resolver resolver(ids, paths, instances_);
    SerialContext ctx{&resolver, source_};
    for (auto& b : built) {
        // Null when no components are listed; there are then no slots either, so the loop does not
        // run and `list` is not dereferenced.
        const json* list = b->node->contains("components") ? &(*b->node)["components"] : nullptr;
        for (std::size_t i = 0; i < b->components.size(); ++i) {
            Component* comp = b->components[i];
            // Null slots have to stop here: typeid on a null pointer's target throws, and it
            // stands outside the try, so the exception would leave Build with the remaining fields
            // unread.
            if (!IsAlive(comp)) continue;
            const TypeInfo* type = TypeRegistry::Of(typeid(*comp));
            if (!type) continue;
            const json& c = (*list)[i];
            auto fields = c.find("fields");
            try {
                // The cast to void* yields the address of the most derived object, which can
                // differ from the Component pointer under multiple inheritance. An entry without
                // "fields" still makes the call, with a null json.
                ReadStoredFields(*type, dynamic_cast<void*>(comp), fields != c.end() ? *fields : json(), ctx);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
    return roots;
}

}  // namespace Host
