// An avatar cache file as the file server reads it back: any bytes, with the one manager's stream
// and scratch buffer shared between reads. Nothing may throw; a file that reads as a record
// writes back to bytes that read as the same record (empty data, like none, is written as none).
#include <cstdlib>
#include <string>

#include "host/testing/FuzzHost.h"
#include "services/Runtime/FileServer/AvatarIOManager.h"

namespace {
bool Same(const Vyn::Avatar& a, const Vyn::Avatar& b) {
    return a.code == b.code && a.url == b.url && a.avatarId == b.avatarId && a.avatarFrameId == b.avatarFrameId &&
           a.data.value_or(Host::Bytes()) == b.data.value_or(Host::Bytes()) &&
           a.CacheExpiryTimeSec == b.CacheExpiryTimeSec && a.Region == b.Region;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Host::Testing::FuzzHost::Get();
    const std::string path = host.Dir() + "/avatar";
    Host::Testing::FuzzHost::WriteFile(path, Host::Testing::FuzzText(data, size));
    auto& io = Vyn::AvatarIOManager::Instance();
    const auto avatar = io.ReadAvatarFromFile(path);
    if (!avatar) return 0;
    io.WriteAvatarToFile(avatar.get(), path);
    const auto again = io.ReadAvatarFromFile(path);
    if (!again || !Same(*avatar, *again)) std::abort();
    return 0;
}
