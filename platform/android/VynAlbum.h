// Platform::Android::VynAlbum: the services client's image classes as stand-ins: the profile
// picker com.vyn.sdk.fileserver.profile.ProfileActivity (its answer scripted by tests), the album
// com.vyn.sdk.album.Album (records what it is asked to open) and com.vyn.sdk.album.FileHandler,
// which copies an image file into a gallery folder under external storage. Answers come on the
// Android thread. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Android {

inline constexpr const char* kProfileActivityClass = "com.vyn.sdk.fileserver.profile.ProfileActivity";
inline constexpr const char* kGetProfileInterface = "com.vyn.sdk.fileserver.profile.GetProfileInterface";
// The picked image's holder: its bytes in the byte[] field "Buffer".
inline constexpr const char* kProfileImageClass = "com.vyn.sdk.fileserver.profile.ProfileImage";
inline constexpr const char* kAlbumClass = "com.vyn.sdk.album.Album";
inline constexpr const char* kFileHandlerClass = "com.vyn.sdk.album.FileHandler";
inline constexpr const char* kSaveImage2GalleryCallback = "com.vyn.sdk.album.SaveImage2GalleryCallback";
// The gallery: this folder under external storage.
inline constexpr const char* kGalleryFolder = "Pictures";

// What the picker answers a FetchProfile: LocalImageCallBack(code, msg, holder); no bytes gives a
// holder whose "Buffer" is null, `noHolder` a null holder.
struct ProfilePick {
    std::int32_t code = 2;
    std::string msg = "cancel";
    std::optional<std::vector<std::uint8_t>> bytes;
    bool noHolder = false;
};

class VynAlbum {
public:
    // The answer of every later FetchProfile (a cancel until set).
    static void ScriptPick(ProfilePick pick);
    // The settings texts FetchProfile was handed, in order ("null" for a null one).
    static std::vector<std::string> FetchedSettings();
    // The album calls: "OpenAlbum <object> <method>" or "OpenAlbumWithoutCompress ...".
    static std::vector<std::string> AlbumCalls();
    // The gallery folder: "Pictures" under the external-storage folder.
    static std::string GalleryFolder();
};

}  // namespace Platform::Android
