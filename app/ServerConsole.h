// What the loopback servers' executables share on the console: Ctrl-C and SIGTERM held back for
// one wait of the main thread, and the wall-clock time that starts each printed line.
#pragma once

#include <pthread.h>

#include <csignal>
#include <ctime>
#include <string>

namespace Brask::App {

// Blocks SIGINT and SIGTERM in the calling thread and in every thread it starts afterwards (call
// it before starting the servers), so that only a sigwait on the returned set receives them.
inline sigset_t BlockStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

// The local time as "HH:MM:SS".
inline std::string ClockText() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
    return clock;
}

}  // namespace Brask::App
