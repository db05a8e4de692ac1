// The hub's entrance and client configuration against the loopback gateway: what it asks, how
// each kind of answer is read, and what the configuration's text form leaves out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Scripted = Host::Testing::Services::Reply;
using sdkvyn::Runtime::Manager::EntranceResult;
using Vyn::ClientConfig;
using Vyn::V3SDKManager;

// Runs the hub's static requests against the loopback servers and turns their callbacks into
// return values. SetUp leaves the name service answered and the bundle id set, and the tests rely
// on both.
class EntranceTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        UseAppInfo();
        // The first test expects this same id back in the entrance answer.
        Vyn::Utils::GlobalUtil::Slots()->sBundleId.Set("com.brask.test");
        // Stops the test here when the names do not arrive, since the requests below go to the
        // gateway2 server.
        ASSERT_TRUE(StartNames().first);
    }
    // What the typed entrance callback delivered. A default value has no success, message or
    // record, and is also what a missing answer turns into.
    struct Typed {
        bool success = false;
        std::optional<std::string> message;
        std::optional<EntranceResult> record;
    };
    // Asks for the parsed entrance and pumps until the callback has run. If it does not come, the
    // expectation fails the test and a default Typed is returned, so callers can go on without an
    // empty optional.
    Typed Packaged() {
        std::optional<Typed> got;
        V3SDKManager::GetPackagedEntrance(
            [&](bool ok, const auto& message, const auto& record) { got = Typed{ok, message, record}; }, "udid-1");
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Typed{});
    }
    // Same waiting pattern for the client configuration. The record is copied out when the caller
    // passes a place for it, and that place is overwritten on failure too, which lets the tests
    // check that no record came.
    std::pair<bool, std::string> Config(std::optional<ClientConfig>* config = nullptr) {
        std::optional<std::pair<bool, std::string>> got;
        V3SDKManager::GetClientConfig("udid-1", [&](bool ok, const std::string& message, const auto& record) {
            got.emplace(ok, message);
            if (config) *config = record;
        });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair<bool, std::string>{});
    }
};

TEST_F(EntranceTest, TheRawEntranceIsTheGatewaysAnswer) {
    std::optional<std::tuple<bool, std::string, Host::Any>> got;
    // A udid of one space stands for a blank one; the header check below expects it to be dropped
    // and not sent as it is.
    V3SDKManager::GetEntrance([&](bool ok, const std::string& message, const Host::Any& data) { got.emplace(ok, message, data); },
                              " ");
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(std::get<0>(*got));
    // The raw form hands over the body as a string inside the Any, unparsed; the cast gives null
    // for another type.
    const auto* body = Host::As<std::string>(std::get<2>(*got));
    ASSERT_TRUE(body);
    EXPECT_EQ(nlohmann::json::parse(*body).at("bundle_id"), "com.brask.test");
    // Index 0 is the raw request above. The typed request below lands at index 1, so the order of
    // the two calls matters to both lookups.
    const auto asked = Server("gateway2").Requests("/entrance").at(0);
    EXPECT_EQ(asked.Query("client_id").value_or(""), "g1:1.0");
    EXPECT_FALSE(asked.Header("udid")) << "a blank udid is not sent";

    const Typed typed = Packaged();
    ASSERT_TRUE(typed.success) << typed.message.value_or("");
    EXPECT_EQ(typed.record->BundleId, "com.brask.test");
    EXPECT_EQ(Server("gateway2").Requests("/entrance").at(1).Header("udid").value_or(""), "udid-1");
}

TEST_F(EntranceTest, EachKindOfEntranceAnswerIsReadAsItShould) {
    // An empty message means the callback gave none, as with the numeric error_msg. A message
    // ending in "e=" is a prefix, because the exception's own text follows it.
    struct Case {
        Scripted reply;
        bool success;
        std::optional<std::string> message;
    } cases[] = {
        {{200, "{}"}, false, "parse json error"},
        {{200, "[1]"}, false, "parse json error"},
        {{200, " "}, false, "result is empty"},
        {{200, R"({"error_code":3,"error_msg":"closed"})"}, false, "closed"},
        {{200, R"({"error_code":3,"error_msg":7})"}, false, std::nullopt},
        {{200, R"({"error_code":3})"}, false, "get entrance cause exception, e="},
        {{200, "not json"}, false, "get entrance cause exception, e="},
        {{200, R"({"hotfix":"three"})"}, false, "get entrance cause exception, e="},
        {{200, R"({"bundle_source":[1]})"}, false, "get entrance cause exception, e="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // Replaces the gateway's scripted answer for this path, so each pass has to finish its
        // request before the next one sets another body.
        Server("gateway2").Answer("/entrance", c.reply);
        const Typed got = Packaged();
        EXPECT_EQ(got.success, c.success);
        EXPECT_FALSE(got.record);
        // Exception messages are compared by prefix, as rfind with position 0 returns 0 just when
        // the text starts with it. The others must match in full, including the case of no
        // message.
        if (c.message && c.message->ends_with("e="))
            EXPECT_EQ(got.message.value_or("").rfind(*c.message, 0), 0u) << got.message.value_or("");
        else
            EXPECT_EQ(got.message, c.message);
    }
    // A request that fails is reported through the same callback as a failure and does not leave
    // the caller waiting.
    Server("gateway2").FailNext("/entrance", 1);
    EXPECT_FALSE(Packaged().success);

    // A good answer holding a key the checks ignore, a timestamp in seconds and one bundle source.
    // Fields left out of the body must not make it fail.
    Server("gateway2").Answer(
        "/entrance",
        {200, R"({"hotfix":3,"now_ts":1767000000,"other":{"x":1},
                  "bundle_source":[{"name":"main","update_type":2,"version":"1.2"}]})"});
    const Typed got = Packaged();
    ASSERT_TRUE(got.success) << got.message.value_or("");
    EXPECT_EQ(got.record->Hotfix, 3);
    EXPECT_EQ(got.record->NowTs, 1767000000);
    ASSERT_EQ(got.record->BundleSource.size(), 1u);
    EXPECT_EQ(got.record->BundleSource[0].Name, "main");
    EXPECT_EQ(got.record->BundleSource[0].UpdateType, 2);
    EXPECT_EQ(got.record->BundleSource[0].Version, "1.2");
    // The body has no address for this field, and its absence reads as an empty string.
    EXPECT_EQ(got.record->CdnUrl, "");
}

TEST_F(EntranceTest, TheClientConfigurationKeepsItsSecretsOutOfItsTextForm) {
    std::optional<ClientConfig> config;
    const auto [ok, message] = Config(&config);
    ASSERT_TRUE(ok) << message;
    // The record itself carries the real secrets, so the text form and the logs checked next are
    // where they must be missing.
    EXPECT_EQ(config->S3SK, "loopback-secret-key");
    EXPECT_EQ(config->S3SessionToken, "loopback-session-token");
    // The whole text is compared, so a field added to ToString breaks this line and has to be
    // considered against the two secrets.
    EXPECT_EQ(config->ToString(), "s3_ak: loopback-access-key, config: {}");
    // Internal logging was switched on in SetUp; without it these two checks would pass on an
    // empty log and prove little.
    EXPECT_FALSE(logs().Contains("loopback-secret-key"));
    EXPECT_FALSE(logs().Contains("loopback-session-token"));
    EXPECT_EQ(Server("gateway2").Requests("/client/config").at(0).Query("udid").value_or(""), "udid-1");

    struct Case {
        Scripted reply;
        std::string message;
    } cases[] = {
        {{200, ""}, "null content"},
        {{200, "  "}, "empty data"},
        {{200, R"({"error_code":5})"}, R"({"error_code":5})"},
        {{200, "[1]"}, "null dic"},
        {{200, R"({"s3_ak":"a","s3_sk":null,"s3_session_token":"t","config":{}})"}, "null dic"},
        // Failed on the way: a failure, though its body is a configuration.
        {{500, R"({"s3_ak":"a","s3_sk":"s","s3_session_token":"t","config":{}})"}, "Internal Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Server("gateway2").Answer("/client/config", c.reply);
        // Config assigns what the callback delivered, so an empty value afterwards shows that the
        // failure brought no record.
        std::optional<ClientConfig> none;
        EXPECT_EQ(Config(&none), std::make_pair(false, c.message));
        EXPECT_FALSE(none);
    }
}

}  // namespace
