#include "resources/Runtime/AssetManager.h"

namespace Qor::ResourceManagement {

Host::Event<const std::string&>& AssetManager::GenericOnLoaded() {
    static Host::Event<const std::string&> event;
    return event;
}

}  // namespace Qor::ResourceManagement
