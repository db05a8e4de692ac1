// Qor::ResourceManagement::ImageLoadSessionManager: the path each UI image asked for last, so
// that of several sprite loads in flight for one image only the latest may set its sprite.
// Records stay until the owner sweep drops those of destroyed images. Per host; main thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace Host {
class Object;
}

namespace Qor::ResourceManagement {

class ImageLoadSessionManager {
public:
    // Records `url` as the image's latest request, replacing an earlier one.
    static void UpdateLoadingSession(const Host::Object* owner, std::string_view url);
    // True when the live image's latest request is exactly `url` (ordinal).
    static bool ValidateLoadingSession(const Host::Object* owner, std::string_view url);
    // Drops the records of destroyed images; allocates nothing once its scratch list has grown.
    static void CleanInvalidSessions();
    static std::size_t SessionCount();
};

}  // namespace Qor::ResourceManagement
