/*
 * Passes the stored path to the file stream on each call and caches nothing.
 */
#include "resources/Runtime/ABTextAsset.h"

namespace Qor::ResourceManagement {

std::unique_ptr<FileReadStream> ABTextAsset::GetFileStream() const {
    return FileReadStream::Open(mAssetPath);
}

}  // namespace Qor::ResourceManagement
