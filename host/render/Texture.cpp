#include "host/render/Texture.h"

#include "host/reflect/TypeRegistration.h"

namespace Host {

const TypeRegistration Texture::reflection_ = RegisterType<Texture>("Host.Texture")
                                                  .Base<DataAsset>()
                                                  .Module("Host")
                                                  .Field("width", &Texture::width_)
                                                  .Field("height", &Texture::height_);

namespace {
const TypeRegistration kTexture2D = RegisterType<Texture2D>("Host.Texture2D").Base<Texture>().Module("Host");
}  // namespace

Texture::~Texture() = default;
Texture2D::~Texture2D() = default;

}  // namespace Host
