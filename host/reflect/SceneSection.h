// Host::SceneSection: settings a scene file keeps beside its objects, under one key of the file
// ("renderSettings"), for the whole scene. The folder that owns the settings registers its section
// here, so that the scene reader, on a floor below that folder, checks and applies them without
// knowing them. Registered before main; used on the main thread.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/reflect/SerialContext.h"

namespace Host {

struct SceneSection {
    // The scene file's key it reads ("renderSettings"); its value is an object.
    std::string key;
    // Sets what `node` (the value under `key`) names and leaves the rest; values of the wrong
    // type are warned about, naming `ctx`'s source, and skipped. Assets resolve through `ctx`.
    std::function<void(const nlohmann::json& node, SerialContext& ctx)> apply;

    // Registers `section` (one per key: a second is ignored and the first returned).
    static const SceneSection& Add(SceneSection section);
    // The section stored under `key`, or null.
    static const SceneSection* Find(std::string_view key);
};

}  // namespace Host
