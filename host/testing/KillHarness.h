// Host::Testing::KillHarness: crash safety of stored files under SIGKILL. A child process saves
// every target's state in a tight loop, each state numbered by the sequence number its values
// encode; the harness kills it at random moments (from a fixed, printed seed) and after each kill
// reads every file back: it must load and hold one complete state, no older than the last save
// that had finished and no newer than the last one begun. Then a new child goes on from there.
// Register the save file, preferences, caches and any other file that must survive. Call from a
// test's main thread, best while no other thread runs: the child is forked and inherits the locks
// other threads hold (the first line says how many run). At the end it prints one
// line per target: "kill harness: <name>: <kills> kills, <mid-save> mid-save, state <n>, <faults>".
//
// The files covered and their kills:
//   save file, preferences              200  host/storage/tests/KillSaveTest.cpp
//   game save file                      100  game/tests/SaveKillTest.cpp
//   pending orders, completed payments  150  services/tests/PayFilesKillTest.cpp
//   mail box index, mail file           120  services/tests/MailCacheKillTest.cpp
//   chat history database, session list 200  services/tests/ChatFilesKillTest.cpp
//   login history                       200  services/tests/LoginTableKillTest.cpp
//   stream and log record caches        200  integration/tests/RecordCacheKillTest.cpp
//   protected store                     200  platform/keystore/tests/ProtectedStoreKillTest.cpp
//   self-update package, signature,     200  services/tests/HotUpdateFilesKillTest.cpp
//   version
//   bundle cache, partial downloads,    200  resources/tests/ResourceFilesKillTest.cpp
//   saved bundle source list, cached bundle manifests, web request download and its .part,
//   logo bundle copy, web asset cache
//   extracted text assets and their     200  resources/tests/TextAssetExtractKillTest.cpp
//   bundle hash record
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Host::Testing {

struct KillTarget {
    std::string name;
    // In the child: writes state `sequence` (1, 2, 3, ... across all children) to the file.
    std::function<void(std::uint64_t sequence)> save;
    // In the parent, after a kill: the sequence number of the state the file holds, none when
    // there is no file yet; throws (anything derived from std::exception, saying why) when the
    // file does not load or holds no complete state.
    std::function<std::optional<std::uint64_t>()> read;
    // The path of a file written atomically: once every file has been read again (as the next
    // start does), no temporary of an interrupted write of it may be left beside it.
    std::string atomicFile{};
};

struct KillOptions {
    int kills = 200;
    std::uint32_t seed = 20261229;
    // Each child lives a random time in this range before its kill.
    std::chrono::microseconds minLife{0};
    std::chrono::microseconds maxLife{20000};
};

struct KillReport {
    int kills = 0;
    // Kills that landed while a save was under way.
    int midSave = 0;
    // Per target, the kills that landed while its save was under way.
    std::vector<int> midSaveOf;
    // Per target, the last sequence number read back.
    std::vector<std::uint64_t> lastRead;
    // One line per fault found, naming the kill, the target and what was wrong.
    std::vector<std::string> failures;
};

// For a target whose state is several writes made in order (entry 0 first), each kept once made:
// `held` is the state number each entry holds (0 for none). Along the entries the numbers never
// grow, or a write was lost (throws, naming `entry` i). The state every entry has reached, none
// while the last entry has none.
std::optional<std::uint64_t> StateOfOrderedWrites(const std::vector<std::uint64_t>& held, const std::string& entry);

KillReport RunKills(const std::vector<KillTarget>& targets, const KillOptions& options = {});

}  // namespace Host::Testing
