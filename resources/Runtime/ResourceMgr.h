// Qor::ResourceMgr: the framework's entry for loading assets by project path. Here it serves the
// packaged resources: a path loads the resource of the same name without extension. Init installs
// the project settings loader. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/TextAssetExStream.h"
#include "host/assets/Resources.h"
#include "host/base/TypeName.h"

namespace Qor {

class ResourceMgr {
public:
    // Starts the resource system on the running host: installs the project settings loader, then
    // marks it initialised. Settings read before this come from the built-in resources.
    static void Init();
    static bool Initialized();

    // The asset of type T at `path`; none when there is none or it is of another type. An empty
    // path is an error line.
    template <typename T>
    static std::shared_ptr<T> LoadResource(std::string_view path) {
        if (path.empty()) {
            D::Error("Failed to load " + Host::TypeNameOf<T>() + ", empty path");
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }

    // A read-only stream over the text asset's bytes, without a copy, or null (with an error line).
    // The stream keeps the asset loaded; disposing it releases the asset. The caller closes it.
    static std::unique_ptr<Misc::TextAssetExStream> LoadTextUnmanagedStream(std::string_view assetPath);

private:
    static std::shared_ptr<Host::Asset> LoadAsset(std::string_view path);
};

}  // namespace Qor
