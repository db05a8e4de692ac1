// brask-gameserver: runs the loopback game server on 127.0.0.1 for playing the game against it,
// prints one line per message, writes the game-server file the game takes
// (`brask --game-server FILE`) and stops on Ctrl-C.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "app/ServerConsole.h"
#include "host/testing/gameserver/GameServer.h"
#include "host/testing/gameserver/GameServerFile.h"

namespace {

const char* const kUsage =
    "usage: brask-gameserver [--file FILE] [--port N]\n"
    "  --file FILE  where to write the game-server file (default: gameserver.json in the current folder)\n"
    "  --port N     the port to listen on (default: any free one)\n"
    "  --help       show this text\n";

// Held for a whole line and its flush, so messages reported from different threads do not mix.
std::mutex g_printing;

// Handed to the server as its observer. The clock is read before waiting for the lock, so a line
// bears the time it was reported, not the time it was printed. The flush makes lines appear at
// once when stdout is a pipe.
void Print(const std::string& line) {
    const std::string clock = Brask::App::ClockText();
    std::lock_guard lock(g_printing);
    std::printf("%s %s\n", clock.c_str(), line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string file = "gameserver.json";
    Host::Testing::LoopbackGameServerSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An empty or absent value fails this condition and ends in the last branch, which reports
        // the option itself.
        if (a == "--file" && i + 1 < argc && argv[i + 1][0] != '\0') {
            file = argv[++i];
        } else if (a == "--port" && i + 1 < argc) {
            const std::string v = argv[++i];
            int port = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            // from_chars stops at the first character that is not part of the number, so the end
            // has to be compared too: "80x" parses as 80 but leaves the x. An empty value sets ec,
            // and "70000" parses but is out of range.
            if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
                std::fprintf(stderr, "brask-gameserver: --port takes a number from 0 to 65535, not '%s'\n", v.c_str());
                return 2;
            }
            settings.port = port;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "brask-gameserver: unknown option or missing value '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }

    // The server's threads inherit this mask, so Ctrl-C reaches only the wait below.
    sigset_t stopSignals = Brask::App::BlockStopSignals();

    Host::Testing::LoopbackGameServer server(settings);
    // Set before Start, so the observer is in place when the first message arrives.
    server.SetObserver(Print);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "brask-gameserver: %s\n", error.c_str());
        return 1;
    }
    // Made absolute so that the printed command works from another folder.
    const std::string path = std::filesystem::absolute(file).string();
    // Built after Start has succeeded, since with no --port the port is not known earlier.
    const Host::Testing::GameServerFile record{"127.0.0.1", server.Port(), server.PublicKey()};
    if (!record.Write(path, error)) {
        std::fprintf(stderr, "brask-gameserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("gameserver: listening on 127.0.0.1:%d\n", server.Port());
    std::printf("gameserver: game-server file %s\n", path.c_str());
    std::printf("gameserver: play with  scripts/play --game-server %s\n", path.c_str());
    std::printf("gameserver: Ctrl-C stops it\n");
    std::fflush(stdout);

    int signal = 0;
    // sigwait needs the signals to be blocked already, which was done above. The main thread
    // sleeps here while the server works.
    sigwait(&stopSignals, &signal);
    std::printf("gameserver: stopping\n");
    server.Stop();
    // The key pair was this run's only.
    ::unlink(path.c_str());
    return 0;
}
