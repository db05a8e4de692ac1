// Host::TransformExtension: the fields a transform type keeps beyond position, rotation and scale,
// stored in a scene file's "transform" node under one key (the UI's rectangle under "rect"). The
// folder that defines the type registers it with the TypeRegistry, so that the scene reader and
// writer handle it without knowing the type. Registered before main; used on the main thread.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "host/base/Log.h"
#include "host/reflect/SerialContext.h"
#include "host/reflect/TypeRegistry.h"
#include "host/reflect/ValueCodec.h"

namespace Host {

class GameObject;
class Transform;

struct TransformExtension {
    // The key of the "transform" node it reads and writes ("rect").
    std::string key;
    // Gives `go` a transform of this type in place of its plain one, then reads `node` (the value
    // under `key`) into it; faults are warned about, naming `where` (the object and its file).
    std::function<void(GameObject& go, const nlohmann::json& node, const std::string& where)> read;
    // Writes the fields of `transform` (of this type) into `node`, the value under `key`.
    std::function<void(const Transform& transform, nlohmann::json& node, SerialContext& ctx)> write;
};

// Reads the value under `key` of a "transform" node (or of an extension's node) into `out`; a
// value of the wrong type is warned about, naming `where`, and leaves `out` as it was.
template <typename V>
void ReadTransformField(const nlohmann::json& node, const char* key, V& out, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return;
    SerialContext none;
    std::string why;
    V value{};
    if (Detail::ReadValue<V>(*it, value, none, why))
        out = value;
    else
        Log::Warning(std::string("Transform ") + key + " of " + where + " has a value of the wrong type (" + why + ")");
}

}  // namespace Host
