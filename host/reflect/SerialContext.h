// Host::SerialContext and Host::ReferenceResolver: what reading or writing stored values needs
// beyond the values themselves: where they come from (for warnings) and how references to scene
// objects and assets are named. Main thread.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace Host {

class GameObject;
class Object;

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The scene object or component a reference node names ({"ref": ...}), or null.
    virtual Object* ResolveObject(const nlohmann::json& node) = 0;
    // The asset a reference node names ({"asset": "<path>"}), or null.
    virtual std::shared_ptr<Object> ResolveAsset(const nlohmann::json& node) = 0;
    // The node that names `obj`; null JSON when it cannot be named here.
    virtual nlohmann::json WriteReference(const Object& obj) = 0;
    // The scene object a stored listener calls or passes: a path of object names from a root of
    // the objects being read ("Canvas/Panel/Ok"), or a reference node; null when it names none.
    // Here only reference nodes are known.
    virtual GameObject* ResolveTarget(const nlohmann::json& node);
    // How a stored listener names `go`: its path among the written objects where that names it
    // alone, else as WriteReference does.
    virtual nlohmann::json WriteTarget(const GameObject& go);
};

struct SerialContext {
    explicit SerialContext(ReferenceResolver* refs = nullptr, std::string from = {}) : resolver(refs), source(std::move(from)) {}

    // Null: every reference reads as none and writes as null.
    ReferenceResolver* resolver = nullptr;
    // The file (or "copy of <name>") named in warnings.
    std::string source;
    // The type and field being read ("Host.Button", "onClick"), for values that report their own
    // faults; they point into the registry and the file being read.
    std::string_view readingType, readingField;
};

}  // namespace Host
