// The mail cache's files under kill -9: each kill leaves the box index and a mail file readable,
// each in one whole state written by the cache's writer thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"
#include "host/testing/KillHarness.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/MailCacheCodec.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace {

namespace fs = std::filesystem;
namespace Codec = Vyn::MailCacheCodec;
using Vyn::MailCacheManager;

// Sixteen characters, the length an AES-128 key needs. The settings in the test below and Plain
// both use this constant; if they differed, no file would decrypt here.
constexpr const char* kKey = "kill-test-key-16";
// The index holds at most this many ids: state 12 holds mails 3 to 12, state 4 just 1 to 4.
constexpr std::int64_t kWindow = 10;

// Throws at the first step that fails, so a damaged file is told apart from an absent one, which
// both readers check for first and answer with nullopt.
std::string Plain(const std::string& path) {
    const auto bytes = Host::ReadWholeFile(path);
    if (!bytes) throw std::runtime_error("the file does not read");
    const auto plain = Codec::Decrypt(kKey, *bytes);
    if (!plain) throw std::runtime_error("the file does not decrypt");
    return *plain;
}

// Saves are queued for the writer thread, so a state is on disk once this returns, not when the
// save call does.
void Written() {
    if (!MailCacheManager::WaitForWrites()) throw std::runtime_error("the writer did not finish");
}

// State n: the box index holds mails n-9 .. n of box 1, created at their ids.
Host::Testing::KillTarget IndexTarget(const std::string& path) {
    return {
        "mail box index",
        [](std::uint64_t n) {
            MailCacheManager::Init();
            auto& index = MailCacheManager::LoadBoxMailIDList();
            // Without this the entries of earlier states would stay, and the index would outgrow
            // the window the reader checks.
            index.clear();
            // For n = 3 the loop starts at -6, and the test on id skips everything below 1.
            for (auto id = static_cast<std::int64_t>(n) - kWindow + 1; id <= static_cast<std::int64_t>(n); ++id)
                if (id > 0) MailCacheManager::AddBoxMailID(id, 1, static_cast<double>(id), 0, 0);
            MailCacheManager::SaveBoxMailIDList();
            Written();
        },
        [path]() -> std::optional<std::uint64_t> {
            if (!fs::exists(path)) return std::nullopt;
            const auto index = Codec::DecodeBoxMailIdList(Plain(path));
            if (!index.value || index.value->size() != 1) throw std::runtime_error("the index does not read");
            const auto& entries = index.value->at(1);
            if (entries.empty()) throw std::runtime_error("the index is empty");
            const std::int64_t newest = entries.front().MailId;
            // Newest first, the ids must fall by one and each create time must equal its id.
            // Entries mixed from two states would break the run.
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].MailId != newest - static_cast<std::int64_t>(i) ||
                    entries[i].CreateTime != static_cast<double>(entries[i].MailId))
                    throw std::runtime_error("the index is not one whole state");
            // A run can be unbroken and still too short: newest 25 needs ten entries, newest 4
            // needs four.
            if (entries.size() != static_cast<std::size_t>(std::min<std::int64_t>(newest, kWindow)))
                throw std::runtime_error("the index holds a cut state");
            return static_cast<std::uint64_t>(newest);
        },
    };
}

// State n: mail 1 with a brief and a body of n's length.
Host::Testing::KillTarget MailTarget(const std::string& path) {
    return {
        "mail file",
        [](std::uint64_t n) {
            MailCacheManager::Init();
            Vyn::MailData mail;
            mail.Base.emplace();
            mail.Base->MailId = 1;
            mail.Brief = std::to_string(n);
            // The length changes from state to state (n = 1000 gives 3 bytes). The reader takes n
            // from the brief and rebuilds the body from it, so a brief and a body from different
            // states do not match.
            mail.Body = std::string(n % 997, 'b');
            MailCacheManager::UpdateMail(mail);
            Written();
        },
        [path]() -> std::optional<std::uint64_t> {
            if (!fs::exists(path)) return std::nullopt;
            const auto mail = Codec::DecodeMail(Plain(path));
            if (!mail.value) throw std::runtime_error("the mail does not read");
            const std::uint64_t n = std::stoull(mail.value->Brief);
            if (mail.value->Body != std::string(n % 997, 'b')) throw std::runtime_error("the mail is not whole");
            return n;
        },
    };
}

class MailCacheKillTest : public Host::Testing::HostFixture {};

TEST_F(MailCacheKillTest, CacheFilesKilledMidWriteHoldOneWholeEarlierState) {
    auto settings = *Vyn::Utils::VynSettings::Current();
    settings.MailCacheAESKey = kKey;
    Vyn::Utils::VynSettings::Use(settings);
    // Set before the paths are built, because they lie in this character's folder.
    Vyn::V3SDKManager::Instance()->CharacterInfo().CharacterId = "c1";
    // Paths only: the writer starts in each child.
    const std::string index = MailCacheManager::GetCachingDataPath(MailCacheManager::MailBoxCacheKey, true);
    const std::string mail = MailCacheManager::GetMailCachingDataPath("mail_1", 0);
    const auto report = Host::Testing::RunKills({IndexTarget(index), MailTarget(mail)}, {.kills = 120});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 120);
    // Kills that all fell between saves would show nothing about a half-done write, so at least
    // one has to land inside a save.
    EXPECT_GT(report.midSave, 0);
    // Both targets must also have got past state 20, or the files were hardly rewritten.
    EXPECT_GT(report.lastRead[0], 20u);
    EXPECT_GT(report.lastRead[1], 20u);
}

}  // namespace
