#include "host/render/Material.h"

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
    properties_.SetColor("_Color", Color::white());
}

Material::Material(const Material& source)
    : DataAsset(), shaderName_(source.shaderName_), renderQueue_(source.renderQueue_), properties_(source.properties_) {
    SetName(source.name());
}

Material::~Material() = default;

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const std::shared_ptr<Texture>* t = properties_.FindTexture(name);
    return t ? *t : nullptr;
}

}  // namespace Host
