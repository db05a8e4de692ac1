/*
 * Runs the packer as a child process over the content folder, turning its exit status into a bool
 * and its standard error, captured in a temporary file, into the message.
 */
#include "host/testing/BundleFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace Host::Testing {

bool BundleFixture::Pack(const std::string& layout, std::string* error, const std::string& outDir) const {
    const std::string layoutFile = TempDir() + "/layout.txt";
    const std::string errors = TempDir() + "/bundlepack.err";
    // The unnamed stream closes at the end of this statement, so the layout is written out before
    // the packer starts.
    std::ofstream(layoutFile, std::ios::binary) << layout;
    const std::string out = outDir.empty() ? BundleDir() : outDir;
    std::vector<std::string> args{BRASK_BUNDLEPACK, "--content", ContentDir(), "--layout", layoutFile, "--out", out};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // waitpid runs only after a successful spawn; a packer ended by a signal fails here too.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error) {
            std::ostringstream text;
            text << std::ifstream(errors).rdbuf();
            *error = spawned != 0 ? "cannot start " + args[0] : text.str();
        }
        return false;
    }
    return true;
}

}  // namespace Host::Testing
