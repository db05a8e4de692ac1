/*
 * Stores a shader name, its property values and a list of enabled keywords, and copies them into
 * independent materials. Property lookups go to the ShaderProperties member, while the keywords
 * are a plain list without duplicates.
 */
#include "host/render/Material.h"

#include <algorithm>

#include "host/reflect/TypeRegistration.h"
#include "host/render/Texture.h"

namespace Host {

const TypeRegistration Material::reflection_ = RegisterType<Material>("Host.Material")
                                                   .Base<DataAsset>()
                                                   .Module("Host")
                                                   .Field("shader", &Material::shaderName_)
                                                   .Field("renderQueue", &Material::renderQueue_)
                                                   .Field("properties", &Material::properties_);

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
    // Only this constructor sets "_Color": a default-constructed material has no such property
    // until it is loaded or set, and reads as black.
    properties_.SetColor("_Color", Color::white());
}

// The base is default-constructed and the members are listed by hand, so a new member must be
// added here or copies will lose it.
Material::Material(const Material& source)
    : DataAsset(),
      shaderName_(source.shaderName_),
      renderQueue_(source.renderQueue_),
      properties_(source.properties_),
      keywords_(source.keywords_) {
    SetName(source.name());
}

Material::~Material() = default;

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const std::shared_ptr<Texture>* t = properties_.FindTexture(name);
    return t ? *t : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Enabling is not counted: one DisableKeyword() undoes several enables.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase(keywords_, keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace Host
