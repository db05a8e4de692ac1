// Downloads: a 200 MB bundle from the loopback content server into the bundle cache through a
// bundle request, beside a bare curl_easy_perform of the same URL into a file; and the main
// thread's cost of one frame while 100 downloads are live.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Download/BundleWebRequest.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;

// 209,715,200 bytes.
constexpr std::size_t kBundleBytes = 200u << 20;
constexpr int kLiveDownloads = 100;
// Names both the served file and its cache entry, so the file written in Server and the request
// must use the same value.
const std::string kHash = "00112233445566778899aabbccddeeff";

std::string HashOf(int i) {
    // Room for 32 hexadecimal digits and the terminating zero. The number is i + 1, so HashOf(0)
    // ends in 01 and HashOf(99) in 64, each padded with zeros to the length of kHash.
    char text[33];
    std::snprintf(text, sizeof text, "%032x", i + 1);
    return text;
}

Host::Engine& Engine() {
    return Bench::TheHost("download-bench");
}

// The served folder: the big bundle and the small files of the live downloads.
Host::Testing::Services::ContentServer& Server() {
    // Files and server are made once and shared by all benchmarks here. The server is started only
    // after every file has been written.
    static const auto server = [] {
        const std::string folder = Bench::TempFolder("download-bench") + "/served";
        fs::create_directories(folder + "/b");
        {
            // The inner scope closes the stream, so the whole file is flushed before anything can
            // ask for it. One varied block of 1 MiB is written 200 times, which avoids holding 200
            // MB in memory.
            std::ofstream out(folder + "/b/" + kHash, std::ios::binary);
            std::string block(1u << 20, '\0');
            for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 13);
            for (std::size_t i = 0; i < kBundleBytes / block.size(); ++i) out.write(block.data(), block.size());
        }
        for (int i = 0; i < kLiveDownloads; ++i)
            std::ofstream(folder + "/b/" + HashOf(i), std::ios::binary) << std::string(256u << 10, 'x');
        auto s = std::make_unique<Host::Testing::Services::ContentServer>(folder, std::chrono::seconds(60));
        s->Start();
        return s;
    }();
    return *server;
}

void BM_BundleIntoCache(benchmark::State& state) {
    Host::Engine& engine = Engine();
    const std::string url = Server().Url("/b/" + kHash);
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        // Emptied with the clock stopped, because a bundle left by the pass before could be taken
        // from the cache instead of downloaded. The error_code overload doesn't throw, and a
        // folder that isn't there yet is no error.
        fs::remove_all(DownloadUtil::GetCacheFolder(url, kHash), ec);
        state.ResumeTiming();
        auto request = WebRequestAssetBundle::GetAssetBundle(url, kHash, 0, false);
        // The loop below then steps the host frame by frame until the request is done, so frame
        // work counts towards the time, as it would in the running program.
        request->SendWebRequest();
        while (!request->IsDone()) engine.Step(1, 0.0f);
        // Read before Dispose, while the request still holds its result.
        if (request->Result.Code != ErrorCode::Success) state.SkipWithError(request->Result.Error.c_str());
        request->Dispose();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBundleBytes));
}
// Real time, because much of a transfer is spent waiting or on other threads, which the main
// thread's CPU time would miss.
BENCHMARK(BM_BundleIntoCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// curl expects the number of bytes taken and aborts the transfer on any other value. fwrite
// returns whole elements, hence the multiplication by size; a short write therefore surfaces as an
// error from curl_easy_perform.
std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BM_CurlEasyPerformIntoFile(benchmark::State& state) {
    const std::string url = Server().Url("/b/" + kHash);
    const std::string path = Bench::TempFolder("download-bench") + "/curl.bin";
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // A new handle for each pass, so no connection is reused and each pass pays for its own.
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        const CURLcode code = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        // Closed after the handle is gone, so no callback can still write to it, and inside the
        // timing, so flushing the last buffer counts.
        std::fclose(file);
        if (code != CURLE_OK) state.SkipWithError(curl_easy_strerror(code));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBundleBytes));
}
BENCHMARK(BM_CurlEasyPerformIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the host while 100 bundle downloads are held part-way by the server.
void BM_FrameWith100LiveDownloads(benchmark::State& state) {
    Host::Engine& engine = Engine();
    auto& server = Server();
    // Set before any request goes out, so that the 100 below are the ones held. The limit of
    // 65,536 against files of 262,144 bytes keeps each download unfinished.
    server.HoldNext(kLiveDownloads, 64u << 10);
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kLiveDownloads; ++i) {
        const std::string hash = HashOf(i);
        const std::string url = server.Url("/b/" + hash);
        std::error_code ec;
        // A cached copy could let a request finish without a transfer, and the frame would then
        // carry fewer than 100 live downloads.
        fs::remove_all(DownloadUtil::GetCacheFolder(url, hash), ec);
        requests.push_back(WebRequestAssetBundle::GetAssetBundle(url, hash, 0, false));
        requests.back()->SendWebRequest();
    }
    while (!server.WaitForHeld(kLiveDownloads, std::chrono::milliseconds(0))) engine.Step(1, 0.0f);
    // Starts only once the loop above has seen all 100 held. That loop polls with a zero timeout
    // and steps the host in between, so that the requests can get under way.
    for (auto _ : state) engine.Step(1, 0.0f);
    // The requests are given up before the server lets go, so the remaining bytes aren't
    // downloaded. The two frames after the release let the host settle before another benchmark
    // uses it.
    for (auto& request : requests) request->Dispose();
    server.Release();
    engine.Step(2, 0.0f);
}
// Without UseRealTime the library goes by the main thread's CPU time, which is the cost wanted
// here.
BENCHMARK(BM_FrameWith100LiveDownloads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
