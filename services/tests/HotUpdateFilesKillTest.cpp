// The self-update's stored files under kill -9: a download records the package in the history,
// then stores the package, its signature and the version, each written whole; a kill anywhere
// leaves every file whole, none ahead of the one written before it, the package replaced always
// in the history, and the next start removes what an interrupted write left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "host/storage/CodeHistory.h"
#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"
#include "services/Runtime/Core/HotUpdatePackage.h"
#include "services/Runtime/Core/HotUpdateResVersionManager.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::HotUpdatePackage;
using Vyn::HotUpdateResVersionManager;

// The bytes of state n of a file: its name, the number and a tail whose length the number gives.
std::string Content(const std::string& name, std::uint64_t n) {
    return name + " " + std::to_string(n) + " " + std::string(n * 7919 % 60000, 'x');
}

// The state a file holds; 0 when there is none. Throws for a file that is not whole.
std::uint64_t Held(const std::string& path, const std::string& name) {
    if (!fs::exists(path)) return 0;
    const auto bytes = HotUpdatePackage::ReadFile(path, 1u << 20);
    const std::string text(bytes.begin(), bytes.end());
    const std::uint64_t n = text.rfind(name + " ", 0) == 0 ? std::stoull(text.substr(name.size() + 1)) : 0;
    if (n == 0 || text != Content(name, n)) throw std::runtime_error(path + " is not whole");
    return n;
}

// What the history records for state n of the package: the digest of a short text of it (the
// loader records the package's own digest; here the order of the files is what counts).
std::string Recorded(std::uint64_t n) {
    return Host::CodeHistory::DigestOf(Host::ByteView("package " + std::to_string(n)));
}

// The state the history holds: the n it names installed, at or after the stored `package` (kills
// between the history and the package leave it ahead); 0 for none. Throws for a history that
// cannot be read, names an older package, or has lost the stored package that it replaced.
std::uint64_t HistoryHeld(const std::string& path, std::uint64_t package) {
    std::string error;
    const auto history = Host::CodeHistory::Load(path, &error);
    if (!history) throw std::runtime_error(error);
    const auto installed = history->Installed(HotUpdatePackage::kHistoryKey);
    if (!installed) return 0;
    for (std::uint64_t n = std::max<std::uint64_t>(package, 1); n < package + 100000; ++n) {
        if (*installed != Recorded(n)) continue;
        if (package > 0 && n != package && !history->IsReplaced(Recorded(package)))
            throw std::runtime_error("the history lost the stored package that it replaced");
        return n;
    }
    throw std::runtime_error("the history names a package older than the one stored");
}

Host::Testing::KillTarget SelfUpdateTarget(const std::string& folder) {
    const std::string history = folder + "/" + HotUpdatePackage::kHistoryName;
    const std::string package = folder + "/Vyn.HotUpdate.dll.bytes";
    const std::string signature = folder + "/" + HotUpdatePackage::kSignatureName;
    const std::string version = folder + "/resource_version.json";
    return {
        "self-update history, package, signature, version",
        [=](std::uint64_t n) {
            auto record = Host::CodeHistory::Load(history);
            if (!record) throw std::runtime_error("the history cannot be read");
            record->Install(HotUpdatePackage::kHistoryKey, Recorded(n));
            if (!record->Save(history)) throw std::runtime_error("the history cannot be written");
            HotUpdatePackage::WriteFileAtomically(package, Host::ByteView(Content("package", n)));
            HotUpdatePackage::WriteFileAtomically(signature, Host::ByteView(Content("signature", n)));
            HotUpdatePackage::WriteFileAtomically(version,
                                                  Host::ByteView(HotUpdateResVersionManager::Write(std::to_string(n))));
        },
        [=]() -> std::optional<std::uint64_t> {
            // As the next start does before it loads the package.
            HotUpdatePackage::RemoveInterruptedWrites(folder, version);
            Host::RemoveStaleTemporaries(history);
            const std::uint64_t stored = Held(package, "package");
            std::vector<std::uint64_t> held{HistoryHeld(history, stored), stored, Held(signature, "signature"), 0};
            if (fs::exists(version)) {
                const auto bytes = HotUpdatePackage::ReadFile(version, 4096);
                const auto info = HotUpdateResVersionManager::Read(std::string(bytes.begin(), bytes.end()));
                if (!info || !info->Version) throw std::runtime_error("the version file holds no version");
                held[3] = std::stoull(*info->Version);
            }
            return Host::Testing::StateOfOrderedWrites(held, "file");
        },
        package,
    };
}

class HotUpdateFilesKillTest : public Vyn::Testing::VynLogFixture {};

TEST_F(HotUpdateFilesKillTest, AKilledStoreLeavesWholeFilesInOrderAndNoTemporary) {
    Host::Testing::TempFolder folder{"hotupdate-kill"};
    const auto report = Host::Testing::RunKills({SelfUpdateTarget(folder.path())}, {.kills = 200});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    EXPECT_GT(report.midSaveOf[0], 0);
    EXPECT_GT(report.lastRead[0], 50u);
    // Nothing but the four files is left, of whatever name an interrupted write chose.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "Vyn.HotUpdate.dll.bytes" || name == HotUpdatePackage::kSignatureName ||
                    name == HotUpdatePackage::kHistoryName || name == "resource_version.json")
            << name;
    }
}

}  // namespace
