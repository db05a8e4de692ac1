// android.os.Environment's external storage: a folder "external-storage" under the app's
// persistent folder, made when it is asked for, answered as a java.io.File. No shared storage of
// other apps exists behind it. The app's internal files folder (ContextWrapper.getFilesDir, which
// the player activity answers too) is the folder "files" beside it.
#include <filesystem>
#include <system_error>

#include "host/storage/Folders.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

StandInClass Environment() {
    StandInClass c("android.os.Environment");
    c.Static("getExternalStorageDirectory", {}, Type::Object, [](const Invocation&) -> Value {
        const std::filesystem::path folder =
            std::filesystem::path(Host::Folders::Persistent()) / kExternalStorageFolder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return JavaObject::Make(kFileClass, Host::Any(folder.lexically_normal().string())).Ref();
    });
    return c;
}

// The app's internal files folder, made when it is asked for.
StandInClass ContextWrapper() {
    StandInClass c(kContextWrapperClass);
    c.Method("getFilesDir", {}, Type::Object, [](const Invocation&) { return FilesDir(); });
    return c;
}

StandInClass File() {
    StandInClass c(kFileClass);
    c.Method("getAbsolutePath", {}, Type::String, [](const Invocation& call) -> Value {
        const auto* path = call.self.State<std::string>();
        return path ? std::filesystem::absolute(*path).string() : std::string();
    });
    return c;
}

}  // namespace

Value FilesDir() {
    const std::filesystem::path folder = std::filesystem::path(Host::Folders::Persistent()) / kFilesFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return JavaObject::Make(kFileClass, Host::Any(folder.lexically_normal().string())).Ref();
}

std::vector<StandInClass> EnvironmentStandInClasses() {
    return {Environment(), ContextWrapper(), File()};
}

}  // namespace Platform::Android
