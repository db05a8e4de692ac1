// Host::SceneReader: builds scene objects from their file form (scene files, templates, and the
// copies Instantiate makes): objects with name, tag, layer, active and static flags, transform,
// components by registered type name with their stored fields, and children; and a scene file's
// sections beside its objects (its render settings), through the readers other floors register.
// The shape of the whole description is checked before anything is built, so a broken file builds
// nothing. Main thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/object/Object.h"

namespace Host {

class GameObject;
class Scene;
class Transform;

// A scene file's content, checked: its object nodes, and the values of the registered sections it
// has (by key, each an object).
struct SceneDocument {
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json sections = nlohmann::json::object();
};

class SceneReader {
public:
    // `source` names the file (or what is being copied) in error and warning lines.
    explicit SceneReader(std::string source) : source_(std::move(source)) {}

    // Reads and parses a scene file ({"objects": [...], "renderSettings": {...}}, path relative to
    // the packaged folder or absolute) and checks it; its content, or none with an error line.
    // Keys no section is registered for are left alone.
    static std::optional<SceneDocument> ReadSceneFile(const std::string& file);
    // The same for a scene file's text read elsewhere; `source` names it in error lines.
    static std::optional<SceneDocument> ParseScene(const std::string& text, const std::string& source);

    // The shape of a list of object nodes; false and an error line naming the source when broken.
    bool Check(const nlohmann::json& objects) const;

    // Objects outside the description that {"instance": <id>} references name (copies use them).
    void SetInstances(std::unordered_map<int, Ref<Object>> instances) { instances_ = std::move(instances); }

    // Builds checked object nodes as roots of `scene` (under `parent` when set, in its scene),
    // then sets every stored field and runs the after-load steps. Call inside a World::Batch so
    // that Awake and OnEnable wait for the whole set. Returns the new roots, in order.
    std::vector<GameObject*> Build(const nlohmann::json& objects, Scene* scene, Transform* parent = nullptr);

    // Hands each of a checked document's sections to its registered reader; assets resolve through
    // the packaged resources.
    void ApplySections(const nlohmann::json& sections) const;

private:
    std::string source_;
    std::unordered_map<int, Ref<Object>> instances_;
};

}  // namespace Host
