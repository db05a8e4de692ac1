// Vyn::ProfileUpload: the settings of the profile-image road: how the avatar upload is checked
// and which main activity opens the picker (UserProfileConfig), what the picker is asked to do
// (ProfileFileConfig, handed to it as JSON) and how it crops (ProfileFileTailor). Plain records;
// one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/FileServer/SDKFileServer.h"

namespace Vyn::ProfileUpload {

class ProfileFileTailor {
public:
    std::string Type = "circle";
    std::int32_t Width = 128;
    std::int32_t Quality = 80;
    std::int32_t Size = 51200;
};

class ProfileFileConfig {
public:
    SDKFileServer::CompressType CompressType = SDKFileServer::CompressType::Compress;
    // NoUpload keeps the picked image on the device.
    SDKFileServer::FileUploadType UploadType = SDKFileServer::FileUploadType::Upload;
    std::optional<std::string> Authorities;
    // For the picker, and the MIME type of the upload.
    std::optional<std::string> Mime = std::string("image/jpeg");
    std::optional<ProfileFileTailor> Tailor;

    // {"compressType", "uploadType", "authorities", "mime", "tailor"}: enumerations as numbers, a
    // missing text or tailor as null.
    nlohmann::ordered_json ToJson() const;
};

class UserProfileConfig {
public:
    SDKFileServer::FileCheckType CheckType = SDKFileServer::FileCheckType::NoCheck;
    // Not read by the client.
    std::string DirPrefix;
    // The class of the app's main Android activity (its static "currentActivity" opens the picker).
    std::optional<std::string> AndroidMainActivityFullName;
    std::shared_ptr<ProfileFileConfig> FileConfig;
    std::vector<SDKFileServer::FileCheckProvider> CheckProviderList;
    // Not read by the client.
    std::optional<std::string> CustomDir;
};

}  // namespace Vyn::ProfileUpload
