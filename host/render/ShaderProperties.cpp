/*
 * Stores named values in three separate lists, one for each kind, and finds them by scanning for
 * the name. The same name may stand in more than one list, and Has() accepts a match in any of
 * them. The name-to-id table is apart from this: it is shared by the process, and storing a value
 * hands out no id. The registrations tie the field names used in files to the members.
 */
#include "host/render/ShaderProperties.h"

#include <algorithm>
#include <unordered_map>

#include "host/reflect/TypeRegistration.h"
#include "host/render/Texture.h"

namespace Host {

namespace {
// The two halves mirror each other: names[ids[n]] is n. Entries are only ever added, so an id
// stays valid as an index.
struct IdTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Built on first use, so static initialisers in other source files can already ask for ids.
IdTable& Ids() {
    static IdTable t;
    return t;
}

// Gives the first match, or end(). If a loaded list repeats a name, the later entries are never
// found.
template <typename List>
auto FindIn(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}

// Replaces the value in place or appends an entry, so setting a value adds no duplicate name.
// Appending may move the whole list in memory.
template <typename List, typename V>
void SetIn(List& list, std::string_view name, V value) {
    auto it = FindIn(list, name);
    if (it != list.end())
        it->value = std::move(value);
    else
        list.push_back({std::string(name), std::move(value)});
}

const TypeRegistration kColorProperty = RegisterType<ColorProperty>("Host.ColorProperty")
                                            .Module("Host")
                                            .Field("name", &ColorProperty::name)
                                            .Field("value", &ColorProperty::value);
const TypeRegistration kFloatProperty = RegisterType<FloatProperty>("Host.FloatProperty")
                                            .Module("Host")
                                            .Field("name", &FloatProperty::name)
                                            .Field("value", &FloatProperty::value);
const TypeRegistration kTextureProperty = RegisterType<TextureProperty>("Host.TextureProperty")
                                              .Module("Host")
                                              .Field("name", &TextureProperty::name)
                                              .Field("value", &TextureProperty::value);
const TypeRegistration kShaderProperties = RegisterType<ShaderProperties>("Host.ShaderProperties")
                                               .Module("Host")
                                               .Field("colors", &ShaderProperties::colors)
                                               .Field("floats", &ShaderProperties::floats)
                                               .Field("textures", &ShaderProperties::textures);
}  // namespace

int ShaderProperties::PropertyToID(std::string_view name) {
    IdTable& t = Ids();
    // The current size of names is the next free id: the first name gets 0, the second 1. For a
    // known name try_emplace leaves the stored id alone.
    auto [it, added] = t.ids.try_emplace(std::string(name), static_cast<int>(t.names.size()));
    if (added) t.names.emplace_back(name);
    return it->second;
}

// The reference points into the table, and a later PropertyToID with a new name may move it; copy
// the string to keep it.
const std::string& ShaderProperties::IdToName(int id) {
    static const std::string none;
    const IdTable& t = Ids();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(id)] : none;
}

bool ShaderProperties::Has(std::string_view name) const {
    return FindIn(colors, name) != colors.end() || FindIn(floats, name) != floats.end() ||
           FindIn(textures, name) != textures.end();
}

std::optional<Color> ShaderProperties::FindColor(std::string_view name) const {
    auto it = FindIn(colors, name);
    if (it == colors.end()) return std::nullopt;
    return it->value;
}

// Reads the colour entry's r, g, b, a as x, y, z, w, so a value stored by SetColor is found here
// too.
std::optional<Vector4> ShaderProperties::FindVector(std::string_view name) const {
    const std::optional<Color> c = FindColor(name);
    if (!c) return std::nullopt;
    return Vector4(c->r, c->g, c->b, c->a);
}

std::optional<float> ShaderProperties::FindFloat(std::string_view name) const {
    auto it = FindIn(floats, name);
    if (it == floats.end()) return std::nullopt;
    return it->value;
}

// The pointer leads into the list and holds only until the list changes.
const std::shared_ptr<Texture>* ShaderProperties::FindTexture(std::string_view name) const {
    auto it = FindIn(textures, name);
    return it == textures.end() ? nullptr : &it->value;
}

void ShaderProperties::SetColor(std::string_view name, Color value) {
    SetIn(colors, name, value);
}
void ShaderProperties::SetFloat(std::string_view name, float value) {
    SetIn(floats, name, value);
}
void ShaderProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetIn(textures, name, std::move(value));
}

}  // namespace Host
