// brask-bot: plays the game's task chain on the virtual clock, from the first scene of the build
// list, without a network, and prints the story of the run: headless, or in the game's window, with
// a screenshot of each view opening and each task completed where asked. Exits 0 once the chain is
// complete, 1 naming the task it could not finish within the game-time limit (or when its window,
// display or screenshots cannot be had), 2 on a bad command line.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/bot/MomentShots.h"
#include "app/bot/PlayBot.h"
#include "app/brask/Boot.h"
#include "app/brask/Options.h"
#include "common/Runtime/Utils/FrameworkHooks.h"
#include "host/effects/Random.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/loop/Application.h"
#include "host/storage/Folders.h"
#include "host/testing/TempFolder.h"
#include "host/window/ScreenPresenter.h"
#include "host/window/Window.h"

namespace {

// One frame of play, in seconds of game time.
constexpr float kStep = 1.0f / 30;
// Real time the game has to bring up its title.
constexpr std::chrono::seconds kStartBound{60};

struct BotOptions {
    int seed = 1;
    double limitSeconds = 1800;
    std::string dataDir;
    // In a window of this size (also the size of screenshots drawn offscreen without one).
    bool window = false;
    int width = 1280, height = 720;
    std::string screenshots;
    bool verbose = false;
    bool help = false;
};

const char* const kUsage =
    "usage: brask-bot [--seed N] [--limit SECONDS] [--data-dir DIR] [--window [WxH]]\n"
    "                 [--screenshots DIR] [--verbose]\n"
    "  --seed N         the seed of the game's random numbers (default 1)\n"
    "  --limit SECONDS  game time the chain must be complete within (default 1800)\n"
    "  --data-dir DIR   root of the save and cache folders (default: fresh temporary ones)\n"
    "  --window [WxH]   play in the game's window, of WxH pixels (default 1280x720); the story\n"
    "                   is the headless one\n"
    "  --screenshots DIR  a PNG file in DIR for each view opened and each task completed, in\n"
    "                   order (001-view-Dialogue-opened.png, ...); drawn offscreen without --window\n"
    "  --verbose        the game's own log on the console between the story's lines\n";

// "WxH" read as the game reads its --window, with its reason when it is no size.
bool ParseSize(const std::string& value, BotOptions& o, std::string& error) {
    const auto game = Brask::App::ParseOptions({"--window", value}, error);
    if (!game) return false;
    o.width = game->windowWidth;
    o.height = game->windowHeight;
    return true;
}

std::optional<BotOptions> Parse(const std::vector<std::string>& args, std::string& error) {
    BotOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (a == "--window") {
            o.window = true;
            // Its size is optional: the next word is one unless it is an option.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-") && !ParseSize(args[++i], o, error))
                return std::nullopt;
            continue;
        }
        if (a != "--seed" && a != "--limit" && a != "--data-dir" && a != "--screenshots") {
            error = "unknown option " + a;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--data-dir" || a == "--screenshots") {
            (a == "--data-dir" ? o.dataDir : o.screenshots) = v;
            continue;
        }
        char* end = nullptr;
        errno = 0;
        if (a == "--seed") {
            const long n = std::strtol(v.c_str(), &end, 10);
            if (end == v.c_str() || *end != '\0' || errno != 0 || n < 0 || n > 0x7fffffff) {
                error = "--seed takes a whole number from 0 to 2147483647, not " + v;
                return std::nullopt;
            }
            o.seed = static_cast<int>(n);
        } else {
            const double s = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || errno != 0 || !(s > 0) || s > 1e6) {
                error = "--limit takes a number of seconds above 0, not " + v;
                return std::nullopt;
            }
            o.limitSeconds = s;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "brask-bot: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // A fresh save every run, unless a folder is given: two runs then tell the same story.
    std::optional<Host::Testing::TempFolder> temp;
    std::string root = options->dataDir;
    if (root.empty()) {
        try {
            root = temp.emplace("brask-bot").path();
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "brask-bot: no temporary folder: %s\n", e.what());
            return 1;
        }
    }
    Host::EngineOptions eo;
    eo.persistentFolder = root + "/persistent";
    eo.cacheFolder = root + "/cache";
    eo.virtualClock = true;
    eo.stepDelta = kStep;
    for (const std::string& folder : {eo.persistentFolder, eo.cacheFolder})
        if (const std::string why = Host::Folders::Prepare(folder); !why.empty()) {
            std::fprintf(stderr, "brask-bot: cannot use the folder %s: %s\n", folder.c_str(), why.c_str());
            return 1;
        }

    if (!options->screenshots.empty())
        if (const std::string why = Host::Folders::Prepare(options->screenshots); !why.empty()) {
            std::fprintf(stderr, "brask-bot: cannot use the screenshot folder %s: %s\n", options->screenshots.c_str(),
                         why.c_str());
            return 1;
        }

    // The story is the output; the game's own log only on request, its complaints counted.
    Host::Log::SetConsoleEnabled(options->verbose);
    int complaints = 0;
    Host::Log::MessageReceived().Add([&complaints](const std::string&, const std::string&, Host::LogType type) {
        if (type != Host::LogType::Log) ++complaints;
    });
    Qor::FrameworkHooks::Install();
    Host::Engine engine(eo);
    Host::Random::InitState(options->seed);
    // The game's window (the screen takes its size before the first scene), or the offscreen
    // context the screenshots are drawn in. A bot asked for a window does not play without one:
    // a headless run would pass for the windowed one.
    std::unique_ptr<Host::ScreenPresenter> presenter;
    if (options->window || !options->screenshots.empty()) {
        std::string why;
        if (options->window) {
            if (auto w = Host::Window::Open(engine, "Brask", options->width, options->height, why))
                presenter = Host::ScreenPresenter::InWindow(engine, std::move(w), why);
        } else {
            presenter = Host::ScreenPresenter::Offscreen(engine, options->width, options->height, why);
        }
        if (!presenter) {
            std::fprintf(stderr, "brask-bot: %s%s\n", options->window ? "" : "no screenshot can be drawn: ", why.c_str());
            return 1;
        }
    }
    Brask::App::Boot(std::nullopt).Forget();

    // The resource system starts on worker threads: the play's clock starts with the title, so that
    // the story does not depend on how fast the machine got there.
    const auto startedAt = std::chrono::steady_clock::now();
    while (!Brask::Bot::PlayBot::TitleShown() && !Host::Application::IsQuitRequested()) {
        if (std::chrono::steady_clock::now() - startedAt > kStartBound) {
            std::fprintf(stderr, "brask-bot: the title did not come up within %lld s\n",
                         static_cast<long long>(kStartBound.count()));
            return 1;
        }
        engine.Step(1, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    Brask::Bot::PlayBot bot(engine.world(), std::cout);
    std::optional<Brask::Bot::MomentShots> shots;
    if (!options->screenshots.empty()) {
        shots.emplace(options->screenshots, *presenter);
        bot.SetMomentListener([&shots](const std::string& line) { shots->Want(line); });
    }
    std::cout << "brask-bot: seed " << options->seed << ", limit " << options->limitSeconds << " s\n";
    const auto frames = static_cast<std::int64_t>(options->limitSeconds / kStep);
    for (std::int64_t i = 0; i < frames && !bot.Finished() && !Host::Application::IsQuitRequested(); ++i) {
        bot.Frame();
        if (shots) shots->BeforeFrame();
        engine.Step(1, kStep);
        // A screenshot that cannot be written ends the screenshots, not the play: the story and its
        // summary stay true, and the run fails at its end.
        if (shots) shots->AfterFrame();
    }
    const bool finished = bot.Finished();
    bot.Summary(finished, options->limitSeconds, complaints);
    std::cout.flush();
    engine.Shutdown();
    if (shots && !shots->error().empty()) {
        std::fprintf(stderr, "brask-bot: %s\n", shots->error().c_str());
        return 1;
    }
    return finished ? 0 : 1;
}
