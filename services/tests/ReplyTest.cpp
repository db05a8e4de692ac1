#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "services/Runtime/Core/HttpResponseParser.h"
#include "services/Runtime/Core/Reply.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/DictObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace {

using Host::WebRequestState;
using nlohmann::json;
using Vyn::Codes;
using Vyn::DictObject;
using Vyn::HttpOutcome;
using Vyn::HttpResponseParser;
using Vyn::Reply;

struct ReplyCase {
    const char* name;
    bool success;
    std::optional<json> data;
    bool replied;
    std::int32_t code;
    std::optional<std::string> message;
    std::optional<std::string> parsed;  // what the parser gave, when it ran
};

TEST(ReplyTest, ParseReadsTheServersObject) {
    const std::vector<ReplyCase> cases = {
        {"no object", true, std::nullopt, true, Codes::CODE_FAIL, "ok", std::nullopt},
        {"empty object", false, json::object(), false, Codes::CODE_FAIL, "ok", std::nullopt},
        {"server error code", true, json{{"error_code", 1003}, {"error_msg", "bad"}}, true, Codes::CODE_FAIL,
         "ok serverError=bad", std::nullopt},
        {"err before error_msg", true, json{{"error_msg", "second"}, {"err", "first"}, {"x", 1}}, true,
         Codes::CODE_SUCCEED, "ok serverError=first", "parsed"},
        {"blank error code", true, json{{"error_code", "   "}, {"v", 1}}, true, Codes::CODE_SUCCEED,
         "ok serverError=", "parsed"},
        {"null error text", true, json{{"err", nullptr}}, true, Codes::CODE_SUCCEED, "ok serverError=", "parsed"},
        // A body that came with a failed transport is no success, and is not parsed.
        {"failed transport", false, json{{"v", 1}}, false, Codes::CODE_FAIL, "ok serverError=", std::nullopt},
        {"not an object", true, json::array({1, 2}), true, Codes::CODE_FAIL, "ok", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto reply = Reply<std::string>::Parse(c.success, "ok", c.data ? &*c.data : nullptr, [&](const json&) {
            ++calls;
            return std::string("parsed");
        });
        EXPECT_EQ(reply.Replied, c.replied);
        EXPECT_EQ(reply.ErrorCode, c.code);
        EXPECT_EQ(reply.ErrorMsg, c.message);
        EXPECT_EQ(reply.Data, c.parsed);
        EXPECT_EQ(calls, c.parsed ? 1 : 0);
    }
    // A missing message counts as empty text; no parser leaves the data unset.
    const json object{{"err", 5}};
    auto bare = Reply<int>::Parse(true, std::nullopt, &object, nullptr);
    EXPECT_EQ(bare.ErrorMsg, " serverError=5");
    EXPECT_EQ(bare.ErrorCode, Codes::CODE_SUCCEED);
    EXPECT_FALSE(bare.Data);

    Reply<int> fresh;
    EXPECT_FALSE(fresh.Replied);
    EXPECT_EQ(fresh.ErrorCode, Codes::CODE_FAIL);
    EXPECT_FALSE(fresh.ErrorMsg);
    EXPECT_EQ(Reply<int>(true, Codes::CODE_SUCCEED, "m").SetData(7).Data, 7);
}

struct ParserCase {
    const char* name;
    HttpOutcome outcome;
    bool success;
    std::int32_t code;
    std::string message;
    std::optional<json> object;
};

HttpOutcome Finished(long status, std::string statusText, std::optional<std::string> body) {
    HttpOutcome o;
    o.state = WebRequestState::Finished;
    o.status = status;
    o.statusText = std::move(statusText);
    o.body = std::move(body);
    return o;
}

HttpOutcome InState(WebRequestState state, std::optional<std::string> error = std::nullopt) {
    HttpOutcome o;
    o.state = state;
    o.errorMessage = std::move(error);
    o.errorStackTrace = error ? "at frame" : "";
    return o;
}

class HttpResponseParserTest : public Host::Testing::HostFixture {};

TEST_F(HttpResponseParserTest, EachEndOfARequestReachesTheCallback) {
    const std::vector<ParserCase> cases = {
        {"304 without a body", Finished(304, "Not Modified", std::nullopt), true, Codes::CODE_SUCCEED, "success",
         std::nullopt},
        {"200 with an object", Finished(200, "OK", R"({"a":1})"), true, Codes::CODE_SUCCEED, "success", json{{"a", 1}}},
        {"404 with an object", Finished(404, "Not Found", R"({"e":"x"})"), false, Codes::CODE_FAIL, "Not Found",
         json{{"e", "x"}}},
        {"body that is a list", Finished(200, "OK", "[1]"), true, Codes::CODE_SUCCEED, "success", std::nullopt},
        {"body that is no JSON", Finished(200, "OK", "{oops"), true, Codes::CODE_SUCCEED, "success", std::nullopt},
        {"error with an exception", InState(WebRequestState::Error, "refused"), false, Codes::CODE_FAIL,
         "Request Finished with Error! refused\nat frame", std::nullopt},
        {"error without one", InState(WebRequestState::Error), false, Codes::CODE_FAIL,
         "Request Finished with Error! No Exception", std::nullopt},
        {"aborted", InState(WebRequestState::Aborted), false, Codes::CODE_FAIL, "Request Aborted!", std::nullopt},
        {"connect time-out", InState(WebRequestState::ConnectionTimedOut), false, Codes::CODE_TIMEOUT,
         "Connection Timed Out!", std::nullopt},
        {"processing time-out", InState(WebRequestState::ProcessingTimedOut), false, Codes::CODE_TIMEOUT,
         "Processing the request Timed Out!", std::nullopt},
        {"never sent", InState(WebRequestState::NotSent), false, Codes::CODE_FAIL, "Parse http2 unknown error!",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<json> seen;
        bool parserCalled = false;
        bool got = false, success = false;
        std::int32_t code = 0;
        std::string message;
        const bool reported = HttpResponseParser::Parse<int>(
            c.outcome,
            [&](const json* object) {
                parserCalled = true;
                if (object) seen = *object;
                return 1;
            },
            [&](bool s, std::int32_t k, const std::string& m, int) {
                got = true;
                success = s;
                code = k;
                message = m;
            });
        EXPECT_TRUE(reported);
        EXPECT_TRUE(got && parserCalled);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(seen, c.object);
    }
}

TEST_F(HttpResponseParserTest, AMissingParserOrCallbackReportsNothing) {
    Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    const HttpOutcome ok = Finished(200, "OK", "{}");
    EXPECT_FALSE(HttpResponseParser::Parse<int>(ok, nullptr, [](bool, std::int32_t, const std::string&, int) {}));
    EXPECT_FALSE(HttpResponseParser::Parse<int>(
        ok, [](const json*) { return 0; }, nullptr));
    EXPECT_TRUE(logs().Contains("Fail parse HTTP response while convertor is null."));
    EXPECT_TRUE(logs().Contains("Not need parse HTTP response while callback is null."));
}

TEST(DictObjectTest, TypedReadsGoThroughTheValuesText) {
    DictObject d;
    d.Set("int", 42).Set("float", 3.5).Set("mixed", "12abc").Set("text", " 7 ").Set("wide", 5000000000LL);
    d.Set("flag", "TRUE").Set("bool", false).Set("list", json::array({1})).Set("obj", json{{"k", 1}});
    struct Case {
        const char* key;
        std::int32_t asInt;
        std::int64_t asLong;
        std::optional<std::string> asText;
    };
    const std::vector<Case> cases = {
        {"int", 42, 42, "42"},
        {"float", -1, -1, "3.5"},
        {"mixed", -1, -1, "12abc"},
        {"text", 7, 7, " 7 "},
        {"wide", -1, 5000000000LL, "5000000000"},
        {"missing", -1, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(d.GetInt(c.key), c.asInt);
        EXPECT_EQ(d.GetLong(c.key), c.asLong);
        EXPECT_EQ(d.GetString(c.key), c.asText);
    }
    EXPECT_TRUE(d.GetBool("flag"));
    EXPECT_FALSE(d.GetBool("bool", true));
    EXPECT_TRUE(d.GetBool("int", true));  // "42" is no flag: the default
    EXPECT_EQ(d.GetString("missing", "def"), "def");
    EXPECT_EQ(d.GetObject("missing", 9), 9);
    EXPECT_EQ(d.Get("int", nullptr), 42);

    // The static forms read any map, or none.
    EXPECT_EQ(DictObject::GetInt("int", 0, &d), 42);
    EXPECT_EQ(DictObject::GetInt("int", 5, nullptr), 5);
    EXPECT_EQ(DictObject::GetString("x", "none", nullptr), "none");
    EXPECT_TRUE(DictObject::GetBool("flag", false, &d));
    EXPECT_EQ(DictObject::GetDictionary("obj", nullptr, &d), (json{{"k", 1}}));
    EXPECT_EQ(DictObject::GetDictionary("list", "def", &d), "def");
}

TEST(DictObjectTest, ANullValueKeepsOrRemovesOnlyWhenAsked) {
    DictObject d;
    d.Set("k", "old");
    d.Set("k", nullptr);
    EXPECT_EQ(d.GetString("k"), "old");
    d.Set("k", nullptr, true);
    EXPECT_FALSE(d.contains("k"));
    d.Set("absent", nullptr, true);
    EXPECT_TRUE(d.empty());

    const DictObject::Map other{{"a", 1}, {"k", "new"}};
    d.Set("a", 0).Set(&other).Set(nullptr);
    EXPECT_EQ(d.GetInt("a"), 1);
    EXPECT_EQ(d.GetString("k"), "new");
    EXPECT_TRUE(DictObject(nullptr).empty());
    EXPECT_EQ(DictObject(&other).size(), 2u);
    EXPECT_EQ(DictObject::FromJson(json{{"x", 1}}).GetInt("x"), 1);
    EXPECT_TRUE(DictObject::FromJson(json::array()).empty());
}

}  // namespace
