// The preference file as a crash or an editor may leave it: the store opens it (an unreadable file
// is set aside whole and the store starts empty) and answers for every key it holds.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/storage/Preferences.h"
#include "host/testing/FuzzHost.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = Host::Testing::FuzzHost::Get().Dir() + "/prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    const std::string file = dir + "/prefs.json";
    const auto bytes = Host::Testing::FuzzText(data, size);
    Host::Testing::FuzzHost::WriteFile(file, bytes);

    Host::PreferenceStore store(file);
    for (const char* key : {"volume", "name", "level", "", "entries"}) {
        store.HasKey(key);
        store.GetInt(key, -1);
        store.GetFloat(key, -1);
        store.GetString(key, "none");
    }
    // Opening writes nothing: the file stays as it was, or is set aside unchanged.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++files;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != bytes) std::abort();
    }
    if (files != 1) std::abort();
    return 0;
}
