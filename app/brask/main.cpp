// brask: the game executable. Starts the host, loads the first scene, runs frames until quit (or
// --frames N), and shuts down cleanly.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/brask/Options.h"
#include "common/Runtime/Utils/FrameworkHooks.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/scene/SceneManager.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "brask";
    std::string error;
    const auto options = Brask::App::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "brask: %s\n%s", error.c_str(), Brask::App::Usage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Brask::App::Usage(program).c_str(), stdout);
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

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Host::EngineOptions eo;
    if (!options->dataDir.empty()) {
        eo.persistentFolder = options->dataDir + "/persistent";
        eo.cacheFolder = options->dataDir + "/cache";
    }
    eo.headless = options->headless;

    // The framework's per-frame registries, timers and main-thread queues ride on every engine.
    Qor::FrameworkHooks::Install();
    Host::Engine engine(eo);
    if (services) {
        Host::Log::Info("Services file: " + services->Path());
        Vyn::ServicesFile::Use(std::move(*services));
    }
    engine.loop().AddHook(Host::LoopPhase::FrameStart, Host::HookOrder::Input, [] {
        if (g_stop) Host::Application::Quit(0);
    });

    // The first scene of the content's build list; an empty "Boot" scene when the content has none.
    if (Host::SceneManager::BuildList().empty() && !Host::SceneManager::LoadBuildListFile())
        Host::SceneManager::Register("Boot", [](Host::Scene&) {});
    if (!Host::SceneManager::LoadScene(0)) return 1;
    Host::Log::Info("Loaded scene \"" + Host::SceneManager::GetActiveScene()->name() + "\"");

    const int code = engine.Run(options->frames);
    Host::Log::Info("Shut down after " + std::to_string(Host::Time::FrameCount()) + " frames");
    return code;
}
