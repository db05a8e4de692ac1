// The profile picker, the album and the gallery's file handler. The picker answers the listener
// that setProfileInterface kept with the scripted pick; the file handler copies the image file
// into the gallery folder (replacing a file of that name) and answers (true, the copy's path), or
// (false, why) when the file cannot be read or written. The Bridge's reset builds the classes anew,
// which forgets the script, the listener and the records.
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "host/storage/Folders.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynAlbum.h"

namespace Platform::Android {

namespace {
namespace fs = std::filesystem;

// The script (`pick`), the listener and both logs share one lock, which is never held while a
// listener is called.
struct State {
    std::mutex mutex;
    ProfilePick pick;
    ProxyRef profileListener;
    std::vector<std::string> settings;
    std::vector<std::string> albumCalls;
};
State g_state;

StandInClass ProfileActivity() {
    using T = Type;
    StandInClass c(kProfileActivityClass);
    c.Static("setProfileInterface", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[0]);
        std::lock_guard lock(g_state.mutex);
        // The listener stays for every later FetchProfile until it is replaced; a null argument
        // clears it.
        g_state.profileListener = listener ? *listener : nullptr;
        return {};
    });
    c.Static("FetchProfile", {T::Object, T::String}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef listener;
        ProfilePick pick;
        {
            std::lock_guard lock(g_state.mutex);
            // Read as an optional so that a null text can be logged as "null" instead of being
            // taken for a string.
            const auto settings = call.Arg<std::optional<std::string>>(1);
            g_state.settings.push_back(settings.value_or("null"));
            listener = g_state.profileListener;
            // The pick is copied, not used up: one ScriptPick answers any number of fetches.
            pick = g_state.pick;
        }
        // Stays a null value when `noHolder` is set, which is a different answer from a holder
        // without bytes.
        Value holder;
        if (!pick.noHolder) {
            JavaObject image = JavaObject::Make(kProfileImageClass);
            // The default pick (2, "cancel", no bytes) gives a holder with a null "Buffer"; an
            // empty but present byte vector gives an empty array instead.
            image.Set("Buffer", pick.bytes ? Value(*pick.bytes) : Value());
            holder = image.Ref();
        }
        AndroidThread::CallProxy(std::move(listener), "LocalImageCallBack", {pick.code, pick.msg, holder});
        return {};
    });
    return c;
}

StandInClass ProfileImage() {
    StandInClass c(kProfileImageClass);
    c.Field("Buffer", Type::ByteArray);
    return c;
}

StandInClass Album() {
    using T = Type;
    StandInClass c(kAlbumClass);
    for (const char* method : {"OpenAlbum", "OpenAlbumWithoutCompress"}) {
        // One body serves both methods because CallLine puts the called method's name at the start
        // of the line.
        c.Static(method, {T::String, T::String}, T::Void, [](const Invocation& call) -> Value {
            std::lock_guard lock(g_state.mutex);
            g_state.albumCalls.push_back(CallLine(call));
            return {};
        });
    }
    return c;
}

StandInClass FileHandler() {
    using T = Type;
    StandInClass c(kFileHandlerClass);
    c.Static("saveImage2Album", {T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        const fs::path source = call.Arg<std::string>(0);
        const ProxyRef* found = std::get_if<ProxyRef>(&call.args[1]);
        ProxyRef listener = found ? *found : nullptr;
        // Only the file name is kept: "a/shot.png" and "b/shot.png" both go to
        // "Pictures/shot.png", and the later save wins.
        const fs::path target = fs::path(VynAlbum::GalleryFolder()) / source.filename();
        // The error_code overloads report file-system failures here instead of throwing, so they
        // can be passed to the listener.
        std::error_code error;
        // The result is not looked at here: without the folder, copy_file below fails and reports
        // it. The folder is created even when the source turns out to be missing.
        fs::create_directories(target.parent_path(), error);
        // Also true for a directory or a file whose status cannot be read, so these get the "not
        // found" answer too.
        if (!fs::is_regular_file(source, error)) {
            AndroidThread::CallProxy(std::move(listener), "onSaveImage2Gallery",
                                     {false, std::string("image file not found: ") + source.string()});
            return {};
        }
        // Sets or clears `error` itself, so the answer below depends on the copy alone. Saving a
        // file that already is the target counts as an error, even with overwriting on.
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
        AndroidThread::CallProxy(std::move(listener), "onSaveImage2Gallery",
                                 {!error, error ? "save failed: " + error.message() : target.string()});
        return {};
    });
    return c;
}
}  // namespace

void VynAlbum::ScriptPick(ProfilePick pick) {
    std::lock_guard lock(g_state.mutex);
    g_state.pick = std::move(pick);
}

std::vector<std::string> VynAlbum::FetchedSettings() {
    std::lock_guard lock(g_state.mutex);
    return g_state.settings;
}

std::vector<std::string> VynAlbum::AlbumCalls() {
    std::lock_guard lock(g_state.mutex);
    return g_state.albumCalls;
}

std::string VynAlbum::GalleryFolder() {
    // Worked out on each call and shared with saveImage2Album, so a test looks in the very folder
    // the copy went to. It touches no shared state and takes no lock.
    return (fs::path(Host::Folders::Persistent()) / kExternalStorageFolder / kGalleryFolder).string();
}

std::vector<StandInClass> VynAlbumStandInClasses() {
    {
        std::lock_guard lock(g_state.mutex);
        // Back to the default pick, a cancel. Images already copied into the gallery folder are
        // not removed.
        g_state.pick = {};
        g_state.profileListener = nullptr;
        g_state.settings.clear();
        g_state.albumCalls.clear();
    }
    return {ProfileActivity(), ProfileImage(), Album(), FileHandler()};
}

}  // namespace Platform::Android
