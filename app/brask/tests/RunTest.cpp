// The game executable as a player starts it: what a run prints, and how it refuses folders it
// cannot use and options it does not understand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "host/render/ImageFormats.h"
#include "host/testing/TempFolder.h"
#include "host/testing/gameserver/GameServer.h"
#include "host/testing/gameserver/GameServerFile.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunTest : public ::testing::Test {
protected:
    Host::Testing::TempFolder folder{"brask-run"};
    const fs::path dir = folder.path();
    // The read-only case takes the rights a removal needs.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "data" / "persistent", fs::perms::owner_all, ec);
    }

    // Runs the game without a display (as CI has none), or with `env` before it: "xvfb-run -a" for
    // a virtual display of its own.
    Result Brask(const std::string& args, const std::string& exe = BRASK_EXE,
                 const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY") {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const std::string command = env + " " + Quoted(exe) + " " + args + " > " + Quoted(out) + " 2> " + Quoted(err);
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }
    std::string Data() const { return Quoted((dir / "data").string()); }
    std::string Folder(const char* name) const { return (dir / "data" / name).string(); }
};

TEST_F(RunTest, AQuietRunNamesItsFoldersAndEndsWithFramesAndWallTime) {
    // Frames on the real clock, enough for the resource system's start on a pool thread to end
    // and the first scenes to load on a loaded machine too.
    // (Mute: a machine without a sound card says so in a line of its own.)
    const Result r = Brask("--headless --mute --frames 120 --data-dir " + Data());
    ASSERT_EQ(r.status, 0) << r.err;
    // Nothing went wrong, so nothing is on stderr.
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    std::string content, persistent, cache, line;
    std::getline(lines, content);
    std::getline(lines, persistent);
    std::getline(lines, cache);
    EXPECT_EQ(content.rfind("Content folder: /", 0), 0u) << content;
    EXPECT_EQ(persistent, "Persistent folder: " + Folder("persistent"));
    EXPECT_EQ(cache, "Cache folder: " + Folder("cache"));
    // Then the store channels' registration before the first scene (the Flexion channel's one
    // line), the services layer's start-up, from its first line to its last, saying that no
    // services are configured, the first scene, then the end.
    std::vector<std::string> rest;
    while (std::getline(lines, line)) rest.push_back(line);
    ASSERT_GE(rest.size(), 6u) << r.out;
    EXPECT_EQ(rest[0], "sdkvyn: FlexionSDKInitSetUp...1");
    EXPECT_EQ(rest[1], "SDK.Init Start ....");
    // (The app-platform SDK's worker thread may log in between.)
    const auto end = std::find(rest.begin(), rest.end(), "SDK.Init End ....");
    ASSERT_NE(end, rest.end()) << r.out;
    EXPECT_NE(std::find(rest.begin() + 2, end, Qor::SDKHandler::kNoServicesLine), end) << r.out;
    EXPECT_NE(std::find(end, rest.end(), "Scene: Boot"), rest.end()) << r.out;
    const std::string& last = rest.back();
    EXPECT_EQ(last.rfind("Shut down after 120 frames in ", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - 2), " s") << last;
    // Checking that the folders take files leaves nothing behind in them.
    for (const auto& entry : fs::recursive_directory_iterator(dir / "data"))
        EXPECT_EQ(entry.path().filename().string().find("probe"), std::string::npos) << entry.path();
}

TEST_F(RunTest, TheLogLevelKeepsLessSevereLinesOffTheConsole) {
    // The folders are the engine log's first info lines, written before any frame; a healthy run
    // logs no warning or error, so below info the console holds nothing of the engine log.
    const struct {
        const char* level;
        bool infoLines;
    } cases[] = {{"error", false}, {"warning", false}, {"info", true}, {"debug", true}};
    for (const auto& c : cases) {
        const Result r =
            Brask(std::string("--headless --unpaced --frames 3 --log-level ") + c.level + " --data-dir " + Data());
        ASSERT_EQ(r.status, 0) << c.level << r.err;
        EXPECT_EQ(r.out.rfind("Content folder: /", 0) == 0, c.infoLines) << c.level << r.out;
        if (!c.infoLines) {
            EXPECT_EQ(r.out, "") << c.level;
        }
        EXPECT_EQ(r.err, "") << c.level;
    }
}

TEST_F(RunTest, APersistentFolderItCannotUseStopsTheGameBeforeAnyScene) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "persistent") << "not a folder";
    const Result r = Brask("--unpaced --frames 3 --data-dir " + Data());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "") << "nothing of a run starts";
    EXPECT_EQ(r.err, "brask: cannot use the persistent folder " + Folder("persistent") + ": Not a directory\n");
}

TEST_F(RunTest, AReadOnlyPersistentFolderStopsTheGame) {
    const fs::path persistent = dir / "data" / "persistent";
    fs::create_directories(persistent);
    fs::permissions(persistent, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes into a read-only folder anyway (as CI runs): the game then runs in a user
    // namespace of its own, where it keeps its owner's rights on its files but no right to
    // override them.
    std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY";
    if (std::ofstream(persistent / "probe")) {
        fs::remove(persistent / "probe");
        const std::string probe = "unshare -U sh -c " + Quoted("touch " + Quoted((persistent / "probe").string())) +
                                  " 2> /dev/null";
        const bool namespaces = std::system("unshare -U true 2> /dev/null") == 0;
        if (!namespaces || std::system(probe.c_str()) == 0 || fs::exists(persistent / "probe")) {
            fs::remove(persistent / "probe");
            GTEST_SKIP() << "this user writes into a read-only folder, and no user namespace takes that right away";
        }
        env = "unshare -U " + env;
    }
    const Result r = Brask("--unpaced --frames 3 --data-dir " + Data(), BRASK_EXE, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brask: cannot use the persistent folder " + persistent.string() + ": Permission denied\n");
}

TEST_F(RunTest, ACacheFolderItCannotUseIsAWarningAndTheGamePlaysOn) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "cache") << "not a folder";
    const Result r = Brask("--unpaced --frames 3 --data-dir " + Data());
    EXPECT_EQ(r.status, 0);
    const std::string warning =
        "brask: warning: cannot use the cache folder " + Folder("cache") + ": Not a directory\n";
    EXPECT_EQ(r.err.rfind(warning, 0), 0u) << r.err;
    EXPECT_NE(r.out.find("Shut down after 3 frames"), std::string::npos) << r.out;
}

TEST_F(RunTest, WithoutADisplayOrAGlContextItSaysSoInOneLineAndRunsHeadless) {
    struct Case {
        std::string env;
        std::string args;
        std::string line;  // the first line on stderr, up to its reason's end; empty: none
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY", "",
         "brask: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n"},
        // A display named that is not there: SDL cannot start on it.
        {"env -u WAYLAND_DISPLAY DISPLAY=:" + std::to_string(9000 + getpid() % 900), "", "brask: no display ("},
        // A display whose GL driver offers no OpenGL ES 3.0.
        {"xvfb-run -a env MESA_GLES_VERSION_OVERRIDE=2.0", "", "brask: no OpenGL ES 3.0 context for the window: "},
        {"env -u DISPLAY -u WAYLAND_DISPLAY", "--headless", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + " " + c.args);
        // Mute: a machine without a sound card says so too, and this is about the display.
        const Result r = Brask("--unpaced --mute --frames 3 --data-dir " + Data() + " " + c.args, BRASK_EXE, c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Shut down after 3 frames"), std::string::npos) << r.out;
        if (c.line.empty()) {
            EXPECT_EQ(r.err.find("brask:"), std::string::npos) << r.err;
            continue;
        }
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        const std::string first = r.err.substr(0, r.err.find('\n') + 1);
        EXPECT_EQ(first.substr(first.size() - std::string("; running headless\n").size()), "; running headless\n")
            << first;
        EXPECT_EQ(r.err.find("brask:", 1), std::string::npos) << "one line only: " << r.err;
    }
}

// The PNG file's size and pixels (bottom row first).
struct Picture {
    int width = 0, height = 0;
    std::vector<Host::Color32> pixels;
};
Picture ReadPicture(const fs::path& path) {
    Picture p;
    const std::string bytes = Slurp(path);
    Host::DecodedImage image;
    std::string error;
    EXPECT_TRUE(Host::ImageFormats::ReadPng(Host::ToBytes(bytes), Host::ImageLimits{}, true, image, error))
        << path << ": " << error;
    p.width = image.width;
    p.height = image.height;
    p.pixels = std::move(image.pixels);
    return p;
}

TEST_F(RunTest, TheScreenshotIsTheLastFrameInTheWindowAndOffscreenWithoutADisplay) {
    const fs::path window = dir / "window.png", offscreen = dir / "offscreen.png";
    const std::string args = "--unpaced --frames 5 --window 320x200 --data-dir " + Data() + " --screenshot ";
    const Result shown = Brask(args + Quoted(window.string()), BRASK_EXE, "xvfb-run -a");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err.find("brask:"), std::string::npos) << "a window opened: " << shown.err;
    EXPECT_NE(shown.out.find("Screenshot: " + window.string() + " (320x200)\n"), std::string::npos) << shown.out;
    const Result hidden = Brask(args + Quoted(offscreen.string()));
    ASSERT_EQ(hidden.status, 0) << hidden.err;
    EXPECT_NE(hidden.out.find("Screenshot: " + offscreen.string() + " (320x200)\n"), std::string::npos) << hidden.out;

    // The same frame, drawn in the window and offscreen by the same renderer.
    const Picture a = ReadPicture(window), b = ReadPicture(offscreen);
    ASSERT_EQ(a.width, 320);
    ASSERT_EQ(a.height, 200);
    ASSERT_EQ(b.width, 320);
    ASSERT_EQ(b.height, 200);
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Host::Color32 p = a.pixels[i], q = b.pixels[i];
        EXPECT_EQ(p.a, 255) << "the screen is opaque";
        if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differing;
    }
    EXPECT_EQ(differing, 0);

    // A screenshot that cannot be written fails the run with the reason.
    std::ofstream(dir / "file") << "in the way";
    const Result blocked = Brask(args + Quoted((dir / "file" / "shot.png").string()));
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("brask: cannot write the screenshot " + (dir / "file" / "shot.png").string() + ": "),
              std::string::npos)
        << blocked.err;
}

TEST_F(RunTest, AnOptionErrorGivesTheReasonTheUsageAndStatus2) {
    // Started through another name, the usage text still names the game.
    const fs::path other = dir / "game";
    fs::create_symlink(BRASK_EXE, other);
    const Result r = Brask("--frames 99999999999999999999", other.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("brask: --frames 99999999999999999999 is out of range; the largest accepted is "
                          "9223372036854775807\nusage: brask [",
                          0),
              0u)
        << r.err;
}

TEST_F(RunTest, WithAGameServerFileTheGameConnectsAndItsHelloIsAnswered) {
    Host::Testing::LoopbackGameServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const std::string file = (dir / "gameserver.json").string();
    ASSERT_TRUE((Host::Testing::GameServerFile{"127.0.0.1", server.Port(), server.PublicKey()}.Write(file, error)))
        << error;
    // Ten seconds of paced frames: the key exchange under the sanitizers on a loaded machine takes
    // a while.
    const Result r = Brask("--frames 600 --data-dir " + Data() + " --game-server " + Quoted(file));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Game server: hello brask (session 1)"), std::string::npos) << r.out;
    ASSERT_EQ(server.ReceivedMessages().size(), 1u);
    EXPECT_EQ(server.ReceivedMessages()[0].name, "Hello");
}

TEST_F(RunTest, AGameServerFileItCannotReadStopsTheGameWithTheReason) {
    std::ofstream(dir / "bad.json") << R"({"address": "127.0.0.1", "port": 70000, "publicKey": "k"})";
    const Result r = Brask("--game-server " + Quoted((dir / "bad.json").string()));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "brask: the game-server file " + (dir / "bad.json").string() + " has no \"port\" from 1 to 65535\n");
}

}  // namespace
