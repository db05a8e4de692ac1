// The Android album and the gallery saves: an image's bytes (or a file's, or a texture's pixels as
// PNG) written to a file of the temporary cache, which the Android file handler copies into the
// gallery; its answer reaches the callback of the last byte save at a pump.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/render/ImageConversion.h"
#include "host/render/Texture.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
namespace fs = std::filesystem;
using Platform::Android::FromValue;
using Platform::Android::JavaClass;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;

// One slot for the callback, not one per save: a later byte save replaces what an earlier one
// stored. The listener reads it when the answer is delivered.
struct GalleryState {
    explicit GalleryState(Host::EngineContext&) {}
    SDKFileServer::SaveImageToGalleryCallback saveImageToGalleryCallback;
};
Host::EngineLocal<GalleryState> g_gallery;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Returns void, so the save methods can log, tell the caller and leave in a single return
// statement. The callback runs at once, before the save method returns.
void Refuse(const SDKFileServer::SaveImageToGalleryCallback& callback, const std::string& message) {
    Log(message);
    if (callback) callback(false, message);
}

// The gallery's answer: the callback stored when it is delivered.
std::shared_ptr<JavaProxy> GalleryListener() {
    auto listener = std::make_shared<JavaProxy>(SDKFileServer::AndroidSaveImage2GalleryCallback);
    listener->On("onSaveImage2Gallery", [](const std::vector<Value>& args) -> Value {
        // Missing arguments are tolerated: without the first the save counts as failed, without
        // the second the message is empty. Both are turned into plain values here, so the task
        // below does not depend on args.
        const bool success = !args.empty() && FromValue<bool>(args[0]);
        const std::string message = args.size() > 1 ? FromValue<std::string>(args[1]) : std::string();
        VynThreadMgr::RunInMainThread([success, message] {
            GalleryState* state = g_gallery.Peek();
            if (state && state->saveImageToGalleryCallback) {
                // Called through a copy, because the callback may start another save. That
                // overwrites the slot, and the function being run would otherwise be replaced
                // under itself.
                const auto callback = state->saveImageToGalleryCallback;
                callback(success, message);
            }
        });
        return {};
    });
    return listener;
}

// The caller's file name as a path below the folder: relative, with no step out of it; none for
// one that would leave it (an absolute path, "..") or names no file.
std::optional<fs::path> NameInFolder(const std::string& name) {
    // Normalising works on the text alone, without the disk: "a/../b.png" becomes "b.png" and is
    // accepted, while "../b.png" keeps its "..".
    const fs::path path = fs::path(name).lexically_normal();
    // A name ending in a slash, such as "pics/", has no file name part and is refused as well.
    if (path.empty() || path.has_root_path() || !path.has_filename() || path.filename() == "." ||
        path.filename() == "..")
        return std::nullopt;
    for (const auto& part : path)
        if (part == "..") return std::nullopt;
    return path;
}

// False if the file cannot be opened or the stream breaks while reading. Reaching the end is no
// error, so an empty file gives true and no bytes, which the byte save then refuses.
bool ReadWhole(const std::string& path, Host::Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Passes the object and method names on to the static Java method called method. A failure of the
// call is only logged, with failure as the start of the line; nothing is reported to the caller.
void OpenAlbum(const char* method, const std::string& objectName, const std::string& methodName, const char* failure) {
    try {
        JavaClass(SDKFileServer::AndroidAlbum).CallStatic(method, objectName, methodName);
    } catch (...) {
        Log(failure + Host::CaughtException::Current().message);
    }
}
}  // namespace

void SDKFileServer::InvokeAndroidAlbum(const std::string& objectName, const std::string& methodName) {
    Log("SDKFS...InvokeAndroidAlbum.methodName=" + methodName + " objectName=" + objectName);
    OpenAlbum("OpenAlbum", objectName, methodName, "Exception invoke android album.e=");
}

void SDKFileServer::InvokeAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName) {
    Log("SDKFS...OriginAndroidAlbumWithoutCompress");
    OpenAlbum("OpenAlbumWithoutCompress", objectName, methodName, "Exception invoke android album without compress.e=");
}

void SDKFileServer::OriginAndroidAlbum(const std::string& objectName, const std::string& methodName) {
    InvokeAndroidAlbum(objectName, methodName);
}

void SDKFileServer::OriginAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName) {
    InvokeAndroidAlbumWithoutCompress(objectName, methodName);
}

void SDKFileServer::OriginImageSelectView(GetImageCallback callBack) {
    // An empty callback leaves the one set before in place.
    if (callBack) getImageCallback = std::move(callBack);
}

// The other two overloads end here once they have the bytes. The image goes to a file in the
// temporary cache first, since the Android handler takes a path, and its answer comes back through
// GalleryListener.
void SDKFileServer::SaveImageToGallery(const std::optional<Host::Bytes>& imageData, const std::string& filename,
                                       SaveImageToGalleryCallback callback) {
    // Refused before the slot is touched, so a save still waiting for its answer keeps its
    // callback.
    if (!imageData || imageData->empty())
        return Refuse(callback, "SaveImageToGallery return, imageData is null or length is 0.");
    GalleryState* state = g_gallery.Get();
    if (!state) return;
    // Copied, not moved, as the refusals further down still need callback. It has to be stored
    // before the Java call, because the listener finds its callback only in this slot.
    state->saveImageToGalleryCallback = callback;
    const std::string name =
        filename.empty() ? Host::Format("Image_{0:yyyyMMdd_HHmmss}.png", Host::DateTime::Now()) : filename;
    // Checked before it is joined to the cache folder: joining an absolute path with / would
    // discard the folder altogether.
    const auto inFolder = NameInFolder(name);
    if (!inFolder) return Refuse(callback, "SaveImageToGallery return, file name leaves its folder: " + name);
    const std::string path = (fs::path(Host::Folders::TemporaryCache()) / *inFolder).string();
    // Through a temporary renamed into place: the gallery would copy a cut file (the caller hears
    // of it instead), and nothing standing under the name is written through.
    if (!Host::WriteFileAtomically(path, Host::ToText(*imageData)))
        return Refuse(callback, "SaveImageToGallery return, image file could not be written at path: " + path);
    try {
        JavaClass(AndroidFileHandler).CallStatic("saveImage2Album", path, ProxyRef(GalleryListener()));
    } catch (...) {
        // If the call throws, the caller is told directly instead of waiting for the listener.
        Refuse(callback, "Exception save image to gallery.e=" + Host::CaughtException::Current().message);
    }
}

void SDKFileServer::SaveImageToGallery(const std::string& imagePath, const std::string& filename,
                                       SaveImageToGalleryCallback callback) {
    if (Host::TextUtil::IsNullOrWhiteSpace(imagePath))
        return Refuse(callback, "SaveImageToGallery return, imagePath is null or white space.");
    std::error_code error;
    Host::Bytes bytes;
    // The error_code form reports a failed lookup as false instead of throwing. A missing file, a
    // folder and an unreadable file all end in the same refusal.
    if (!fs::is_regular_file(imagePath, error) || !ReadWhole(imagePath, bytes))
        return Refuse(callback, "SaveImageToGallery return, image file does not exist at path: " + imagePath);
    // The source file's own name is not carried over: with an empty filename the copy gets the
    // generated Image_ name ending in .png.
    SaveImageToGallery(std::optional<Host::Bytes>(std::move(bytes)), filename, std::move(callback));
}

void SDKFileServer::SaveImageToGallery(const Host::Texture2D* tex, const std::string& filename,
                                       SaveImageToGalleryCallback callback) {
    if (!tex) return Refuse(callback, "SaveImageToGallery return, texture is null.");
    // The pixels are encoded before anything is stored or written, so a texture that yields no PNG
    // leaves the slot and the cache folder as they were.
    auto png = Host::ImageConversion::EncodeToPNG(*tex);
    if (!png) return Refuse(callback, "SaveImageToGallery return, texture is not readable.");
    SaveImageToGallery(std::optional<Host::Bytes>(std::move(*png)), filename, std::move(callback));
}

}  // namespace Vyn
