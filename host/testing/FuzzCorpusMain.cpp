// The regression run of a fuzz target in the normal test build: every file of the corpus folders
// (or files) named on the command line goes once through the target's LLVMFuzzerTestOneInput, as
// libFuzzer would feed it. An input that crashes fails the run through the sanitizers; one that
// takes more than a second of the process's processor time fails it here, naming the file. The
// processor time, not the wall time: a target that writes files may wait on a busy disk, which
// says nothing of the input.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

constexpr auto kSlowInput = std::chrono::seconds(1);

// The processor time of the whole process so far (every thread).
std::chrono::nanoseconds ProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::vector<fs::path> Inputs(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR_OR_FILE...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<fs::path> files = Inputs(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "fuzz corpus: no inputs found\n");
        return 1;
    }
    int slow = 0;
    auto slowest = std::chrono::nanoseconds::zero();
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz corpus: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A buffer of exactly the input's size, so that a read past its end is caught.
        auto buffer = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(bytes.size(), 1));
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
        const auto start = ProcessorTime();
        LLVMFuzzerTestOneInput(buffer.get(), bytes.size());
        const auto took = ProcessorTime() - start;
        slowest = std::max(slowest, took);
        if (took > kSlowInput) {
            std::fprintf(stderr, "fuzz corpus: %s took %lld ms of processor time\n", file.c_str(),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
            ++slow;
        }
    }
    std::printf("fuzz corpus: %zu inputs, slowest %lld ms, %d over the limit\n", files.size(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()), slow);
    return slow ? 1 : 0;
}
