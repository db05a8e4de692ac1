// A mail cache file as the cache reads it back: any bytes as the box index and as a mail file,
// through decryption, the plain read, the crypto failure count and the deletion of unreadable
// files. Nothing may throw; a file is either read as its record or gone.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/testing/FuzzHost.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace {
template <typename T>
void Read(const std::string& path, std::string_view bytes) {
    Host::Testing::FuzzHost::WriteFile(path, bytes);
    const auto read = Vyn::MailCacheManager::DeserializeObject<T>(path);
    if (!read && std::filesystem::exists(path) && !bytes.empty()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Host::Testing::FuzzHost::Get();
    (void)host;
    static const bool keyed = [] {
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.MailCacheAESKey = "fuzz-key-16bytes";
        Vyn::Utils::VynSettings::Use(settings);
        return true;
    }();
    (void)keyed;
    const auto bytes = Host::Testing::FuzzText(data, size);
    using Vyn::MailCacheManager;
    Read<Vyn::BoxMailIdList>(MailCacheManager::GetCachingDataPath(MailCacheManager::MailBoxCacheKey, true), bytes);
    Read<Vyn::MailData>(MailCacheManager::GetMailCachingDataPath("mail_1", 0), bytes);
    Read<std::vector<std::int64_t>>(MailCacheManager::GetCachingDataPath(MailCacheManager::MailIDListCacheKey, true),
                                    bytes);
    // The count's stored copy is written on the main thread's queue.
    Vyn::VynThreadMgr::FixedUpdate();
    return 0;
}
