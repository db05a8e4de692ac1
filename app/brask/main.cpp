// brask: the game executable. Starts the host, the resource system and the first scene, runs frames
// until quit (or --frames N), and shuts down cleanly.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/brask/Boot.h"
#include "app/brask/GameServerDriver.h"
#include "app/brask/Options.h"
#include "common/Runtime/Utils/FrameworkHooks.h"
#include "game/HotFix/Runtime/ILFixSettings.h"
#include "game/HotFix/Runtime/ILPatchMgr.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/engine/Engine.h"
#include "host/storage/Folders.h"
#include "host/testing/TempFolder.h"
#include "platform/android/VynNetwork.h"
#include "resources/Runtime/ResourceMgr.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = Brask::App::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "brask: %s\n%s", error.c_str(), Brask::App::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Brask::App::Usage().c_str(), stdout);
        return 0;
    }

    std::optional<Vyn::ServicesFile> services;
    if (!options->servicesFile.empty()) {
        services = Vyn::ServicesFile::Load(options->servicesFile, error);
        if (!services) {
            std::fprintf(stderr, "brask: %s\n", error.c_str());
            return 2;
        }
    }

    std::optional<Host::Testing::GameServerFile> gameServer;
    if (!options->gameServerFile.empty()) {
        gameServer = Host::Testing::GameServerFile::Load(options->gameServerFile, error);
        if (!gameServer) {
            std::fprintf(stderr, "brask: %s\n", error.c_str());
            return 2;
        }
    }

    Host::EngineOptions eo;
    eo.persistentFolder =
        options->dataDir.empty() ? Host::Folders::DefaultPersistent() : options->dataDir + "/persistent";
    eo.cacheFolder = options->dataDir.empty() ? Host::Folders::DefaultTemporaryCache() : options->dataDir + "/cache";
    eo.virtualClock = options->unpaced;
    eo.sound = !options->mute;

    // Saves go to the persistent folder: a game that cannot keep them must not start and lose the
    // player's progress. The cache only saves work, so the game runs on without it.
    if (const std::string why = Host::Folders::Prepare(eo.persistentFolder); !why.empty()) {
        std::fprintf(stderr, "brask: cannot use the persistent folder %s: %s\n", eo.persistentFolder.c_str(),
                     why.c_str());
        return 1;
    }
    Host::Log::Info("Content folder: " + Host::Folders::DefaultPackaged());
    Host::Log::Info("Persistent folder: " + eo.persistentFolder);
    Host::Log::Info("Cache folder: " + eo.cacheFolder);
    std::fflush(stdout);  // before a warning on stderr, so that a terminal shows them in order
    // Without it, this run keeps its cache (the bundle cache the resource system watches among it)
    // in a temporary folder of its own, removed at the end.
    std::optional<Host::Testing::TempFolder> runCache;
    if (const std::string why = Host::Folders::Prepare(eo.cacheFolder); !why.empty()) {
        std::fprintf(stderr, "brask: warning: cannot use the cache folder %s: %s\n", eo.cacheFolder.c_str(),
                     why.c_str());
        try {
            eo.cacheFolder = runCache.emplace("brask-cache").path();
        } catch (const std::runtime_error&) {
            // No temporary folder either: the run goes on with the cache it cannot use.
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // The framework's per-frame registries, timers and main-thread queues ride on every engine.
    Qor::FrameworkHooks::Install();
    Host::Engine engine(eo);
    if (services) {
        Host::Log::Info("Services file: " + services->Path());
        // The services client's Android stand-ins answer only on that platform kind, and its
        // network library trusts the development services' authority.
        Host::Platform::SetKind(Host::PlatformKind::Android);
        const std::string ca = services->Get("ca_file").value_or("");
        Platform::Android::VynNetwork::Configure([ca](auto& s) { s.extraCaFile = ca; });
        Vyn::ServicesFile::Use(std::move(*services));
    }
    if (gameServer) Brask::App::GameServerDriver::Start(engine, *gameServer);
    // The content server lays its bundles out for the Android kind, which the game then plays as.
    if (options->contentRoot) Host::Platform::SetKind(Host::PlatformKind::Android);
    engine.loop().AddHook(Host::LoopPhase::FrameStart, Host::HookOrder::Input, [] {
        if (g_stop) Host::Application::Quit(0);
    });

    // The resource system, then the packaged hot-fix patches (before any patched operation runs),
    // then the first scene, whose boot object starts the services layer. Without a public key no
    // patch could be accepted, so the packaged ones are not even opened.
    const auto loadPatches = [] {
        ILPatchMgr::Init(
            [](const std::string& path) -> std::unique_ptr<Qor::Stream> {
                return Qor::ResourceMgr::LoadTextUnmanagedStream(path);
            },
            [](const std::string&) { return !ILFixSettings::PatchPublicKey().empty(); }, nullptr, true);
    };
    Brask::App::Boot(options->contentRoot, options->displayKey, loadPatches).Forget();

    const auto start = std::chrono::steady_clock::now();
    const int code = engine.Run(options->frames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[128];
    std::snprintf(line, sizeof line, "Shut down after %lld frames in %.2f s",
                  static_cast<long long>(engine.time().frameCount), seconds);
    Host::Log::Info(line);
    return code;
}
