/*
 * Serves files of the packaged folder as textures, audio clips or text through web requests that
 * finish on a later frame. LoadAsync joins the path to the folder, picks a routine by asset family
 * and hands it to the runner. The three routine functions share Fetch, which sends the request,
 * waits, checks the answer and lets a small maker function build the asset. The callback runs when
 * an asset was made; a failure ends in an error line instead.
 */
#include "game/Script/Game/Loader/StreamingAssetsLoader.h"

#include <filesystem>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Loader/LoaderPatchNumbers.h"
#include "host/assets/ContentFile.h"
#include "host/net/WebRequest.h"
#include "host/render/ImageConversion.h"

namespace {

// Drops the folders and the last extension: "ui/icon.large.png" gives "icon.large".
std::string FileStem(const std::string& uri) {
    return std::filesystem::path(uri).stem().string();
}

// Sends the request and waits for it; true when it answered with success, else the error line.
bool Succeeded(const Host::WebRequest& request, const char* failure) {
    // Both tests must hold: a request that is done but ended in another state, or finished without
    // success, falls through to the error line.
    if (request.State() == Host::WebRequestState::Finished && request.IsSuccess()) return true;
    Qor::D::Error(std::string(failure) + request.Error());
    return false;
}

// One routine's request: sent, waited for across frames and turned into the asset by `make`. The
// request lives in the routine's frame, so it is released when the routine ends or is dropped.
template <typename T>
Host::Routine Fetch(std::string uri, const char* failure,
                    std::shared_ptr<T> (*make)(const std::string& body, const std::string& uri),
                    std::function<void(std::shared_ptr<T>)> callback) {
    // `uri` is a by-value parameter because the coroutine frame must own it: it is read again
    // after the waits, when a caller's string could be gone.
    std::unique_ptr<Host::WebRequest> request = Host::WebRequest::Get(uri);
    request->Send();
    while (!request->IsDone()) co_yield nullptr;
    // Leaves without calling back; Succeeded has already logged the reason, so nothing is logged
    // here.
    if (!Succeeded(*request, failure)) co_return;
    std::shared_ptr<T> asset = make(request->Text(), uri);
    // The second way to fail: the request succeeded but `make` gave no asset, as MakeTexture does
    // for bytes that do not decode. The request has no error to show then, so the URI is logged.
    if (!asset) {
        Qor::D::Error(failure + uri);
        co_return;
    }
    // Calling an empty std::function throws std::bad_function_call, so a load without a callback
    // is let through here.
    if (callback) callback(std::move(asset));
}

// Returns none when the bytes do not decode as an image, which Fetch reports as a failure.
std::shared_ptr<Host::Texture2D> MakeTexture(const std::string& body, const std::string& uri) {
    auto texture = std::make_shared<Host::Texture2D>();
    texture->SetName(FileStem(uri));
    return Host::ImageConversion::LoadImage(*texture, Host::ByteView(body)) ? texture : nullptr;
}

// The headless host plays no sound: the clip is the file's, by name, without a length.
std::shared_ptr<Host::AudioClip> MakeAudio(const std::string& /*body*/, const std::string& uri) {
    // The body is ignored, but Fetch gets here only after a successful answer, so a failed request
    // still yields no clip.
    return Host::AudioClip::Create(FileStem(uri), 0.0f);
}

// Any body is accepted, an empty one too, so a text load can fail only in the request.
std::shared_ptr<Host::TextAsset> MakeText(const std::string& body, const std::string& uri) {
    auto text = std::make_shared<Host::TextAsset>(body);
    text->SetName(FileStem(uri));
    return text;
}

}  // namespace

std::shared_ptr<Host::Asset> StreamingAssetsLoader::Load(std::string_view path, const AssetType& /*type*/) {
    // Stands before the refusal, so a patch can take over synchronous loads.
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StreamingAssetsLoader_Load, std::shared_ptr<Host::Asset>, path);
    Qor::D::Warning("StreamingAssets不支持同步加载，建议使用异步方法");
    return nullptr;
}

void StreamingAssetsLoader::LoadAsync(std::string_view path, const AssetType& type, Callback callback) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::StreamingAssetsLoader_LoadAsync, path);
    // An owned string, since `path` is a view that need not outlive this call while the routine
    // runs on. `path` should be relative: operator/ drops the folder when its right side is
    // absolute.
    const std::string fullPath =
        (std::filesystem::path(Host::ContentFile::PackagedPath("")) / std::string(path)).string();
    Host::Routine routine;
    switch (type.family) {
        case AssetType::Family::Texture:
            // Adapts the typed result to the general asset callback. `callback` is captured by
            // copy because the routine outlives this call.
            routine = LoadTextureAsync(fullPath, [callback](std::shared_ptr<Host::Texture2D> t) {
                if (callback) callback(std::move(t));
            });
            break;
        case AssetType::Family::Audio:
            routine = LoadAudioAsync(fullPath, [callback](std::shared_ptr<Host::AudioClip> a) {
                if (callback) callback(std::move(a));
            });
            break;
        case AssetType::Family::Text:
            routine = LoadTextAsync(fullPath, [callback](std::shared_ptr<Host::TextAsset> t) {
                if (callback) callback(std::move(t));
            });
            break;
        // Returns rather than breaks, so no empty routine reaches the runner; the callback is not
        // called for such a type.
        case AssetType::Family::Other: Qor::D::Error("不支持的资源类型: {0}", type.name); return;
    }
    // With the runner destroyed or never given, the routine is dropped at the end of this scope
    // and the callback never runs.
    if (Host::Behaviour* runner = runner_.Get()) runner->StartCoroutine(std::move(routine));
}

Host::Routine StreamingAssetsLoader::LoadTextureAsync(std::string uri,
                                                      std::function<void(std::shared_ptr<Host::Texture2D>)> callback) {
    // The hook sits in this plain function rather than in the coroutine Fetch, so it is consulted
    // at the call and a patch can supply a whole routine of its own.
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StreamingAssetsLoader_LoadTextureAsync, Host::Routine, uri);
    return Fetch<Host::Texture2D>(std::move(uri), "加载纹理失败: ", MakeTexture, std::move(callback));
}

Host::Routine StreamingAssetsLoader::LoadAudioAsync(std::string uri,
                                                    std::function<void(std::shared_ptr<Host::AudioClip>)> callback) {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StreamingAssetsLoader_LoadAudioAsync, Host::Routine, uri);
    return Fetch<Host::AudioClip>(std::move(uri), "加载音频失败: ", MakeAudio, std::move(callback));
}

Host::Routine StreamingAssetsLoader::LoadTextAsync(std::string uri,
                                                   std::function<void(std::shared_ptr<Host::TextAsset>)> callback) {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StreamingAssetsLoader_LoadTextAsync, Host::Routine, uri);
    return Fetch<Host::TextAsset>(std::move(uri), "加载文本失败: ", MakeText, std::move(callback));
}
