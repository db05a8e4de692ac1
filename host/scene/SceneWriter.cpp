/*
 * Turns live object trees into the json that SceneReader builds from, in two passes over the same
 * roots. NameAll first gives the objects their ids, paths and component indexes; WriteObject then
 * writes the nodes, and references in their fields go through Namer, which looks them up in those
 * names. The naming must be finished before any node is written, since a field may refer to an
 * object further on. References leaving the written set depend on the mode: a copy records the
 * instance, a file keeps an asset's path or writes null.
 */
#include "host/scene/SceneWriter.h"

#include "host/assets/Asset.h"
#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/object/Scene.h"
#include "host/reflect/TransformExtension.h"
#include "host/reflect/TypeRegistry.h"
#include "host/reflect/ValueCodec.h"

namespace Host {

using nlohmann::json;

namespace {

struct Names {
    std::unordered_map<const GameObject*, std::string> objects;
    // The id of the owning object, and the component's index in what Listed returns for it.
    std::unordered_map<const Component*, std::pair<std::string, int>> components;
    // Each object's names from its written root, and how many objects share each path.
    std::unordered_map<const GameObject*, std::string> paths;
    std::unordered_map<std::string, int> pathUses;
};

// The components a node lists: those of registered types, the transform aside.
std::vector<Component*> Listed(const GameObject& go) {
    // NameAll numbers components by this list and WriteObject writes them from it, so both must
    // see the same order and filter. With a transform, A, an unregistered B and C, the list is A,
    // C; a reference to C says 1, which is its place in the json.
    std::vector<Component*> out;
    for (auto& c : go.components())
        if (c.get() != go.transform() && !c->IsDestroyed() && TypeRegistry::Of(typeid(*c))) out.push_back(c.get());
    return out;
}

class Namer : public ReferenceResolver {
public:
    Namer(const Names& names, SceneWriter::Mode mode, std::unordered_map<int, Ref<Object>>& instances,
          const std::string& target)
        : names_(names), mode_(mode), instances_(instances), target_(target) {}

    Object* ResolveObject(const json&) override { return nullptr; }
    std::shared_ptr<Object> ResolveAsset(const json&) override { return nullptr; }

    // By path where the path names the object alone (the reader takes the first of a shared path).
    json WriteTarget(const GameObject& go) override {
        // Two children "Ok" under one "Panel" share a path with a count of 2, so both are written
        // by id instead. NameAll fills `paths` and `pathUses` together, so at() finds its key.
        if (auto it = names_.paths.find(&go); it != names_.paths.end() && names_.pathUses.at(it->second) == 1)
            return it->second;
        return WriteReference(go);
    }

    json WriteReference(const Object& obj) override {
        if (auto* go = dynamic_cast<const GameObject*>(&obj)) {
            if (auto it = names_.objects.find(go); it != names_.objects.end()) return {{"ref", it->second}};
        } else if (auto* c = dynamic_cast<const Component*>(&obj)) {
            if (auto it = names_.components.find(c); it != names_.components.end())
                return {{"ref", it->second.first}, {"component", it->second.second}};
            if (auto it = names_.objects.find(c->gameObject()); it != names_.objects.end())
                return {{"ref", it->second}};  // the transform: found again through its object
        }
        const auto* asset = dynamic_cast<const Asset*>(&obj);
        // The integer id tells the reader to look in the instances handed to it, where ids of
        // written objects are texts. `instances_` collects the objects those integers stand for.
        if (mode_ == SceneWriter::Mode::Copy) {
            instances_[obj.GetInstanceID()] = Ref<Object>(const_cast<Object*>(&obj));
            return {{asset ? "asset" : "ref", obj.GetInstanceID()}};
        }
        if (asset && !asset->path().empty()) return {{"asset", asset->path()}};
        Log::Warning("A reference to \"" + obj.name() + "\" from " + target_ +
                     " points outside the written objects and is written as none");
        return nullptr;
    }

private:
    const Names& names_;
    SceneWriter::Mode mode_;
    std::unordered_map<int, Ref<Object>>& instances_;
    const std::string& target_;
};

json WriteObject(const GameObject& go, const Names& names, SerialContext& ctx) {
    const Transform* t = go.transform();
    // at() throws for an object NameAll has not visited, so the tree must not gain objects between
    // the two passes.
    json node = {{"id", names.objects.at(&go)}, {"name", go.name()},         {"tag", go.tag()},
                 {"layer", go.layer()},         {"active", go.activeSelf()}, {"static", go.isStatic()}};
    json& tr = node["transform"];
    Detail::WriteValue(t->localPosition(), tr["position"], ctx);
    Detail::WriteValue(t->localRotation(), tr["rotation"], ctx);
    Detail::WriteValue(t->localScale(), tr["scale"], ctx);
    if (const TransformExtension* e = TypeRegistry::TransformExtensionOf(typeid(*t))) e->write(*t, tr[e->key], ctx);
    json& components = node["components"] = json::array();
    for (Component* c : Listed(go)) {
        const TypeInfo* type = TypeRegistry::Of(typeid(*c));
        json entry = {{"type", type->FullName()}};
        if (auto* b = dynamic_cast<Behaviour*>(c)) entry["enabled"] = b->enabled();
        entry["fields"] = WriteStoredFields(*type, dynamic_cast<void*>(c), ctx);
        components.push_back(std::move(entry));
    }
    json& children = node["children"] = json::array();
    for (const Transform* child : t->children()) children.push_back(WriteObject(*child->gameObject(), names, ctx));
    return node;
}

void NameAll(const GameObject& go, Names& names, const std::string& above) {
    // Taken from the count before this object is added: the first gets "1", its first child "2",
    // and numbering runs on across the roots, so ids do not repeat within one Write.
    const std::string id = std::to_string(names.objects.size() + 1);
    names.objects[&go] = id;
    const std::string path = above.empty() ? go.name() : above + "/" + go.name();
    names.paths[&go] = path;
    ++names.pathUses[path];
    int index = 0;
    for (Component* c : Listed(go)) names.components[c] = {id, index++};
    for (auto& c : go.components())
        if (!c->IsDestroyed() && !TypeRegistry::Of(typeid(*c)))
            Log::Warning("The component " + c->TypeName() + " of \"" + go.name() +
                         "\" is not a registered type and is not written");
    for (const Transform* child : go.transform()->children()) NameAll(*child->gameObject(), names, path);
}

}  // namespace

json SceneWriter::Write(const std::vector<GameObject*>& roots) {
    Names names;
    // Roots that are no longer alive are left out of both passes, so the result can be shorter
    // than `roots`.
    for (const GameObject* g : roots)
        if (IsAlive(g)) NameAll(*g, names, std::string());
    Namer namer(names, mode_, instances_, target_);
    SerialContext ctx{&namer, target_};
    json out = json::array();
    for (const GameObject* g : roots)
        if (IsAlive(g)) out.push_back(WriteObject(*g, names, ctx));
    return out;
}

json SceneWriter::WriteScene(const Scene& scene) {
    SceneWriter writer("scene \"" + scene.name() + "\"", Mode::File);
    return {{"objects", writer.Write(scene.GetRootGameObjects())}};
}

}  // namespace Host
