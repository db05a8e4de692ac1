/*
 * Sends the statistics files of earlier runs to the collector and deletes those it accepted.
 * UploadFileIfNeed posts a single Pass per run to the pool; Pass waits out a delay, lists the
 * folder and handles one file after another. Each upload hops to the main thread, where UploadFile
 * signs the address and Upload sends the request, and its result returns to the waiting pool
 * thread through a promise. The stop signal in StatsRun ends the waits when the host quits.
 */
#include "services/Runtime/Utils/NetStats/UploadHelper.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <vector>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/net/WebRequest.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/NetStats/StatsRun.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Utils::NetStats {

namespace {

namespace fs = std::filesystem;
constexpr const char* kTag = "HttpStats";
// The collector answers a few dozen bytes.
constexpr std::size_t kMaxReplyBytes = 64u << 10;
// How often the waiting pass looks at the host's real-time clock (which moves with the frames)
// and the stop signal.
constexpr auto kPoll = std::chrono::milliseconds(50);

void Log(const std::string& line) {
    if (LogUtil* log = LogUtil::I()) log->Log(line, kTag);
}

// The uploads in flight (main thread): a request lives until it has ended.
struct InFlight {
    explicit InFlight(Host::EngineContext& /*engine*/) {}
    std::vector<std::unique_ptr<Host::WebRequest>> requests;
};
Host::EngineLocal<InFlight> g_inFlight;

// Waits until `ready` answers true; false when the host quits first.
template <typename Ready>
bool WaitUntil(StatsRun& run, Ready ready) {
    // The mutex is held while ready runs, so ready must not lock it. wait_for releases it during
    // the pause, which lets OnHostQuit set stopping and wake the thread early.
    std::unique_lock lock(run.mutex);
    while (!ready()) {
        if (run.stopping) return false;
        run.changed.wait_for(lock, kPoll);
    }
    // Quitting wins even if the awaited condition came true at the same moment, so no new step
    // begins after the stop.
    return !run.stopping;
}

// Uploads one file from the main thread and waits for its answer; false when the host quits.
bool UploadAndWait(StatsRun& run, const std::string& path, bool& success) {
    // Shared because the callback may still run after this function has given up on a quitting
    // host. UploadFile has to call done exactly once: a second set_value would throw, and without
    // a call the pass would wait until the host quits.
    auto answer = std::make_shared<std::promise<bool>>();
    auto result = answer->get_future();
    VynThreadMgr::RunInMainThread(
        [path, answer] { UploadHelper::UploadFile(path, [answer](bool ok) { answer->set_value(ok); }); });
    // Nobody signals the condition variable when the answer arrives; the regular poll notices it.
    if (!WaitUntil(run, [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
        return false;
    success = result.get();
    return true;
}

void Pass(const std::shared_ptr<StatsRun>& run, const std::string& fileName, const std::string& folder,
          std::int64_t askedAt) {
    std::int64_t start = 0;
    // With a start of 0, no file with a positive number reaches an age of 1, so none of those is
    // uploaded or aged out.
    if (!TryParseInt64(fileName, start)) start = 0;
    const std::int64_t delay = UploadHelper::_sDelaySeconds * 1000LL;
    if (!WaitUntil(*run, [&] { return Host::Time::RealtimeMilliseconds() - askedAt >= delay; })) return;
    Log(Host::Format("upload file start. thread={0}", Host::Threads::CurrentId()));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    // The paths are gathered first because the loop below deletes files, and whether a running
    // directory iteration sees such changes is unspecified.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    try {
        for (const fs::path& file : files) {
            const std::string name = file.filename().string();
            std::int64_t named = 0;
            if (!TryParseInt64(name, named)) {
                Log("Invalid fileName , delete it");
                fs::remove(file);
                continue;
            }
            // File names are start times in milliseconds, so the difference is how much older that
            // run is. With start 5000, a file named 4000 has age 1000 and is sent, while 5000 is
            // this run's own file, which may still be appended to; its age of 0 leaves it alone.
            const std::int64_t age = start - named;
            // Files that have reached the age limit are deleted without being sent, so uploads
            // that keep failing cannot pile up forever.
            if (age >= UploadHelper::_sSevenDaysMillis) {
                fs::remove(file);
            } else if (age >= 1) {
                bool success = false;
                if (!UploadAndWait(*run, file.string(), success)) return;
                // A refused or failed upload leaves the file in place, and as there is one pass
                // per run, a later run tries it again.
                if (success) fs::remove(file);
            }
        }
    } catch (const std::exception& e) {
        // The files not handled yet wait for the next run.
        Log(Host::Format("upload httpStats file exception.{0}", e.what()));
    }
}

}  // namespace

void UploadHelper::UploadFileIfNeed() {
    const auto run = TheStatsRun();
    // exchange sets the flag and returns its old value in one step, so only the first call goes
    // on. A call without a host returns before it and does not use up the run's turn.
    if (!run || run->_hasDoUploadAction.exchange(true)) return;
    Log(Host::Format("uploadFileIfNeed called, thread={0}", Host::Threads::CurrentId()));
    if (!run->pool) return;
    // The names and the asking time are read here on the main thread and copied into the task;
    // holding run keeps the mutex and stop flag alive for the pool thread.
    run->pool->Post([run, fileName = run->cache->CurProcessStatsFileName(), folder = run->cache->Folder(),
                     askedAt = Host::Time::RealtimeMilliseconds()] { Pass(run, fileName, folder, askedAt); });
}

void UploadHelper::UploadFile(const std::string& filePath, UploadCallBack done) {
    // Nothing is sent in this case, and done(false) makes Pass keep the file.
    if (VynSettings::IsPlaceholder(GlobalUtil::Slots()->sLogSecretKey.Get())) {
        Log("uploadFile not sent: the signing key is the shipped placeholder (setting logSecretKey)");
        if (done) done(false);
        return;
    }
    const std::string nonce = std::to_string(Host::Clock::UtcUnixMilliseconds());
    const auto info = SDKAppInfo::Current();
    const std::string clientId = info ? info->ClientId() : "";
    // The digest covers client id, nonce and key in this order, and the query repeats the first
    // two exactly as they were hashed, so changing one place means changing the other.
    const std::string sign = CommonUtil::GetMd5(clientId + nonce + GlobalUtil::Slots()->sLogSecretKey.Get());
    const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Collector) +
                            "/sdkstats/req?client_id=" + clientId + "&nonce=" + nonce + "&sign=" + sign;
    Upload(filePath, url, std::move(done));
}

// Accepts a boolean, a number (0 is false, others are true) or a text that TryParseBool can read.
// A reply that is not an object counts as a plain failure, while a missing or unreadable success
// throws, which Upload's completion handler catches and logs.
bool UploadHelper::ReadSuccess(const std::string& body) {
    const auto reply = Utils::ParseReply(body);
    if (!reply.is_object()) return false;
    const auto it = reply.find("success");
    if (it == reply.end()) throw std::runtime_error("the reply has no success");
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    bool flag = false;
    if (it->is_string() && TryParseBool(it->get<std::string>(), flag)) return flag;
    throw std::runtime_error("the reply's success cannot be read");
}

void UploadHelper::Upload(const std::string& filePath, const std::string& url, UploadCallBack done) {
    InFlight* inFlight = g_inFlight.Get();
    if (!inFlight) {
        Log("uploadFile failed, no running host");
        if (done) done(false);
        return;
    }
    // Ended requests are cleared at the next upload rather than in their own completion handler,
    // so a handler never destroys the request it is running for.
    std::erase_if(inFlight->requests, [](const auto& request) { return request->IsDone(); });
    auto request = Host::WebRequest::PostFile(url, filePath);
    request->SetMaxBodyBytes(kMaxReplyBytes);
    if (const ServicesFile* services = ServicesFile::Current())
        if (auto ca = services->Get("ca_file"); ca && !ca->empty()) request->SetExtraCaFile(*ca);
    // Path and callback are captured by value, since the answer comes after this function has
    // returned.
    request->SetCompleted([filePath, done](Host::WebRequest& web) {
        bool success = false;
        try {
            const long status = web.State() == Host::WebRequestState::Finished ? web.ResponseCode() : 0;
            if (web.State() != Host::WebRequestState::Finished) throw std::runtime_error(web.Error());
            // A status outside 200 to 299 is logged with success=false, and its body is not read.
            if (status >= 200 && status <= 299) success = ReadSuccess(web.Text());
            Log(Host::Format("uploadFile thread={0}, code = {1}, success={2}, file={3}", Host::Threads::CurrentId(),
                             status, success, filePath));
        } catch (const std::exception& e) {
            success = false;
            Log(std::string("uploadFile failed, ") + e.what());
        }
        // Called after the try block, so both a read answer and an exception end in one call and
        // the waiting pass goes on.
        if (done) done(success);
    });
    request->Send();
    // The list takes ownership; without it the request would be destroyed at the end of this
    // function.
    inFlight->requests.push_back(std::move(request));
}

}  // namespace Vyn::Utils::NetStats
