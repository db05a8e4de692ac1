#include "host/testing/KillHarness.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "host/storage/AtomicFile.h"

namespace Host::Testing {

namespace {

// What the child tells the parent, in memory both share: per target, the sequence number of the
// last save begun and of the last one finished.
struct Progress {
    std::atomic<std::uint64_t> begun{0};
    std::atomic<std::uint64_t> finished{0};
};

// Saves every target in turn, forever; the first round starts at target `first`, so that each
// target is the one under way early in a child's life as often as the others.
[[noreturn]] void ChildLoop(const std::vector<KillTarget>& targets, Progress* progress, std::uint64_t next,
                            std::size_t first) {
    for (std::uint64_t sequence = next;; ++sequence, first = 0) {
        for (std::size_t i = first; i < targets.size(); ++i) {
            progress[i].begun.store(sequence);
            try {
                targets[i].save(sequence);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kill harness: saving %s failed: %s\n", targets[i].name.c_str(), e.what());
                ::_exit(3);
            }
            progress[i].finished.store(sequence);
        }
    }
}

// The threads of this process besides the calling one (a race checker's own helper thread not
// counted): a forked child inherits their locks as they stood, so that the count is printed with
// the kills.
int OtherThreads() {
    std::error_code ec;
    int threads = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++threads;
#if defined(__SANITIZE_THREAD__)
    --threads;
#endif
    return std::max(threads - 1, 0);
}

}  // namespace

std::optional<std::uint64_t> StateOfOrderedWrites(const std::vector<std::uint64_t>& held, const std::string& entry) {
    for (std::size_t i = 1; i < held.size(); ++i)
        if (held[i] > held[i - 1])
            throw std::runtime_error(entry + std::to_string(i - 1) + " lost state " + std::to_string(held[i]));
    if (held.empty() || held.back() == 0) return std::nullopt;
    return held.back();
}

KillReport RunKills(const std::vector<KillTarget>& targets, const KillOptions& options) {
    KillReport report;
    report.lastRead.assign(targets.size(), 0);
    report.midSaveOf.assign(targets.size(), 0);
    std::printf("kill harness: %d kills, seed %u, %d other threads\n", options.kills, options.seed, OtherThreads());
    std::fflush(stdout);
    void* shared =
        ::mmap(nullptr, sizeof(Progress) * targets.size(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        report.failures.push_back("cannot map the shared progress");
        return report;
    }
    auto* progress = new (shared) Progress[targets.size()];
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<std::int64_t> life(options.minLife.count(), options.maxLife.count());
    std::uint64_t next = 1;

    for (int kill = 1; kill <= options.kills; ++kill) {
        const auto wait = std::chrono::microseconds(life(random));
        const pid_t child = ::fork();
        if (child < 0) {
            report.failures.push_back("fork failed");
            break;
        }
        const std::size_t first = static_cast<std::size_t>(kill) % targets.size();
        if (child == 0) ChildLoop(targets, progress, next, first);
        // The moment counts from the child's first save: on a loaded machine a new process can
        // wait longer than a whole life for its first turn, and would die having saved nothing.
        const auto started = std::chrono::steady_clock::now();
        while (progress[first].begun.load() < next &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::sleep_for(wait);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++report.kills;
        if (!WIFSIGNALED(status)) {
            report.failures.push_back("kill " + std::to_string(kill) + ": the child ended by itself (status " +
                                      std::to_string(status) + ")");
            break;
        }

        std::uint64_t newest = next - 1;
        bool inSave = false;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::uint64_t begun = progress[i].begun.load(), finished = progress[i].finished.load();
            inSave = inSave || begun != finished;
            report.midSaveOf[i] += begun != finished;
            const std::string where = "kill " + std::to_string(kill) + ", " + targets[i].name + ": ";
            newest = std::max(newest, begun);
            std::optional<std::uint64_t> held;
            try {
                held = targets[i].read();
            } catch (const std::exception& e) {
                report.failures.push_back(where + "the file does not load: " + e.what());
                continue;
            }
            const std::uint64_t got = held.value_or(0);
            report.lastRead[i] = got;
            if (!held && finished > 0)
                report.failures.push_back(where + "no file, though save " + std::to_string(finished) + " had finished");
            else if (got < finished || got > begun)
                report.failures.push_back(where + "holds state " + std::to_string(got) + ", outside the saves from " +
                                          std::to_string(finished) + " (finished) to " + std::to_string(begun) +
                                          " (begun)");
        }
        // Every file has been opened again: no temporary of an interrupted write is left.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].atomicFile.empty()) continue;
            const std::filesystem::path file(targets[i].atomicFile);
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
                if (IsAtomicTemporary(entry.path().filename().string(), file.filename().string()))
                    report.failures.push_back("kill " + std::to_string(kill) + ", " + targets[i].name +
                                              ": the temporary " + entry.path().filename().string() +
                                              " was left after the next start");
        }
        report.midSave += inSave;
        next = newest + 1;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string prefix = targets[i].name + ": ";
        std::size_t faults = 0;
        for (const auto& failure : report.failures) faults += failure.find(", " + prefix) != std::string::npos;
        std::printf("kill harness: %s%d kills, %d mid-save, state %llu, %zu faults\n", prefix.c_str(), report.kills,
                    report.midSaveOf[i], static_cast<unsigned long long>(report.lastRead[i]), faults);
        progress[i].~Progress();
    }
    std::fflush(stdout);
    ::munmap(shared, sizeof(Progress) * targets.size());
    return report;
}

}  // namespace Host::Testing
