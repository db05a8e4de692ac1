// The name service: locate answers read into service addresses, the cached answer, the refresh
// timer, the switch probe and the content-delivery probe, against the loopback name service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include <fstream>

#include "host/storage/Preferences.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Scripted = Host::Testing::Services::Reply;
using nlohmann::json;
using Vyn::Names;
using ServerName = Names::ServerName;

// A "servers" entry: three addresses of (schema, host, https_port, path); a missing key is left out.
json Entry(std::vector<std::array<std::string, 4>> addresses, const std::string& without = "") {
    // The entry holds three groups of keys, with no suffix, "2" and "3", because the parser wants
    // all of them present. Entry({first}) therefore gives host "one.example", while host2 and
    // host3 are empty strings.
    json entry = json::object();
    const char* suffixes[] = {"", "2", "3"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Addresses that were not given are padded with four empty strings, so a short list still
        // makes a complete entry with unused addresses in it.
        const auto a = i < addresses.size() ? addresses[i] : std::array<std::string, 4>{};
        const std::string s = suffixes[i];
        entry["schema" + s] = a[0];
        entry["host" + s] = a[1];
        entry["https_port" + s] = a[2];
        entry["port" + s] = 80;
        entry["path" + s] = a[3];
    }
    // Erasing comes last and takes one exact key, such as "path3", so the entry is broken in that
    // single place.
    if (!without.empty()) entry.erase(without);
    return entry;
}

// The tests work on the one shared Names instance, so an index, a ttl or addresses set by one step
// are still there for the next step of the same test.
class NamesTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        // Many checks look for text in the internal log, so it is switched on once the base
        // fixture is set up.
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }
    Names& names() { return Names::SharedInstance(); }
    // The locate request alone, without the cache.
    std::pair<bool, std::string> Locate() {
        // The optional tells "no answer yet" from an answer of false with empty text. The callback
        // writes to it by reference, so it has to outlive the pumping below.
        std::optional<std::pair<bool, std::string>> got;
        // The flag that skips the cache stands before the address here. The calls that may use the
        // cache pass the address first and false last.
        names().Init(
            "g1", "1.0", Names::Env::gold, [&](bool ok, const std::string& text) { got.emplace(ok, text); }, true,
            NamesAddress());
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        // If the wait runs out, this gives false and an empty text, so the caller's checks fail
        // instead of reading an empty optional.
        return got.value_or(std::pair<bool, std::string>{});
    }
    // Hands an answer straight to the parser, with no request and no callback, and returns whether
    // the parser took it.
    bool Parse(const json& answer) {
        names().ServersList();
        return names().ParsingInitCallback(answer.dump());
    }
};

TEST_F(NamesTest, LocateAnswersGiveTheCurrentAddressOfEachService) {
    EXPECT_EQ(names().GetServerUrl(ServerName::Auth), "");
    EXPECT_TRUE(logs().Contains("Fail get server url, url is null or empty.serverName=Auth path="));

    const std::array<std::string, 4> first = {"https", "one.example", "443", "/a"};
    const std::array<std::string, 4> second = {"https", "abcd", "443", ""};
    const std::array<std::string, 4> third = {"http", "three.example", "8080", ""};
    const std::array<std::string, 4> invalid = {"", "no-schema.example", "443", ""};
    // NameIndex counts from 0 and picks one of the three addresses. When it is the default, or the
    // address it picks is invalid, the first valid one in order is used: {invalid, third, first}
    // without an index gives the third.
    struct Case {
        const char* name;
        std::int32_t nameIndex;
        json entry;
        std::string url;
    } cases[] = {
        {"index 1: the second", 1, Entry({first, second, third}), "https://abcd"},
        {"index 2: the third, port kept", 2, Entry({first, second, third}), "http://three.example:8080"},
        {"no index: the first valid", Names::DefaultNameIndex, Entry({invalid, third, first}),
         "http://three.example:8080"},
        {"index 0 invalid: the first valid", 0, Entry({invalid, first}), "https://one.example/a"},
        {"other port", 1, Entry({first, {"https", "abcd", "8443", ""}}), "https://abcd:8443"},
        {"nine characters", 0, Entry({{"http", "ab", "443", ""}}), ""},
        {"no valid address", 0, Entry({invalid}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index stays on the shared instance, so each case sets its own before parsing.
        names().NameIndex = c.nameIndex;
        // The parse succeeds even for the cases with no usable address. Such a service shows only
        // as an empty url when it is looked up.
        ASSERT_TRUE(Parse({{"servers", {{"gateway2", c.entry}}}}));
        EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), c.url);
    }
    EXPECT_TRUE(logs().Contains("Fail get server url, url is null or empty.serverName=GateWay path=http://ab"));
    EXPECT_TRUE(logs().Contains("set one.example address as current using."));

    // Pay becomes "pay2", the key it has under "servers" in an answer, whereas Name carries no
    // such suffix.
    EXPECT_EQ(names().ConvertServiceName(ServerName::Name), "Name");
    EXPECT_EQ(names().ConvertServiceName(ServerName::Pay), "pay2");
}

TEST_F(NamesTest, OnlyAWholeIntegerTtlOfOneOrMoreIsTaken) {
    // The order matters: 600 is in place before 0, -5, 12.5 and the string "900" are tried, and
    // each of them must leave it alone. The lowest accepted value, 1, comes last because it
    // changes the stored time.
    struct Case {
        json ttl;
        std::int64_t expected;
    } cases[] = {{600, 600}, {0, 600}, {-5, 600}, {12.5, 600}, {"900", 600}, {1, 1}};
    for (const auto& c : cases) {
        // Taken even from an answer that fails.
        Parse({{"ttl", c.ttl}});
        EXPECT_EQ(names().RefreshNameTime(), c.expected) << c.ttl.dump();
    }
}

// An answer is taken whole or not at all: a fault in one service must not let the other services
// of that answer through.
TEST_F(NamesTest, ABadAnswerLeavesEveryAddressInPlace) {
    const std::array<std::string, 4> good = {"https", "gateway.example", "443", ""};
    const std::array<std::string, 4> other = {"https", "other.example", "443", ""};
    ASSERT_TRUE(Parse({{"servers", {{"gateway2", Entry({good})}, {"pay2", Entry({good})}}}}));
    // The first two answers put a sound auth2 beside a broken gateway2, so an address stored
    // before the whole answer was read would show up as an Auth url. Leaving out "path3" is enough
    // to fail, although that third address is only empty padding.
    const json answers[] = {
        {{"servers", {{"auth2", Entry({other})}, {"gateway2", Entry({other}, "path3")}}}},
        {{"servers", {{"auth2", Entry({other})}, {"gateway2", 5}}}},
        {{"servers", {{"gateway2", Entry({other}, "host2")}}}},
        {{"ttl", 5}},
        "not an object",
    };
    for (const auto& answer : answers) {
        EXPECT_FALSE(Parse(answer)) << answer.dump();
        EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), "https://gateway.example");
        EXPECT_EQ(names().GetServerUrl(ServerName::Pay), "https://gateway.example");
        EXPECT_EQ(names().GetServerUrl(ServerName::Auth), "");
    }
    EXPECT_TRUE(logs().Contains("Exception parse init data."));
    EXPECT_FALSE(names().ParsingInitCallback("{not json"));
    // "servers" of another kind is an answer with no services.
    EXPECT_TRUE(Parse({{"servers", json::array({1})}}));
    // An accepted answer replaces the full set, so the gateway address that outlived the five
    // refusals is gone now.
    EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), "");
    EXPECT_FALSE(names().GetUsingServers());
}

TEST_F(NamesTest, InitAnswersFromTheCacheFirstAndAlwaysAsks) {
    UseAppInfo();
    auto [success, message] = StartNames();
    ASSERT_TRUE(success) << message;
    const auto envelope = json::parse(message);
    // The callback's text is itself a JSON object, and "data" inside it holds the reply body as a
    // string, not as nested JSON.
    EXPECT_EQ(envelope.at("data").get<std::string>(), set_->LocateBody());
    EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), Server("gateway2").Url());
    // The cache key is made of the client id and the environment, here "g1" and "gold"; the
    // version "1.0" is not part of it.
    const std::string key = "namesServerResult_g1_gold";
    EXPECT_EQ(Host::Preferences::GetString(key), set_->LocateBody());
    const auto asked = Server("names").Requests("/batchlocate").at(0);
    EXPECT_EQ(asked.Query("client_id").value_or(""), "g1:1.0");
    EXPECT_EQ(asked.Query("services").value_or(""), "auth2,antiaddiction,cproxyapi,translate,gateway2,message,pay2,"
                                                     "mailserver,collector,fileserver-cdn-cn-addr,"
                                                     "fileserver-cdn-en-addr,aics,cproxy,pay2h5");
    EXPECT_EQ(asked.Query("user").value_or(""), "game:mytype");

    // With a cached answer: answered at once, and the fresh answer still asked for, unanswered.
    std::vector<std::pair<bool, std::string>> answers;
    names().Init(
        "g1", "1.0", Names::Env::gold, [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); },
        NamesAddress(), false);
    // Nothing is pumped between Init and this check, so the cached answer must have come from
    // within the Init call itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(json::parse(answers[0].second),
              (json{{"message", "Names init finished with cached data."}, {"data", set_->LocateBody()}}));
    // The first request came from StartNames, so a second one proves that the cache hit did not
    // stop the fresh request.
    ASSERT_TRUE(PumpUntil([&] { return Server("names").Requests("/batchlocate").size() == 2; }));

    // A cached answer without services is not used: the fresh answer is awaited.
    Host::Preferences::SetString(key, R"({"servers":{}})");
    answers.clear();
    names().Init(
        "g1", "1.0", Names::Env::gold, [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); },
        NamesAddress(), false);
    // An empty list straight after Init shows that the cached text was passed over; the answer
    // arrives only once the loop is pumped.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_NE(json::parse(answers[0].second).at("message"), "Names init finished with cached data.");
    EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), Server("gateway2").Url());
}

TEST_F(NamesTest, BadRepliesKeepAddressesAndCacheAndTheTimerIsArmedAfterEveryAnswer) {
    UseAppInfo();
    const std::string key = "namesServerResult_g1_gold";
    json answer = json::parse(set_->LocateBody());
    // A known ttl is put into the body so that the time left on the timer can be compared with it:
    // ttl 600 gives 600.0.
    answer["ttl"] = 600;
    Server("names").Answer("/batchlocate", Scripted{200, answer.dump()});
    ASSERT_TRUE(StartNames().first);
    const auto timers = Vyn::Utils::TimerManager::Instance();
    EXPECT_EQ(timers->GetRemainingTime("TimerId_RefreshName"), 600.0f);
    const std::string cached = Host::Preferences::GetString(key);
    ASSERT_EQ(cached, answer.dump());

    const Scripted bad[] = {{200, "not json"}, {200, R"({"ttl":"x"})"}, {500, R"({"servers":{}})"}, {200, ""}};
    for (const auto& reply : bad) {
        SCOPED_TRACE(reply.body);
        // The timer is removed before each bad reply, so finding it afterwards proves that the
        // failed answer armed it again. Without this step the timer from StartNames would satisfy
        // the check.
        timers->UnregisterTimer("TimerId_RefreshName");
        Server("names").Answer("/batchlocate", reply);
        EXPECT_FALSE(Locate().first);
        EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), Server("gateway2").Url());
        EXPECT_EQ(Host::Preferences::GetString(key), cached);
        EXPECT_TRUE(timers->HasTimer("TimerId_RefreshName"));
    }

    // The timer's firing asks again at the address in use.
    Server("names").ClearScripts();
    names().CurrentNameAddress = NamesAddress();
    const std::size_t before = Server("names").Requests("/batchlocate").size();
    // The ttl "x" was not taken, so the rearmed timer still runs for 600 and this many ticks bring
    // it to its end. The count below expects exactly one more request.
    for (int i = 0; i < 600; ++i) timers->Tick();
    EXPECT_TRUE(PumpUntil([&] { return logs().Contains("Refresh name success."); }));
    EXPECT_EQ(Server("names").Requests("/batchlocate").size(), before + 1);

    std::optional<std::pair<bool, std::string>> blank;
    // An address of a single space counts as empty. The failure is handed over before Init
    // returns, which is why nothing is pumped before the check.
    names().Init(
        "g1", "1.0", Names::Env::gold, [&](bool ok, const std::string& text) { blank.emplace(ok, text); }, true, " ");
    ASSERT_TRUE(blank);
    EXPECT_EQ(*blank, std::make_pair(false, std::string("Fail init vyn names,Name address is null or empty,Please "
                                                        "check it in init args.")));
}

TEST_F(NamesTest, TheSwitchProbeHandsTheSwitchesOver) {
    UseAppInfo();
    set_->SetSwitch("enable_log", "true");
    // Runs one switch request and waits for it. The callback's third value is the address that was
    // asked, so a caller can tell which address an answer belongs to.
    auto probe = [&](const std::string& address) {
        std::optional<std::tuple<bool, std::string, std::string>> got;
        names().GetSDKSwitch(
            "g1", "1.0", Names::Env::gold,
            [&](bool ok, const std::string& message, const std::string& at) { got.emplace(ok, message, at); },
            address);
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(std::make_tuple(false, std::string(), std::string()));
    };
    const auto [ok, body, at] = probe(NamesAddress());
    EXPECT_TRUE(ok);
    EXPECT_EQ(body, set_->SwitchBody());
    EXPECT_EQ(at, NamesAddress());
    // A successful probe also stores the switches in VynSwitch, where code that never sees the
    // callback can read them.
    EXPECT_EQ(Vyn::VynSwitch::switchDict(), json::parse(set_->SwitchBody()).at("switch"));
    EXPECT_EQ(Vyn::VynSwitch::switchDict().at("enable_log"), "true");
    const auto sent = Server("names").Requests("/sdkswitch").at(0);
    EXPECT_EQ(sent.Query("client_id").value_or(""), "g1:1.0");
    EXPECT_EQ(sent.Query("game_id").value_or(""), "g1");
    EXPECT_EQ(sent.Query("sdk_version").value_or(""), "5.8.7-1");
    EXPECT_TRUE(sent.Query("os"));
    EXPECT_EQ(sent.Query("device_id").value_or("").size(), 40u);

    // The cases build on each other, since the stored switches carry over. A "switch" that is not
    // an object succeeds and empties them, the next reply sets "a", and the three failures must
    // leave "a" as it was.
    struct Case {
        Scripted reply;
        bool ok;
        json switches;  // after it
    } cases[] = {
        {{200, R"({"switch":5})"}, true, json::object()},
        {{200, R"({"switch":{"a":"true"}})"}, true, {{"a", "true"}}},
        {{200, "not json"}, false, {{"a", "true"}}},
        {{200, R"({"other":{}})"}, false, {{"a", "true"}}},
        {{500, R"({"switch":{}})"}, false, {{"a", "true"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Server("names").Answer("/sdkswitch", c.reply);
        EXPECT_EQ(std::get<0>(probe(NamesAddress())), c.ok);
        EXPECT_EQ(Vyn::VynSwitch::switchDict(), c.switches);
    }
    EXPECT_EQ(probe(""), std::make_tuple(false, std::string("Fail get vyn switch while name address is null or empty."),
                                         std::string()));
}

// The body may be "ok" in either case with one line feed after it. A carriage return, an empty
// body or a status of 404 fails the probe.
TEST_F(NamesTest, TheContentDeliveryProbeWantsOk) {
    struct Case {
        Scripted reply;
        bool ok;
    } cases[] = {
        {{200, "OK\n", "text/plain"}, true},
        {{200, "ok", "text/plain"}, true},
        {{200, "ok\r\n", "text/plain"}, false},
        {{200, "", "text/plain"}, false},
        {{404, "ok", "text/plain"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Server("cdn").Answer("/.well-known/ok.txt", c.reply);
        std::optional<std::pair<bool, std::string>> got;
        // The last argument is a label that the callback gets back unchanged; here "cdn-1" returns
        // in place of the url.
        names().CdnRequest(
            Server("cdn").Url("/.well-known/ok.txt"),
            [&](bool ok, const std::string&, const std::string& at) { got.emplace(ok, at); }, "cdn-1");
        // This has to be an assertion that ends the test, because the next lines read the optional
        // without checking it.
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->first, c.ok);
        EXPECT_EQ(got->second, "cdn-1");
    }
}

// A hostile name service: replies nested far deeper than any real one.
TEST_F(NamesTest, RepliesNestedTooDeepAreRefusedWithAClearError) {
    UseAppInfo();
    ASSERT_TRUE(StartNames().first);
    const std::string key = "namesServerResult_g1_gold";
    const std::string cached = Host::Preferences::GetString(key);
    // The brackets balance, so this is well-formed JSON and only its depth can be the reason for
    // refusing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Here the depth sits inside a field of an otherwise ordinary answer, so a check of the
    // outermost value alone would miss it.
    const std::string deepField = R"({"ttl":5,"servers":{"gateway2":{"host":)" + deep + "}}}";
    for (const std::string& body : {deep, deepField}) {
        Server("names").Answer("/batchlocate", Scripted{200, body});
        EXPECT_FALSE(Locate().first);
        EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), Server("gateway2").Url());
        EXPECT_EQ(Host::Preferences::GetString(key), cached);
    }
    // One log line for each of the two bodies: both must fail on the depth limit and not on some
    // other parse error.
    EXPECT_EQ(logs().Count("Exception parse init data.the reply nests deeper than 64"), 2);

    std::optional<std::pair<bool, std::string>> probed;
    Server("names").Answer("/sdkswitch", Scripted{200, R"({"switch":{"enable_log":)" + deep + "}}"});
    names().GetSDKSwitch(
        "g1", "1.0", Names::Env::gold,
        [&](bool ok, const std::string& message, const std::string&) { probed.emplace(ok, message); },
        NamesAddress());
    ASSERT_TRUE(PumpUntil([&] { return probed.has_value(); }));
    EXPECT_EQ(*probed, std::make_pair(false, std::string("the reply nests deeper than 64")));
    EXPECT_FALSE(Vyn::VynSwitch::switchDict().contains("enable_log"));

    // The gateway's entrance answer goes through the shared reply reading.
    EXPECT_TRUE(Vyn::Utils::ParseReply(deep).is_discarded());
    // The same limit is reported in two ways: ParseReply returns a discarded value, while
    // ReadReply throws. Callers have to handle the one they use.
    EXPECT_THROW(Vyn::Utils::ReadReply(deep), std::invalid_argument);
    // Exactly 64 levels are still accepted, which fixes the limit as "deeper than 64" and not "64
    // or deeper".
    const std::string shallow = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(Vyn::Utils::ParseReply(shallow).is_array());
}

TEST_F(NamesTest, TheTextOfAValueIsWrittenAtAnyDepth) {
    json nested = json::array();
    // The innermost array plus 100000 wrappings gives 100001 levels, hence the counts below.
    // Moving the value in keeps each round from copying everything built so far.
    for (int i = 0; i < 100000; ++i) nested = json::array({std::move(nested)});
    // The expected text is built by hand because the library's own dump() recurses once per level
    // and could run out of stack at this depth.
    EXPECT_EQ(Vyn::Utils::ValueText(nested), std::string(100001, '[') + std::string(100001, ']'));
    // At ordinary depth the output must equal dump() character for character, including the
    // escaped quote, the fraction, null, the empty containers and the non-ASCII letter.
    const json mixed = {{"a", {1, 2.5, "x\"y", nullptr, true, json::object(), json::array()}},
                        {"b", {{"c", "\u00e9"}}}};
    EXPECT_EQ(Vyn::Utils::ValueText(mixed), mixed.dump());
    EXPECT_EQ(Vyn::Utils::ValueText(json::array()), "[]");
}

// A hostile name service or network path: an answer that would move a service to plain http.
TEST_F(NamesTest, AnAnswerNamingPlainHttpIsRefusedAndNotKeptUnlessHttpIsAllowed) {
    UseAppInfo();
    Vyn::PlainHttp::Allow(false);
    const std::string key = "namesServerResult_g1_gold";
    // The two padded addresses have an empty schema and do not count as plain http, so this answer
    // passes while http is forbidden.
    const json secure = {{"servers", {{"gateway2", Entry({{"https", "gateway.example", "443", ""}})}}}};
    // The plain address is only the second one and its schema is in capitals, so every address has
    // to be checked, and without regard to case. The sound auth2 entry must not get through
    // either.
    json plain = {{"servers",
                   {{"auth2", Entry({{"https", "auth.example", "443", ""}})},
                    {"gateway2",
                     Entry({{"https", "gateway.example", "443", ""}, {"HTTP", "gateway.example", "80", ""}})}}}};
    Server("names").Answer("/batchlocate", Scripted{200, secure.dump()});
    ASSERT_TRUE(StartNames().first);
    ASSERT_EQ(Host::Preferences::GetString(key), secure.dump());

    Server("names").Answer("/batchlocate", Scripted{200, plain.dump()});
    EXPECT_FALSE(Locate().first);
    EXPECT_TRUE(logs().Contains("Exception parse init data.the address of gateway2 is not https"));
    EXPECT_EQ(names().GetServerUrl(ServerName::GateWay), "https://gateway.example");
    EXPECT_EQ(names().GetServerUrl(ServerName::Auth), "");
    // The refused answer must not reach the cache, or a later start could be answered from it.
    EXPECT_EQ(Host::Preferences::GetString(key), secure.dump());

    // Kept by an earlier version: not answered from, the fresh answer is awaited.
    Host::Preferences::SetString(key, plain.dump());
    Server("names").Answer("/batchlocate", Scripted{200, secure.dump()});
    std::vector<std::pair<bool, std::string>> answers;
    names().Init(
        "g1", "1.0", Names::Env::gold, [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); },
        NamesAddress(), false);
    // The cached text is held to the same rule as a fresh reply, so Init does not answer from it,
    // and the https answer then overwrites it.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(Host::Preferences::GetString(key), secure.dump());

    // Plain http is taken where the deployment allows it, or the services file is a plain one.
    Vyn::PlainHttp::Allow(true);
    EXPECT_TRUE(Parse(plain));
    Vyn::PlainHttp::Allow(false);
    // The same text was accepted two lines earlier, so the permission is looked up at each parse
    // and not remembered.
    EXPECT_FALSE(Parse(plain));
    const std::string path = TempDir() + "/plain-services.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(path) << R"({"name_service":"http://127.0.0.1:9"})";
    std::string error;
    auto file = Vyn::ServicesFile::Load(path, error);
    ASSERT_TRUE(file) << error;
    // Allow is still false here. Putting a services file with an http name service into use is
    // what makes the same answer acceptable below.
    Vyn::ServicesFile::Use(std::move(*file));
    EXPECT_TRUE(Parse(plain));
    // The permission is not tied to the host named in the services file: a plain url on another
    // host passes too.
    EXPECT_TRUE(Vyn::PlainHttp::Permits("http://upload.example/day"));
}

TEST_F(NamesTest, ARedirectFromHttpsToHttpIsNotFollowed) {
    Reply([this](const Host::Testing::Services::RecordedRequest& request) {
        if (request.path == "/to-plain")
            return Scripted{302, "", "text/plain", {{"Location", NamesAddress() + "/batchlocate"}}};
        if (request.path == "/to-secure")
            return Scripted{302, "", "text/plain", {{"Location", server_.Url("/landed")}}};
        return Scripted{200, "landed", "text/plain"};
    });
    // Returns the body on success and the error message on failure, both in the second value of
    // the pair.
    auto get = [&](const std::string& path) {
        std::optional<std::pair<bool, std::string>> got;
        using Text = std::optional<std::string>;
        Vyn::SDKCore::Get(server_.Url(path), ServerName::Name, [&](bool ok, const Text& message, const Text& body) {
            got.emplace(ok, ok ? body.value_or("") : message.value_or(""));
        });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair<bool, std::string>{});
    };
    // This is the control: a redirect that stays on https is followed, so the refusal below comes
    // from the change of scheme and not from redirects being off.
    EXPECT_EQ(get("/to-secure"), std::make_pair(true, std::string("landed")));
    const auto [ok, message] = get("/to-plain");
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("http"), std::string::npos) << message;
    // The plain target saw no request at all, so the redirect was stopped before anything was
    // sent, not fetched and then thrown away.
    EXPECT_TRUE(Server("names").Requests("/batchlocate").empty());
}

}  // namespace
