#include "host/scene/Instantiate.h"

#include "host/assets/Template.h"
#include "host/object/World.h"
#include "host/scene/SceneReader.h"
#include "host/scene/SceneWriter.h"

namespace Host {

namespace {
// Builds one object node and places its root. `world` holds the original's world placement when
// the original is a live object; a template's own placement counts as local.
GameObject* Build(SceneReader& reader, const nlohmann::json& node, const std::string& name,
                  std::optional<std::pair<Vector3, Quaternion>> world, const InstantiateOptions& o) {
    World* w = World::Current();
    if (!w) return nullptr;
    const nlohmann::json list = nlohmann::json::array({node});
    if (!reader.Check(list)) return nullptr;
    GameObject* copy = nullptr;
    {
        World::Batch batch(*w);
        auto roots = reader.Build(list, nullptr, o.parent);
        copy = roots.front();
        copy->SetName(name + "(Clone)");
        Transform* t = copy->transform();
        if (!world && o.parent && o.worldPositionStays) {
            const Transform* placed = t;
            world = std::make_pair(placed->localPosition(), placed->localRotation());
        }
        if (world && (!o.parent || o.worldPositionStays)) t->SetPositionAndRotation(world->first, world->second);
        if (o.position) t->SetPosition(*o.position);
        if (o.rotation) t->SetRotation(*o.rotation);
    }
    return IsAlive(copy) ? copy : nullptr;
}
}  // namespace

GameObject* Instantiate(GameObject* original, const InstantiateOptions& options) {
    if (!IsAlive(original)) return nullptr;
    const std::string what = "the copy of \"" + original->name() + "\"";
    SceneWriter writer(what, SceneWriter::Mode::Copy);
    nlohmann::json nodes = writer.Write({original});
    SceneReader reader(what);
    reader.SetInstances(writer.Instances());
    const Transform* t = original->transform();
    return Build(reader, nodes.front(), original->name(), std::make_pair(t->position(), t->rotation()), options);
}

GameObject* Instantiate(const Template& original, const InstantiateOptions& options) {
    if (original.IsDestroyed()) return nullptr;
    SceneReader reader("template \"" + original.path() + "\"");
    const nlohmann::json& node = original.Description();
    // A name that is not a text is left for the check to report.
    const auto given = node.find("name");  // none for a description that is not an object
    const std::string name = given != node.end() && given->is_string() ? given->get<std::string>() : original.name();
    nlohmann::json named = node;
    if (named.is_object() && !named.contains("name")) named["name"] = name;
    return Build(reader, named, name, std::nullopt, options);
}

}  // namespace Host
