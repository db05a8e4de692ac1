#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "host/storage/SaveStore.h"
#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"

namespace {

using namespace Host;
namespace fs = std::filesystem;

// The text every saved state carries beside its number: its length changes with the number, so
// that a file cut short or mixed from two states cannot read as either.
std::string StateText(std::uint64_t n) {
    return "state " + std::to_string(n) + " " + std::string(n % 97, static_cast<char>('a' + n % 26));
}

class KillSaveTest : public ::testing::Test {
protected:
    Testing::TempFolder folder_{"brask-kill"};
    const std::string& dir_ = folder_.path();
};

// The save-game store: one list whose length and items are its state's number.
Testing::KillTarget SaveFileTarget(const std::string& dir) {
    SaveSettings settings;
    settings.path = dir + "/SaveFile.json";
    return {
        "save file",
        [settings](std::uint64_t n) {
            SaveStore::Save("state", std::vector<std::int64_t>(1 + n % 200, static_cast<std::int64_t>(n)), settings);
            SaveStore::Save("text", StateText(n), settings);
        },
        [settings]() -> std::optional<std::uint64_t> {
            if (!fs::exists(settings.path)) return std::nullopt;
            const auto list = SaveStore::Load<std::vector<std::int64_t>>("state", settings);
            if (list.empty() || list.size() != 1 + static_cast<std::uint64_t>(list[0]) % 200)
                throw std::runtime_error("the list does not hold one whole state");
            for (std::int64_t v : list)
                if (v != list[0]) throw std::runtime_error("the list mixes states");
            const auto n = static_cast<std::uint64_t>(list[0]);
            // The text is saved second, so it holds this state or an earlier one (a kill between the
            // two saves leaves it behind), and whole.
            const std::string text = SaveStore::Load<std::string>("text", std::string(), settings);
            if (!text.empty()) {
                const std::uint64_t m = std::stoull(text.substr(6));
                if (m > n || text != StateText(m))
                    throw std::runtime_error("the text \"" + text + "\" is not a whole state up to " +
                                             std::to_string(n));
            }
            return n;
        },
    };
}

// The preference store: three values written by one save.
Testing::KillTarget PreferencesTarget(const std::string& dir) {
    const std::string path = dir + "/prefs.json";
    auto store = std::make_shared<std::unique_ptr<PreferenceStore>>();
    return {
        "preferences",
        [path, store](std::uint64_t n) {
            if (!*store) *store = std::make_unique<PreferenceStore>(path);
            PreferenceStore& s = **store;
            s.SetInt("seq", static_cast<int>(n));
            s.SetString("text", StateText(n));
            s.SetFloat("half", static_cast<float>(n) * 0.5f);
            if (!s.Save()) throw std::runtime_error("the preferences were not saved");
        },
        [path]() -> std::optional<std::uint64_t> {
            // Opened as a start opens it, file or none: a kill inside the very first save leaves
            // only its temporary, which the opening removes.
            const bool existed = fs::exists(path);
            PreferenceStore s(path);
            if (!existed) return std::nullopt;
            if (!fs::exists(path)) throw std::runtime_error("the file was unreadable and set aside");
            const int n = s.GetInt("seq", -1);
            if (n < 1) throw std::runtime_error("no sequence number");
            const auto seq = static_cast<std::uint64_t>(n);
            if (s.GetString("text") != StateText(seq) || s.GetFloat("half") != static_cast<float>(n) * 0.5f)
                throw std::runtime_error("the values mix states");
            return seq;
        },
        path,
    };
}

TEST_F(KillSaveTest, FilesKilledMidSaveHoldOneWholeEarlierState) {
    const auto report = Testing::RunKills({SaveFileTarget(dir_), PreferencesTarget(dir_)}, {.kills = 200});
    for (const std::string& f : report.failures) ADD_FAILURE() << f;
    EXPECT_EQ(report.kills, 200);
    // The moments fell inside saves, and both files went through many states.
    EXPECT_GT(report.midSave, 0);
    ASSERT_EQ(report.lastRead.size(), 2u);
    EXPECT_GT(report.lastRead[0], 20u);
    EXPECT_GT(report.lastRead[1], 20u);
    std::printf("kill harness: %d of %d kills mid-save; last states read %llu and %llu\n", report.midSave, report.kills,
                static_cast<unsigned long long>(report.lastRead[0]),
                static_cast<unsigned long long>(report.lastRead[1]));
}

// A file rewritten in place, the way the stores must not write: the harness finds it cut short.
TEST_F(KillSaveTest, AFileRewrittenInPlaceIsCaughtCutShort) {
    const std::string path = dir_ + "/inplace.txt";
    Testing::KillTarget inPlace{
        "in-place file",
        [path](std::uint64_t n) {
            const std::string text = StateText(n) + "\n";
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) throw std::runtime_error("cannot open");
            const std::size_t half = text.size() / 2;
            bool ok = ::write(fd, text.data(), half) == static_cast<ssize_t>(half) && ::fsync(fd) == 0;
            ok = ok && ::write(fd, text.data() + half, text.size() - half) == static_cast<ssize_t>(text.size() - half);
            ::close(fd);
            if (!ok) throw std::runtime_error("cannot write");
        },
        [path]() -> std::optional<std::uint64_t> {
            if (!fs::exists(path)) return std::nullopt;
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.size() < 8 || text.back() != '\n') throw std::runtime_error("cut short");
            const std::uint64_t n = std::stoull(text.substr(6));
            if (text != StateText(n) + "\n") throw std::runtime_error("not one state");
            return n;
        },
    };
    const auto report = Testing::RunKills({inPlace}, {.kills = 50});
    EXPECT_EQ(report.kills, 50);
    EXPECT_FALSE(report.failures.empty());
}

}  // namespace
