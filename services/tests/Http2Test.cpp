// The HTTP client facade against a loopback service: refusals, the outcome texts, the global
// headers, form posts, downloads as bytes and the statistics it feeds.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Network/Http2.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/MiniJSON.h"
#include "services/Runtime/Utils/NetStats/CacheHelper.h"
#include "services/Runtime/Utils/NetStats/HttpStatsManager.h"
#include "services/tests/NetworkFixture.h"

namespace {

using Vyn::Http2;
using Vyn::Names;

struct Outcome {
    bool success = false;
    std::optional<std::string> message;
    std::optional<std::string> content;
};

class Http2Test : public Vyn::Testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        UseServicesFile(server_.Url());
    }
    Http2::RequestCallBack Into(std::vector<Outcome>& outcomes) {
        return
            [&outcomes](bool ok, const std::optional<std::string>& message, const std::optional<std::string>& content) {
                EXPECT_TRUE(Host::Threads::IsMainThread());
                outcomes.push_back({ok, message, content});
            };
    }
};

TEST_F(Http2Test, BadAddressesAndTheSameAddressWithin100MsAreRefused) {
    std::vector<Outcome> got;
    for (const std::string url : {"ftp://127.0.0.1/x", "HTTP://127.0.0.1/x", ""}) {
        EXPECT_EQ(Http2::Get(url, Names::ServerName::Auth, Into(got)), nullptr);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().message.value_or(""), "error : url error -> url = " + url);
    }
    got.clear();
    const std::string url = server_.Url("/again");
    struct Case {
        std::int64_t advance;  // ms of the host's real-time clock
        bool accepted;
    } steps[] = {{0, true}, {50, false}, {60, false}, {100, true}};
    for (const auto& step : steps) {
        Step(1, static_cast<float>(step.advance) / 1000.0f);
        const std::size_t before = got.size();
        const bool accepted = Http2::Get(url, Names::ServerName::Auth, Into(got)) != nullptr;
        EXPECT_EQ(accepted, step.accepted) << step.advance;
        if (!accepted) {
            ASSERT_EQ(got.size(), before + 1);
            EXPECT_EQ(got.back().message.value_or(""), "error : less than 0.1s since the last request");
        }
    }
    // Another query is another address.
    EXPECT_NE(Http2::Get(url + "?id=2", Names::ServerName::Auth, Into(got)), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return server_.Requests().size() == 3; }));
}

TEST_F(Http2Test, OutcomesOfStatusesAndDownloads) {
    Reply([](const auto& request) {
        if (request.path == "/cached") return Host::Testing::Services::Reply{304, "", "text/plain"};
        if (request.path == "/missing") return Host::Testing::Services::Reply{404, "gone", "text/plain"};
        return Host::Testing::Services::Reply{200, "body", "text/plain"};
    });
    std::vector<Outcome> got;
    Http2::Get(server_.Url("/ok"), Names::ServerName::Auth, Into(got));
    Http2::Get(server_.Url("/cached"), Names::ServerName::Auth, Into(got));
    Http2::Get(server_.Url("/missing"), Names::ServerName::Auth, Into(got));
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 3; }));
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.content < b.content; });
    EXPECT_EQ(got[0].message.value_or(""), "Request success");  // 304, no body
    EXPECT_TRUE(got[0].success);
    EXPECT_EQ(got[1].message.value_or(""), "Request success");
    EXPECT_EQ(got[1].content.value_or(""), "body");
    EXPECT_FALSE(got[2].success);
    EXPECT_EQ(got[2].message.value_or(""), "Request failed: Not Found");
    EXPECT_EQ(got[2].content.value_or(""), "gone");

    std::vector<std::tuple<bool, std::optional<std::string>, std::optional<Host::Bytes>>> data;
    const auto keep = [&](bool ok, const std::optional<std::string>& m, const std::optional<Host::Bytes>& d) {
        data.emplace_back(ok, m, d);
    };
    Http2::GetWithDownloadData(server_.Url("/missing"), keep);
    ASSERT_TRUE(PumpUntil([&] { return data.size() == 1; }));
    EXPECT_EQ(data[0], std::make_tuple(false, std::optional<std::string>("gone"), std::optional<Host::Bytes>()));
    std::atomic<std::int64_t> streamed{0};
    Http2::GetWithDownloadData(server_.Url("/ok"), keep, {},
                               [&](const std::uint8_t*, std::int32_t n) { streamed += n; });
    Http2::GetWithDownloadData("http:/", keep);
    ASSERT_TRUE(PumpUntil([&] { return data.size() == 3; }));
    EXPECT_EQ(streamed.load(), 4);

    // A closed port is an error of the request.
    got.clear();
    Http2::Get("http://127.0.0.1:1/x", Names::ServerName::Auth, Into(got));
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got[0].message.value_or("").rfind("Request Finished with Error! ", 0), 0u);
}

TEST_F(Http2Test, GlobalHeadersFormPostsAndStatistics) {
    Vyn::SDKAuth::SetSDKAuthInitialedParameter(
        Vyn::Login::Platform::Email, std::make_shared<Vyn::SDKAuthInitparameter>(Vyn::SDKAuthInitparameter{"u-1"}));
    Vyn::Utils::GlobalUtil::Slots()->sDeviceId.Set("device-9");
    std::vector<Outcome> got;
    Http2::Get(server_.Url("/h"), Names::ServerName::Auth, Into(got), {{"Device-Id", "mine"}});
    Http2::Post(server_.Url("/form"), Names::ServerName::Pay,
                Vyn::Network::Http::StringMap{{"a", "1"}, {" ", "x"}, {"b", "é"}}, Into(got));
    // The same address again within 0.1 s (no frame between): refused, and answered once at once.
    std::vector<Outcome> refused;
    Http2::Post(server_.Url("/form"), Names::ServerName::Pay, Vyn::Network::Http::StringMap{{"a", "1"}}, Into(refused));
    EXPECT_EQ(refused.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
    const auto h = server_.Requests("/h").at(0);
    EXPECT_EQ(h.Header("udid").value_or(""), "u-1");
    EXPECT_EQ(h.Header("Device-Id").value_or(""), "mine");
    EXPECT_EQ(h.Header("User-Agent").value_or(""), "VYN/5.8.7-1 (Android)");
    EXPECT_FALSE(h.Header("VYN-OS-Version"));
    const auto form = server_.Requests("/form").at(0);
    EXPECT_EQ(form.body, "a=1&b=%C3%A9");
    EXPECT_EQ(form.Header("Device-Id").value_or(""), "device-9");

    // Each sent request became one record of the statistics, with its service's name.
    const auto cache = Vyn::Utils::NetStats::HttpStatsManager::_cacheHelper();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->CurCollectCount(), 2);
}

TEST(MiniJsonTest, SafeGetStringNeverAnswersNull) {
    const Vyn::MiniJSON::Map map = {{"s", "text"}, {"n", 42}, {"b", true}, {"z", nullptr}};
    EXPECT_EQ(Vyn::MiniJSON::SafeGetString(nullptr, "s"), "");
    EXPECT_EQ(Vyn::MiniJSON::SafeGetString(&map, "s"), "text");
    EXPECT_EQ(Vyn::MiniJSON::SafeGetString(&map, "n"), "42");
    EXPECT_EQ(Vyn::MiniJSON::SafeGetString(&map, "b"), "True");
    EXPECT_EQ(Vyn::MiniJSON::SafeGetString(&map, "z"), "");
    EXPECT_EQ(Vyn::MiniJSON::SafeGetString(&map, "absent"), "");
}

}  // namespace
