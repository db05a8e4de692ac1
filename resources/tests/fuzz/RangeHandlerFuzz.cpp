// The range download handler fed as a server would feed it: the input's first line is the
// "Content-Length" header's text, and the rest is cut into chunks, each a status byte, a length
// byte and that many bytes. Whatever arrives, the file holds exactly the accepted bytes, never more
// than the cap, and the reported length and progress stay consistent.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "host/storage/AtomicFile.h"
#include "host/testing/FuzzHost.h"
#include "resources/Runtime/Download/DownloadHandlerFileRange.h"

using namespace Qor::ResourceManagement;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Host::Testing::FuzzHost::Get();
    const std::string path = host.Dir() + "/range.bin";
    std::error_code ec;
    std::filesystem::remove(path, ec);
    constexpr std::uint64_t kCap = 4096;

    std::span<const std::uint8_t> input(data, size);
    std::optional<std::string> header;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '\n') continue;
        header = std::string(reinterpret_cast<const char*>(input.data()), i);
        input = input.subspan(i + 1);
        break;
    }

    std::uint64_t accepted = 0;
    bool capPassed = false;
    {
        DownloadHandlerFileRange handler(path, nullptr);
        handler.SetMaxFileSize(kCap);
        handler.ReceiveContentLength(static_cast<std::uint64_t>(size), header);
        if (handler.FileSize() == 0 && size > 0 && !header) std::abort();
        while (input.size() >= 2) {
            const long status = 200 + static_cast<long>(input[0]) * 2;
            const std::size_t length = std::min<std::size_t>(input[1], input.size() - 2);
            const auto chunk = input.subspan(2, length);
            input = input.subspan(2 + length);
            if (handler.ReceiveData(chunk, status)) accepted += chunk.size();
        }
        if (handler.DownloadedSize() != accepted || accepted > kCap) std::abort();
        const float progress = handler.DownloadProgress();
        if (!(progress >= 0.0f) || (handler.FileSize() == 0 && progress != 0.0f)) std::abort();
        capPassed = handler.SizeCapPassed();
        handler.ManualDispose();
    }
    const auto written = Host::ReadWholeFile(path);
    if (capPassed ? written.has_value() : (written ? written->size() : 0) != accepted) std::abort();
    std::filesystem::remove(path, ec);
    return 0;
}
