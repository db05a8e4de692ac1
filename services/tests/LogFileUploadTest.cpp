// The day log files the server asks for, against the loopback log-file target over HTTPS: once
// per id, today's buffered lines flushed first, one gzip stream with its length, the copy of a
// refused PUT sent again unchanged, the ids remembered, redirects not followed, a bad date ending
// the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "host/base/Gzip.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/LoopbackServices.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::Utils::LogCache;
using Vyn::Utils::LogUtil;
using Vyn::Utils::UploadLogCacheData;

class LogFileUploadTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Host::Testing::Services::ServiceSetSettings settings;
        settings.signingKey = "loopback-signing-key";
        settings.runFolder = TempDir() + "/services";
        // An ASSERT that fails inside a helper returns only from that helper. The wrapper passes
        // the failure on, so SetUp stops before it uses a server set that did not start.
        ASSERT_NO_FATAL_FAILURE(Vyn::Testing::UseLoopbackServices(settings, TempDir(), set_));
        LogUtil::SetInternalLogEnable(true);
        LogUtil::SetCollectLogEnable(true);
        cache_ = LogCache::Instance();
        ASSERT_TRUE(cache_);
    }
    // Runs in reverse of SetUp: a flush still under way ends first, then the servers stop, and the
    // base fixture goes last.
    void TearDown() override {
        cache_->WaitForFlush();
        set_->Stop();
        VynLogFixture::TearDown();
    }

    Host::Testing::Services::ServiceServer& Target() { return set_->Server("logcache"); }
    // The address ends in the id, and the target files what it accepts under that id, so Served
    // can look it up directly.
    UploadLogCacheData Item(const std::string& id, const std::string& date) {
        return {id, date, Target().Url("/logcache/" + id)};
    }
    static std::string DayFile(const std::string& date) { return LogCache::LogFolder() + "/log_" + date + ".log"; }
    static std::string Copy(const std::string& date) { return LogCache::LogFolder() + "/log_" + date + ".zip"; }
    // Unpacks at most 64 MiB. Bad data marks the test as failed and gives an empty string, so the
    // caller's comparison fails as well.
    static std::string Unzip(const std::string& bytes) {
        std::string error;
        const auto plain = Host::Gzip::Decompress(Host::ByteView(bytes), 64u << 20, &error);
        EXPECT_TRUE(plain) << error;
        return plain ? std::string(plain->begin(), plain->end()) : std::string();
    }
    // Serves `list` and steps until `done`.
    bool Serve(std::vector<UploadLogCacheData> list, const std::function<bool()>& done) {
        LogUtil::UploadLogCache(std::move(list));
        return StepUntil(done);
    }
    bool Served(const std::string& id) { return set_->LogFiles().contains(id); }
    // Counts every request the target recorded, refused ones included.
    std::size_t Puts() { return Target().Requests().size(); }

    std::unique_ptr<Host::Testing::Services::ServiceSet> set_;
    std::shared_ptr<LogCache> cache_;
};

TEST_F(LogFileUploadTest, TodayIsFlushedFirstAnEarlierDayIsNotAndEachIdGoesOnce) {
    std::ofstream(DayFile("20240430"), std::ios::binary) << "the day before\n";
    LogUtil::I()->Log("buffered line");
    // Makes sure the line is still only in memory; otherwise finding it in the upload would not
    // prove a flush.
    ASSERT_GT(cache_->CacheSize(), 0u);

    // The same id is listed twice; the second entry must be skipped because the first was
    // accepted.
    ASSERT_TRUE(Serve({Item("a", "20240501"), Item("a", "20240501")}, [&] { return Served("a"); }));
    const auto put = Target().Requests().at(0);
    EXPECT_EQ(put.method, "PUT");
    // A length equal to the body shows that the size was known before sending and the body was not
    // sent in chunks.
    EXPECT_EQ(put.Header("Content-Length").value_or(""), std::to_string(put.body.size()));
    const std::string today = Unzip(set_->LogFiles().at("a"));
    EXPECT_NE(today.find("[Information] [sdkvyn] buffered line\n"), std::string::npos);
    EXPECT_EQ(today, ReadFile(DayFile("20240501")));
    // Waits for the line that reports the second entry as already uploaded. Before that, a count
    // of one PUT could just mean that the entry had not been reached.
    ASSERT_TRUE(
        StepUntil([&] { return logs().Contains("上传本地缓存日志已上传，不需要重复上传。id:a,date:20240501"); }));
    EXPECT_EQ(Puts(), 1u);
    // The packed copy goes once the target has accepted it, and the day file stays.
    EXPECT_FALSE(fs::exists(Copy("20240501")));
    EXPECT_TRUE(fs::exists(DayFile("20240501")));

    LogUtil::I()->Log("another line");
    const std::size_t buffered = cache_->CacheSize();
    ASSERT_TRUE(Serve({Item("b", "20240430")}, [&] { return Served("b"); }));
    EXPECT_EQ(Unzip(set_->LogFiles().at("b")), "the day before\n");
    // At least as much rather than equal, since the upload may log lines of its own. A flush would
    // have emptied the buffer and brought the size down.
    EXPECT_GE(cache_->CacheSize(), buffered);  // not flushed for an earlier day
    ASSERT_TRUE(StepUntil([&] { return LogCache::GetIsUploaded("b"); }));
    // Each accepted id is appended with a comma in front. The a appears once although it was
    // listed twice.
    EXPECT_EQ(Host::Preferences::GetString(LogCache::CACHE_UPLOAD_TAG_KEY), ",a,b");
}

TEST_F(LogFileUploadTest, ARefusedCopyStaysAndIsSentAgainUnchanged) {
    std::ofstream(DayFile("20240429"), std::ios::binary) << "first version\n";
    Target().Answer("/logcache/r", {403, R"({"error":"denied"})"});
    ASSERT_TRUE(
        Serve({Item("r", "20240429")}, [&] { return logs().Contains("UploadToOssAsync() cause exception, e ="); }));
    EXPECT_TRUE(fs::exists(Copy("20240429")));
    EXPECT_FALSE(LogCache::GetIsUploaded("r"));

    // The day file grows between the two attempts. Packing it again would give a different body,
    // so equal bodies prove that the copy kept from the refused attempt was sent.
    std::ofstream(DayFile("20240429"), std::ios::app | std::ios::binary) << "grown since\n";
    Target().ClearScripts();
    ASSERT_TRUE(Serve({Item("r", "20240429")}, [&] { return Served("r") && LogCache::GetIsUploaded("r"); }));
    const auto puts = Target().Requests();
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].status, 403);
    EXPECT_EQ(puts[1].body, puts[0].body);
    EXPECT_EQ(Unzip(puts[1].body), "first version\n");
}

TEST_F(LogFileUploadTest, ARedirectIsNotFollowedAndALargeFileGoesWhole) {
    // 307200 random letters compress poorly, so the packed body stays large too. The fixed seed
    // gives the same text on each run.
    std::string noise(300u << 10, '\0');
    std::mt19937 random(7);
    for (char& c : noise) c = static_cast<char>('a' + random() % 26);
    std::ofstream(DayFile("20240428"), std::ios::binary) << noise;
    // The redirect points at the same target, which would accept the file. Following it would show
    // up both as a second request and as a stored "elsewhere".
    Target().Answer("/logcache/moved", {307, "", "text/plain", {{"Location", Target().Url("/logcache/elsewhere")}}});
    ASSERT_TRUE(
        Serve({Item("moved", "20240428")}, [&] { return logs().Contains("UploadToOssAsync() cause exception"); }));
    EXPECT_EQ(Puts(), 1u);
    EXPECT_FALSE(Served("elsewhere"));
    EXPECT_FALSE(LogCache::GetIsUploaded("moved"));

    ASSERT_TRUE(Serve({Item("large", "20240428")}, [&] { return Served("large"); }));
    EXPECT_EQ(Unzip(set_->LogFiles().at("large")), noise);
}

TEST_F(LogFileUploadTest, ABadDateEndsTheListAndAMissingDayOrAddressSendsNothing) {
    std::ofstream(DayFile("20240427"), std::ios::binary) << "x\n";
    struct Case {
        // In the first list "after" has a valid date and a day file, so it would be sent if the
        // bad entry before it didn't end the list. The second date is one digit short, and the
        // third entry has a good date but a blank address.
        std::vector<UploadLogCacheData> list;
        std::string line;
    } cases[] = {
        {{Item("bad", "2024-4-27"), Item("after", "20240427")}, "上传本地缓存日志文件发生异常。"},
        {{Item("digits", "2024042")}, "上传本地缓存日志文件发生异常。"},
        {{{"blank", "20240427", " "}}, "UploadToOss...file to oss url invalid, return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list[0].Date);
        // The first two cases wait for the same text, so a line left from the first would satisfy
        // the second at once.
        logs().Clear();
        ASSERT_TRUE(Serve(c.list, [&] { return logs().Contains(c.line); }));
    }
    // No day file: nothing is sent and the id stays free; the list goes on.
    ASSERT_TRUE(Serve({Item("none", "20240426"), Item("after", "20240427")}, [&] { return Served("after"); }));
    // The one PUT is the "after" of the last list. None of the three cases above sent anything,
    // and the missing day was passed over without ending its list.
    EXPECT_EQ(Puts(), 1u);
    EXPECT_FALSE(LogCache::GetIsUploaded("none"));
    EXPECT_FALSE(LogCache::GetIsUploaded("bad"));
    EXPECT_FALSE(LogCache::GetIsUploaded("blank"));
}

}  // namespace
