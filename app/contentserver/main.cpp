// brask-content: serves a content server folder (what `bundlepack --server DIR` lays out) on
// 127.0.0.1 for playing the game against it (`brask --content-root URL`), prints the root URL and
// one line per answered request, and stops on Ctrl-C.

#include <csignal>
#include <cstdio>
#include <string>

#include "app/ServerConsole.h"
#include "host/testing/services/ContentServer.h"

namespace {

using Host::Testing::Services::ContentRequest;
using Host::Testing::Services::ContentServer;

const char* const kUsage =
    "usage: brask-content --dir DIR\n"
    "  --dir DIR  the folder to serve (the packer's --server folder)\n"
    "  --help     show this text\n";

// Time, method, path, the range asked for and the status answered.
void Print(const ContentRequest& request) {
    const std::string clock = Brask::App::ClockText();
    const std::string range = request.range.empty() ? "" : " (" + request.range + ")";
    std::printf("%s %-4s %s%s -> %d\n", clock.c_str(), request.method.c_str(), request.path.c_str(), range.c_str(),
                request.status);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
            folder = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "brask-content: unknown option or missing value '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The server's threads inherit this mask, so Ctrl-C reaches only the wait below.
    sigset_t stopSignals = Brask::App::BlockStopSignals();

    ContentServer server(folder);
    if (!server.Start()) {
        std::fputs("brask-content: no port could be bound on 127.0.0.1\n", stderr);
        return 1;
    }
    std::printf("content: serving %s\n", folder.c_str());
    std::printf("content: play with  scripts/play --content-root %s\n", server.Url("").c_str());
    std::printf("content: Ctrl-C stops it\n");
    std::fflush(stdout);

    // The requests in the order they came, each once its answer has gone out.
    std::size_t printed = 0;
    const timespec poll{0, 50'000'000};
    for (;;) {
        const auto requests = server.Requests();
        while (printed < requests.size() && requests[printed].status != 0) Print(requests[printed++]);
        if (sigtimedwait(&stopSignals, nullptr, &poll) > 0) break;
    }
    std::printf("content: stopping\n");
    server.Stop();
    return 0;
}
