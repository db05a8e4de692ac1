// UIHelper's image loads through the resource facade.
#include "core/Runtime/UI/UIHelperImages.h"

#include "common/Runtime/Debug/D.h"
#include "host/ui/Image.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::UI::Detail {

// The image is not checked here; a null one goes on to the facade.
void LoadImageFor(Host::Object* owner, Host::Image* image, std::string_view assetPath) {
    ResourceMgr::LoadImage(owner, image, assetPath, true, true);
}

void LoadSpriteFor(Host::Object* owner, Host::Image* image, std::string_view assetPath) {
    // Tested before the load, so no sprite is requested for an image that could not take it.
    if (!image) {
        D::Error("[UIHelper] Required image is missing");
        return;
    }
    image->SetSprite(ResourceMgr::LoadSprite(owner, assetPath));
}

}  // namespace Qor::UI::Detail
