/*
 * Builds the JSON handed to the image picker from a ProfileFileConfig, keeping the keys in the
 * order written.
 */
#include "services/Runtime/FileServer/ProfileUpload/UserProfileConfig.h"

namespace Vyn::ProfileUpload {

nlohmann::ordered_json ProfileFileConfig::ToJson() const {
    const auto text = [](const std::optional<std::string>& value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    };
    // Starts as JSON null and stays so without a Tailor, so the key is present either way.
    nlohmann::ordered_json tailor;
    if (Tailor) {
        tailor = {
            {"type", Tailor->Type}, {"width", Tailor->Width}, {"quality", Tailor->Quality}, {"size", Tailor->Size}};
    }
    return {{"compressType", static_cast<int>(CompressType)},
            {"uploadType", static_cast<int>(UploadType)},
            {"authorities", text(Authorities)},
            {"mime", text(Mime)},
            {"tailor", tailor}};
}

}  // namespace Vyn::ProfileUpload
