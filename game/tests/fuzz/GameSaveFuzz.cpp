// The game's save file, "gameData.es3", as a crash or an editor may leave it: set aside when it
// does not read, as at the game's start, then the game's keys loaded through the save facade with
// their own types and the play-time records read. What the store refuses, it refuses with a
// SaveError; an unreadable file is moved aside, never overwritten.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/TimeManager.h"
#include "host/storage/SaveStore.h"
#include "host/testing/FuzzHost.h"

namespace {

using Brask::ESDataSave;

template <typename T>
void LoadAs(const char* key, const T& fallback) {
    try {
        ESDataSave::Inst().Load(key, fallback);
    } catch (const Host::SaveError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Host::Testing::FuzzHost::Get();
    const std::string path = host.PersistentDir() + "/gameData.es3";
    Host::Testing::FuzzHost::WriteFile(path, Host::Testing::FuzzText(data, size));
    const std::string aside = Host::SaveStore::SetAsideUnreadable(Host::SaveSettings{}.WithPath(path));
    if (!aside.empty() && (!std::filesystem::exists(aside) || std::filesystem::exists(path))) std::abort();
    LoadAs("HummerLv", 1);
    LoadAs("BornTime", std::int64_t{0});
    LoadAs("CoinNum", 0.0f);
    LoadAs("StartTimeLine", false);
    LoadAs("RepairItem_Gate", Brask::GameEnum::ItemStatus::Unavailable);
    try {
        Brask::TimeManager::Instance().Init();
        for (const std::string& key : ESDataSave::Inst().GetKeys()) ESDataSave::Inst().Load(key);
    } catch (const Host::SaveError&) {
    }
    std::filesystem::remove_all(host.PersistentDir());
    return 0;
}
