// The save-game store's file as a crash or an editor may leave it, over the game's types of the
// save-store tests: every key is listed and loaded untyped and as each kind of value, and the raw
// content read as UTF-8 and UTF-16 text. What the store refuses, it refuses with a SaveError, and
// reading writes nothing.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/storage/SaveStore.h"
#include "host/storage/tests/SaveGameTypes.h"
#include "host/testing/FuzzHost.h"

namespace {

using namespace Host;
using namespace SaveTest;

template <typename T>
void LoadAs(const std::string& key) {
    try {
        SaveStore::Load<T>(key);
    } catch (const SaveError&) {
    }
}

std::size_t Files(const std::string& dir) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) n += e.is_regular_file();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Testing::FuzzHost::Get();
    RegisterGameTypes();
    SaveTypes::Ensure<std::vector<Hero>>();
    SaveTypes::Ensure<std::unordered_map<std::string, std::vector<int>>>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Testing::FuzzHost::Get();
    const std::string file = host.PersistentDir() + "/SaveFile.json";
    Testing::FuzzHost::WriteFile(file, Testing::FuzzText(data, size));
    const std::size_t before = Files(host.PersistentDir());

    std::vector<std::string> keys;
    try {
        keys = SaveStore::GetKeys();
    } catch (const SaveError&) {
    }
    // Each key is loaded every way; a few dozen show every path (a file of thousands would only
    // repeat them, each load costing an exception).
    if (keys.size() > 32) keys.resize(32);
    keys.push_back("absent");
    for (const std::string& key : keys) {
        try {
            SaveStore::KeyExists(key);
            SaveStore::Load(key);
        } catch (const SaveError&) {
        }
        LoadAs<bool>(key);
        LoadAs<int>(key);
        LoadAs<std::int64_t>(key);
        LoadAs<Vector2>(key);
        LoadAs<float>(key);
        LoadAs<double>(key);
        LoadAs<std::string>(key);
        LoadAs<Vector3>(key);
        LoadAs<Quaternion>(key);
        LoadAs<Color>(key);
        LoadAs<ItemStatus>(key);
        LoadAs<SkillState>(key);
        LoadAs<Hero>(key);
        LoadAs<std::vector<int>>(key);
        LoadAs<std::vector<Hero>>(key);
        LoadAs<std::unordered_map<std::string, std::vector<int>>>(key);
    }
    for (SaveTextEncoding encoding : {SaveTextEncoding::Utf8, SaveTextEncoding::Utf16}) {
        SaveSettings settings;
        settings.encoding = encoding;
        try {
            SaveStore::LoadRawString(settings);
            SaveStore::LoadRawBytes(settings);
        } catch (const SaveError&) {
        }
    }
    if (Files(host.PersistentDir()) != before) std::abort();  // a read wrote something
    return 0;
}
