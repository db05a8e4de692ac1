// The day log files the server asks for: each one's gzip copy sent with a PUT to the address the
// server gave, its id remembered as served. Served on the main thread; compression and the
// transfer run on the pool and the host's HTTP client.
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/OperationCanceled.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/routine/TaskWaits.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace {

namespace fs = std::filesystem;

// The lists handed over and not yet served, for the running host.
struct Uploads {
    explicit Uploads(Host::EngineContext& /*engine*/) {}
    std::deque<std::vector<UploadLogCacheData>> lists;
    bool serving = false;
};
Host::EngineLocal<Uploads> g_uploads;

void LogLine(const std::string& line) {
    if (LogUtil* log = LogUtil::I()) log->Log(line);
}

// A UTC day written as exactly eight digits.
Host::DateTime ReadDay(const std::string& text) {
    Host::DateTime day;
    const bool digits = text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || !Host::DateTime::TryParseExact(text, "yyyyMMdd", day))
        throw std::invalid_argument("the date \"" + text + "\" is not yyyyMMdd");
    return Host::DateTime(day.Year(), day.Month(), day.Day(), Host::DateTimeKind::Utc);
}

Host::Task<> ServeLists() {
    for (;;) {
        Uploads* uploads = g_uploads.Get();
        if (!uploads) co_return;
        if (uploads->lists.empty()) {
            uploads->serving = false;
            co_return;
        }
        const std::vector<UploadLogCacheData> list = std::move(uploads->lists.front());
        uploads->lists.pop_front();
        bool failed = false;
        try {
            for (const UploadLogCacheData& item : list) {
                auto served = LogUtil::UploadLogCache(item);
                co_await served;
            }
        } catch (const Host::OperationCanceled&) {
            throw;
        } catch (...) {
            failed = true;
        }
        if (failed) LogLine("上传本地缓存日志文件发生异常。");
    }
}

}  // namespace

void LogUtil::UploadLogCache(std::vector<UploadLogCacheData> list) {
    Uploads* uploads = g_uploads.Get();
    if (!uploads) return;
    uploads->lists.push_back(std::move(list));
    if (uploads->serving) return;
    uploads->serving = true;
    ServeLists().Forget();
}

Host::Task<> LogUtil::UploadLogCache(UploadLogCacheData data) {
    if (LogCache::GetIsUploaded(data.ID)) {
        LogLine("上传本地缓存日志已上传，不需要重复上传。id:" + data.ID + ",date:" + data.Date);
        co_return;
    }
    const Host::DateTime day = ReadDay(data.Date);
    const std::string path = LogCache::GetCachePath(day);
    const std::shared_ptr<LogCache> cache = LogCache::Instance();
    // Today (or a later day): the lines still in the buffer go into the file first.
    if (cache && (UtcNow() - day).TotalDays() < 1) {
        const std::shared_future<void> flushed = cache->Flush();
        auto wait = Host::WaitUntilAsync(
            [flushed] { return flushed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        co_await wait;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) co_return;
    std::string zip = LogCache::GetCacheZipPath(day);
    // A copy left by an earlier try goes as it is.
    if (!fs::is_regular_file(zip, ec)) {
        auto compressed = LogCache::CompressLog(path);
        zip = co_await compressed;
    }
    auto sent = UploadToOssAsync(data.UploadURL, zip);
    const bool accepted = co_await sent;
    if (!accepted) co_return;
    LogCache::TagUploadTask(data.ID);
    if (cache) cache->DeleteCacheLog(day);
}

Host::Task<bool> LogUtil::UploadToOssAsync(std::string url, std::string filePath) {
    if (Host::TextUtil::IsNullOrWhiteSpace(url)) {
        LogLine("UploadToOss...file to oss url invalid, return");
        co_return false;
    }
    std::string failure;
    try {
        std::shared_ptr<Host::WebRequest> request = Host::WebRequest::PutFile(url, filePath);
        // The copy goes only where the server said.
        request->SetFollowRedirects(false);
        // The answer's body is read to its end and not kept.
        request->SetBodyHandler([](std::span<const std::uint8_t>) { return true; });
        if (const ServicesFile* services = ServicesFile::Current())
            if (auto ca = services->Get("ca_file"); ca && !ca->empty()) request->SetExtraCaFile(*ca);
        request->Send();
        auto done = Host::WaitForAsync(request);
        co_await done;
        if (request->State() != Host::WebRequestState::Finished) throw std::runtime_error(request->Error());
        const long status = request->ResponseCode();
        // A redirect is not followed, so the file did not arrive either.
        if (status < 200 || status >= 300)
            throw std::runtime_error(Host::Format("the server answered {0} {1}", status, request->StatusMessage()));
        LogLine(Host::Format("本地缓存日志上传结果, {0}", true));
        co_return true;
    } catch (const Host::OperationCanceled&) {
        throw;
    } catch (...) {
        failure = Host::CaughtException::Current().message;
    }
    LogLine(Host::Format("UploadToOssAsync() cause exception, e = {0}", failure));
    co_return false;
}

}  // namespace Vyn::Utils
