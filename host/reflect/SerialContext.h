// Host::SerialContext and Host::ReferenceResolver: what reading or writing stored values needs
// beyond the values themselves: where they come from (for warnings) and how references to scene
// objects and assets are named. Main thread.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Host {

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
};

struct SerialContext {
    // Null: every reference reads as none and writes as null.
    ReferenceResolver* resolver = nullptr;
    // The file (or "copy of <name>") named in warnings.
    std::string source;
};

}  // namespace Host
