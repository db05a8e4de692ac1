// The activity's private preferences (getPreferences): android.app.SharedPreferencesImpl and its
// editor, kept in one JSON file under the app's persistent folder. commit writes the whole file
// through a temporary file renamed into place; a file that does not read counts as empty and is
// replaced by the next commit.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/base/Json.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"

namespace Platform::Android {

namespace {

constexpr const char* kPreferencesClass = "android.app.SharedPreferencesImpl";
constexpr const char* kEditorClass = "android.app.SharedPreferencesImpl$EditorImpl";
constexpr std::size_t kPreferencesMaxBytes = 1u << 20;

struct PreferencesFile {
    std::string path;
};

// What an editor collects until commit: values set (none: removed) and whether to clear first.
struct PendingEdits {
    std::string path;
    bool clear = false;
    std::map<std::string, std::optional<std::string>> changes;
};

nlohmann::json Read(const std::string& path) {
    const auto bytes = Host::ReadWholeFile(path, kPreferencesMaxBytes);
    if (!bytes) return nlohmann::json::object();
    auto json = Host::ParseJson(*bytes);
    return json && json->is_object() ? *json : nlohmann::json::object();
}

bool Commit(const PendingEdits& edits) {
    nlohmann::json values = edits.clear ? nlohmann::json::object() : Read(edits.path);
    for (const auto& [key, value] : edits.changes) {
        if (value)
            values[key] = *value;
        else
            values.erase(key);
    }
    return Host::WriteFileAtomically(edits.path, values.dump());
}

std::shared_ptr<PendingEdits> EditsOf(const Invocation& call) {
    const auto* edits = call.self.State<std::shared_ptr<PendingEdits>>();
    if (!edits || !*edits) throw AndroidException("java.lang.IllegalStateException", "no editor");
    return *edits;
}

}  // namespace

Value ActivityPreferences(const std::string& activityClass) {
    const auto path =
        std::filesystem::path(Host::Folders::Persistent()) / kSharedPrefsFolder / (activityClass + ".json");
    return JavaObject::Make(kPreferencesClass, PreferencesFile{path.string()}).Ref();
}

std::vector<StandInClass> SharedPreferencesStandInClasses() {
    using T = Type;
    StandInClass prefs(kPreferencesClass);
    prefs.Method("getString", {T::String, T::String}, T::String, [](const Invocation& call) -> Value {
        const auto* file = call.self.State<PreferencesFile>();
        const auto values = Read(file ? file->path : std::string());
        const auto it = values.find(call.Arg<std::string>(0));
        if (it == values.end() || !it->is_string()) return call.args.at(1);
        return it->get<std::string>();
    });
    prefs.Method("edit", {}, T::Object, [](const Invocation& call) -> Value {
        const auto* file = call.self.State<PreferencesFile>();
        auto edits = std::make_shared<PendingEdits>();
        edits->path = file ? file->path : std::string();
        return JavaObject::Make(kEditorClass, edits).Ref();
    });

    StandInClass editor(kEditorClass);
    editor.Method("putString", {T::String, T::String}, T::Object, [](const Invocation& call) -> Value {
        EditsOf(call)->changes[call.Arg<std::string>(0)] = call.Arg<std::optional<std::string>>(1);
        return call.self.Ref();
    });
    editor.Method("remove", {T::String}, T::Object, [](const Invocation& call) -> Value {
        EditsOf(call)->changes[call.Arg<std::string>(0)] = std::nullopt;
        return call.self.Ref();
    });
    editor.Method("clear", {}, T::Object, [](const Invocation& call) -> Value {
        EditsOf(call)->clear = true;
        return call.self.Ref();
    });
    editor.Method("commit", {}, T::Boolean, [](const Invocation& call) -> Value { return Commit(*EditsOf(call)); });
    editor.Method("apply", {}, T::Void, [](const Invocation& call) -> Value {
        Commit(*EditsOf(call));
        return {};
    });
    return {prefs, editor};
}

}  // namespace Platform::Android
