// A packaged content file from a downloaded bundle: read and parsed, then loaded as each kind of
// asset (text, data asset with its fields and references, template).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/ContentFile.h"
#include "host/assets/DataAsset.h"
#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/assets/TextAsset.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/FuzzHost.h"

namespace ContentFuzz {

// Registered below under the names Easy and Hard.
enum class Mode { Easy, Hard };

// The fields cover the shapes a data asset can hold here: numbers, text, a flag, an enum, a list,
// a list of lists, and references to other assets.
class Settings : public Host::DataAsset {
public:
    int maxLevel = 0;
    double scale = 1;
    std::string server;
    std::vector<float> speeds;
    // Rows are separate vectors, so they may differ in length or be empty.
    std::vector<std::vector<int>> grid;
    Mode mode = Mode::Easy;
    bool enabled = false;
    std::shared_ptr<Host::TextAsset> notes;
    std::shared_ptr<Host::DataAsset> next;
    std::shared_ptr<Host::Template> prefab;
};

namespace {
// Constants in one file initialise from top to bottom, so the enum is registered before the type
// whose mode field uses it, and both before LLVMFuzzerInitialize runs.
const Host::EnumRegistration kMode =
    Host::RegisterEnum<Mode>("Fuzz.Mode").Value("Easy", Mode::Easy).Value("Hard", Mode::Hard);
const Host::TypeRegistration kSettings = Host::RegisterType<Settings>("Fuzz.Settings")
                                             .Base<Host::DataAsset>()
                                             .Field("maxLevel", &Settings::maxLevel)
                                             .Field("scale", &Settings::scale)
                                             .Field("server", &Settings::server)
                                             .Field("speeds", &Settings::speeds)
                                             .Field("grid", &Settings::grid)
                                             .Field("mode", &Settings::mode)
                                             .Field("enabled", &Settings::enabled)
                                             .Field("notes", &Settings::notes)
                                             .Field("next", &Settings::next)
                                             .Field("prefab", &Settings::prefab);
}  // namespace

}  // namespace ContentFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& host = Host::Testing::FuzzHost::Get();
    const std::string dir = host.ContentDir() + "/Resources/fuzz/";
    // These three neighbours of the input file are a text, a data asset and a template, one for
    // each reference type in Settings. They are written once and stay the same from run to run.
    Host::Testing::FuzzHost::WriteFile(dir + "hello.txt", "h\xC3\xA9llo");
    Host::Testing::FuzzHost::WriteFile(dir + "Other.json", R"({"asset": "Fuzz.Settings", "fields": {"maxLevel": 3}})");
    Host::Testing::FuzzHost::WriteFile(dir + "Coin.json", R"({"template": {"name": "Coin"}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Host::Testing::FuzzHost::Get();
    const std::string file = host.ContentDir() + "/Resources/fuzz/Input.json";
    const auto bytes = Host::Testing::FuzzText(data, size);
    Host::Testing::FuzzHost::WriteFile(file, bytes);

    const auto text = Host::ContentFile::Read(file);
    // Compares with the bytes written, not with the raw input, since FuzzText stands between the
    // two. An empty file must come back as an empty string, not as no result.
    if (!text || *text != bytes) std::abort();
    // The result is dropped: input that is not valid JSON is an ordinary case, and only a crash or
    // an abort counts.
    Host::ContentFile::ParseJson(*text, "fuzz input");
    for (Host::AssetKind kind :
         {Host::AssetKind::Data, Host::AssetKind::Template, Host::AssetKind::Any, Host::AssetKind::Text}) {
        Host::Resources::Load("fuzz/Input", kind);
        // Unloading inside the loop keeps an asset loaded as one kind from still being there when
        // the same name is loaded as the next.
        Host::Resources::UnloadAll();
    }
    return 0;
}
