// Host::SceneWriter: the file form of live objects and everything under them (the form
// SceneReader builds from). References inside the written objects are written by id; references
// to assets by path; in copy mode every reference outside them is kept by instance id for the
// reader of the copy. Runs the before-save steps. Main thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/object/Object.h"

namespace Host {

class GameObject;
class Scene;

class SceneWriter {
public:
    enum class Mode {
        File,  // for a scene or template file: outside objects cannot be named and are written as null
        Copy,  // for Instantiate: outside objects and assets are named by instance id
    };
    // `target` names what is written in warning lines.
    SceneWriter(std::string target, Mode mode) : target_(std::move(target)), mode_(mode) {}

    // A list of object nodes, one per root.
    nlohmann::json Write(const std::vector<GameObject*>& roots);
    // The scene file form ({"objects": [...]}) of a scene's objects.
    static nlohmann::json WriteScene(const Scene& scene);

    // Copy mode: the outside objects the written nodes name, by instance id.
    const std::unordered_map<int, Ref<Object>>& Instances() const { return instances_; }

private:
    std::string target_;
    Mode mode_;
    std::unordered_map<int, Ref<Object>> instances_;
};
HOST_ENUM_NAMES(SceneWriter::Mode, File, Copy);

}  // namespace Host
