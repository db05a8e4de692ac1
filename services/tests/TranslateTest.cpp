// Translation and live-activity registration against the loopback translate and message services
// with a character's token: the request fields, the parsed responses and their failures, the
// multi-language answer, and the live activity's map and token registration.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/LiveActivity/LiveActivityManager.h"
#include "services/Runtime/Translate/SDKTranslate.h"
#include "services/Runtime/Translate/TranslationManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::SDKTranslate;

class TranslateTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("char-token");
    }
    Host::Testing::Services::ServiceServer& Translate() { return Server("translate"); }

    // The request-object form's response.
    std::shared_ptr<SDKTranslate::Response> Ask(std::shared_ptr<SDKTranslate::Request> request) {
        std::shared_ptr<SDKTranslate::Response> response;
        SDKTranslate::Translate(request, [&](std::shared_ptr<SDKTranslate::Response> r) { response = std::move(r); });
        EXPECT_TRUE(PumpUntil([&] { return response != nullptr; }));
        return response;
    }
    static std::shared_ptr<SDKTranslate::Request> Make(std::string text, std::string target, std::string source = {},
                                                       std::string format = {}) {
        auto request = std::make_shared<SDKTranslate::Request>();
        request->sourceText = std::move(text);
        request->destinationLanguage = std::move(target);
        request->sourceLanguage = std::move(source);
        request->format = std::move(format);
        return request;
    }
};

TEST_F(TranslateTest, ARequestSendsItsFieldsAndReadsEveryEntry) {
    auto response = Ask(Make("hello", "de", "en", "text"));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->success);
    EXPECT_EQ(response->soureceText, "hello");
    ASSERT_EQ(response->result.count("de"), 1u);
    EXPECT_EQ(response->result["de"].translatedText, "[de] hello");
    EXPECT_EQ(response->result["de"].translateChannel, "loopback");
    EXPECT_EQ(response->result["de"].sourceLanguage, "en");
    EXPECT_EQ(FormOrder("/translate"), (std::vector<std::string>{"q", "target", "source", "format", "client_id"}));
    const auto sent = Translate().Requests("/translate").at(0);
    EXPECT_EQ(sent.Header("Authorization"), "Bearer char-token");
    EXPECT_EQ(sent.Query("client_id"), "g1:1.0");

    // An empty source language and format are not sent; the raw form hands the reply as it came.
    std::optional<std::string> raw;
    SDKTranslate::Translate("hi", "fr", [&](bool ok, const std::string&, const std::string& data) {
        raw = (ok ? "ok:" : "failed:") + data;
    });
    ASSERT_TRUE(PumpUntil([&] { return raw.has_value(); }));
    EXPECT_EQ(raw->rfind("ok:{\"data\"", 0), 0u) << *raw;
    EXPECT_EQ(FormOrder("/translate"), (std::vector<std::string>{"q", "target", "client_id"}));
}

TEST_F(TranslateTest, RepliesOfAnyShapeAndRefusalsGiveTheirMessages) {
    const struct {
        const char* name;
        std::optional<HttpReply> reply;
        std::shared_ptr<SDKTranslate::Request> request;
        std::string error;  // the start of errorMessage
    } cases[] = {
        {"no request", {}, nullptr, "request is empty"},
        {"no text", {}, Make("", "de"), "request sourceText is empty"},
        {"no language", {}, Make("x", ""), "request destinationLanguage is empty"},
        {"an empty list", HttpReply{200, R"({"data":{"translations":[]}})"}, Make("x", "de"),
         "translate json list error"},
        {"one language twice",
         HttpReply{200, R"({"data":{"translations":[{"language":"de"},{"language":"de","translatedText":"b"}]}})"},
         Make("x", "de"), "translate json error -> "},
        {"no language twice", HttpReply{200, R"({"data":{"translations":[{"translatedText":"a"},{}]}})"},
         Make("x", "de"), "translate json error -> "},
        {"an entry that is no object", HttpReply{200, R"({"data":{"translations":[3]}})"}, Make("x", "de"),
         "translate json error -> "},
        {"not JSON", HttpReply{200, "<html>"}, Make("x", "de"), "translate json error -> "},
        {"no data", HttpReply{200, R"({"translations":[]})"}, Make("x", "de"), "translate json error -> "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Translate().ClearScripts();
        if (c.reply) Translate().Answer("/translate", *c.reply);
        const auto response = Ask(c.request);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->success);
        EXPECT_EQ(response->errorMessage.rfind(c.error, 0), 0u) << response->errorMessage;
    }
    // Without a character token the request layer refuses.
    Translate().ClearScripts();
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    const auto response = Ask(Make("x", "de"));
    EXPECT_EQ(response->errorMessage, "error : Authorization GlobalUtil.sCharacterJwtToken is null! ");
}

TEST_F(TranslateTest, TheRoutineRunsUntilTheResponseIsIn) {
    auto request = Make("hello", "es");
    Host::Routine routine = SDKTranslate::Translate(request);
    EXPECT_TRUE(routine.MoveNext());
    ASSERT_TRUE(PumpUntil([&] { return request->response != nullptr; }));
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_TRUE(request->response->success);
    // A refused request ends it at the second step.
    Host::Routine refused = SDKTranslate::Translate(Make("", "es"));
    EXPECT_TRUE(refused.MoveNext());
    EXPECT_FALSE(refused.MoveNext());
}

TEST_F(TranslateTest, TheManagerAnswersOnceWithEveryLanguageAndReportsTheFailedOne) {
    Vyn::VynSwitch::UpdateSwitchFromServer({{"enable_translation_error", "true"}});
    Translate().FailNext("/translate", 1);
    std::vector<std::pair<bool, std::vector<Vyn::TranslationResponseItem>>> answers;
    auto request = std::make_shared<Vyn::TranslationRequest>("hello", std::vector<std::string>{"de", "fr", "ja"}, "en");
    Vyn::TranslationManager::Instance().Request(request,
                                                [&](bool requested, std::vector<Vyn::TranslationResponseItem> list) {
                                                    answers.emplace_back(requested, std::move(list));
                                                });
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    int pumped = 0;
    PumpUntil([&] { return ++pumped > 10; });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].first);
    ASSERT_EQ(answers[0].second.size(), 3u);
    int failed = 0;
    for (const auto& item : answers[0].second) {
        EXPECT_EQ(item.soureceText, "hello");
        if (!item.suceeded) {
            ++failed;
            EXPECT_EQ(item.destinationText, "translation error!");
        } else {
            EXPECT_EQ(item.destinationText, "[" + *item.destinationLanguage + "] hello");
            EXPECT_EQ(item.sourceLanguage, "en");
        }
    }
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(logs().Contains("UploadTranslationError to server. code:-1, msg:message = "));
    for (const auto& sent : Translate().Requests("/translate")) EXPECT_EQ(FieldValue(sent.form, "source"), "en");

    // Refusals answer false with one empty item, at once.
    const std::vector<std::shared_ptr<const Vyn::TranslationRequest>> refused = {
        nullptr, std::make_shared<Vyn::TranslationRequest>("hello", std::vector<std::string>{}),
        std::make_shared<Vyn::TranslationRequest>("", std::vector<std::string>{"de"})};
    for (const auto& r : refused) {
        answers.clear();
        Vyn::TranslationManager::Instance().Request(
            r, [&](bool requested, std::vector<Vyn::TranslationResponseItem> list) {
                answers.emplace_back(requested, std::move(list));
            });
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].first);
        ASSERT_EQ(answers[0].second.size(), 1u);
        EXPECT_FALSE(answers[0].second[0].destinationText);
    }
    answers.clear();
    Vyn::V3SDKManager::Instance()->ServiceStatus().TranslateServiceOpened = false;
    Vyn::TranslationManager::Instance().Request(request,
                                                [&](bool requested, std::vector<Vyn::TranslationResponseItem> list) {
                                                    answers.emplace_back(requested, std::move(list));
                                                });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].first);
    EXPECT_TRUE(logs().Contains("sdk translate service isn't opened"));
}

// A template with an entry of its own.
class RaceTemplate : public Vyn::LiveActivity::LiveActivityTemplateParam {
protected:
    void Append(Vyn::SDKCore::ParamMap& dictionary) const override { dictionary["laps"] = 3; }
};

TEST_F(TranslateTest, ALiveActivitysMapAndTokenRegistration) {
    Vyn::LiveActivity::LiveActivityTemplateParam base;
    base.TemplateId = 7;
    base.LiveActivityName = "race";
    const auto map = base.ToDictionary();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "templateId");
    EXPECT_EQ(*Host::As<std::int32_t>(map.at("templateId")), 7);
    EXPECT_EQ(*Host::As<std::string>(map.at("liveActivityName")), "race");
    RaceTemplate race;
    race.TemplateId = 7;
    std::vector<std::string> keys;
    for (const auto& [key, value] : race.ToDictionary()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"templateId", "liveActivityName", "laps"}));

    auto* manager = Vyn::LiveActivity::LiveActivityManager::Instance();
    bool opened = false;
    manager->Open(base, [&](bool, const std::string&) { opened = true; });
    std::vector<std::string> heard;
    manager->_openCallback = [&](bool ok, const std::string& name) {
        heard.push_back((ok ? "ok:" : "failed:") + name);
    };
    manager->UploadPushToken("apns-token", "race");
    ASSERT_TRUE(PumpUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0], "ok:race");
    EXPECT_EQ(FormOrder("/liveactivity/register"),
              (std::vector<std::string>{"push_token", "name", "bundle_id", "endpoint_type", "client_id"}));
    const auto sent = Server("message").Requests("/liveactivity/register").at(0);
    EXPECT_EQ(FieldValue(sent.form, "endpoint_type"), "apns");
    EXPECT_FALSE(logs().Contains("apns-token"));
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    manager->UploadPushToken("apns-token", "race");
    ASSERT_TRUE(PumpUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[1], "failed:");
    EXPECT_FALSE(opened);
}

}  // namespace
