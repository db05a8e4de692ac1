// The resource facade's image loads for UIHelper, declared without the facade's headers. Main thread.
#pragma once

#include <string_view>

namespace Host {
class Image;
class Object;
}  // namespace Host

namespace Qor::UI::Detail {

// ResourceMgr::LoadImage (owner, image, path, true, true).
void LoadImageFor(Host::Object* owner, Host::Image* image, std::string_view assetPath);
// The image's sprite becomes the facade's sprite at the path, bound to the owner.
void LoadSpriteFor(Host::Object* owner, Host::Image* image, std::string_view assetPath);

}  // namespace Qor::UI::Detail
