// Host::ShaderProperties: named shader values (colours, floats, textures) as materials, property
// blocks and the global shader state hold them, and the process-wide mapping of property names to
// ids. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector4.h"

namespace Host {

class Texture;

struct ColorProperty {
    std::string name;
    Color value;
};
struct FloatProperty {
    std::string name;
    float value = 0.0f;
};
struct TextureProperty {
    std::string name;
    std::shared_ptr<Texture> value;
};

// A set of named values; names are compared exactly. Stored in material files as
// {"colors": [{"name": "_Color", "value": [r, g, b, a]}], "floats": [...], "textures": [...]}.
struct ShaderProperties {
    std::vector<ColorProperty> colors;
    std::vector<FloatProperty> floats;
    std::vector<TextureProperty> textures;

    // The same id for the same name for the whole process.
    static int PropertyToID(std::string_view name);
    // The name an id stands for ("" for an id never handed out).
    static const std::string& IdToName(int id);

    bool Has(std::string_view name) const;
    bool Empty() const { return colors.empty() && floats.empty() && textures.empty(); }
    void Clear() { *this = ShaderProperties{}; }

    std::optional<Color> FindColor(std::string_view name) const;
    std::optional<float> FindFloat(std::string_view name) const;
    // None when unset; an entry may also hold an empty texture.
    const std::shared_ptr<Texture>* FindTexture(std::string_view name) const;

    void SetColor(std::string_view name, Color value);
    // Vectors are four floats to a shader, as colours are: they share the colour entries.
    std::optional<Vector4> FindVector(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value) { SetColor(name, {value.x, value.y, value.z, value.w}); }
    void SetFloat(std::string_view name, float value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
};

}  // namespace Host
