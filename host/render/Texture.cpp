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

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    static std::shared_ptr<Texture2D> white;
    if (!IsAlive(white.get())) {
        white = std::make_shared<Texture2D>(4, 4);
        white->SetName("White");
        white->pixels_.assign(16, Color32{255, 255, 255, 255});
    }
    return white;
}

}  // namespace Host
