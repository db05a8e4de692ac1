// What the services client lets out in its logs: the masking of log text (a table of lines), and a
// run against the loopback services with known secret values (the guest, e-mail and phone code
// logins, a character, a purchase's verification, a mail, a chat message, a push token and an
// address with a token), after which no log line, no log file and no uploaded log body holds a
// secret value in the clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "platform/android/VynChat.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/SDKMail.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/ChatRecordingHandler.h"
#include "services/tests/LoginServicesFixture.h"
#include "services/tests/PayFixture.h"

namespace {

using Vyn::SDKAuth;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Network::Http::RedactText;
using Code = SDKAuth::AuthV3CallbackCode;

// The final check is a plain substring search over each output, so every one of these values is a
// text that would not turn up in a log by chance. A value that occurs elsewhere, such as a short
// number, would report a leak where there is none.
constexpr const char* kPhone = "13912345678";
constexpr const char* kCode = "135790";
constexpr const char* kAddress = "secret.player@example.com";
constexpr const char* kPushToken = "fcm-device-token-0000abcd";
constexpr const char* kQueryToken = "query-token-5150";
constexpr const char* kCharacterToken = "character-token-8642";
constexpr const char* kPayToken = "pay-token-9753";
constexpr const char* kChatText = "the chest is under the old oak";

// Each row is compared as a whole line, so a row pins down both what is hidden and what has to
// stay readable, such as order ids, country codes and result codes.
TEST(LogMaskingTest, CredentialsArePersonalValuesInPartAndTheRestAsItWas) {
    struct Case {
        std::string line;
        std::string masked;
    };
    // Credentials become ***, while personal values keep a recognisable part: the phone
    // 13912345678 keeps its last four digits as ***5678, and an address keeps its first letter and
    // its domain. The iap_data row has JSON inside a JSON string, so the mask has to match names
    // behind escaped quotes too and leave the escaping whole.
    const std::vector<Case> cases = {
        {R"(send {"phone_number":"13912345678","code":"135790"})", R"(send {"phone_number":"***5678","code":"***"})"},
        {R"({"account_email":"secret.player@example.com","n":2})", R"({"account_email":"s***@example.com","n":2})"},
        {"mail to secret.player@example.com now", "mail to s***@example.com now"},
        {"GET https://h/p?access_token=abc123&phone=13912345678&lang=en#x",
         "GET https://h/p?access_token=***&phone=***5678&lang=en#x"},
        {R"(iap {"iap_data":"{\"purchaseToken\":\"pt-9\",\"orderId\":\"GPA.1\"}"})",
         R"(iap {"iap_data":"{\"purchaseToken\":\"***\",\"orderId\":\"GPA.1\"}"})"},
        {"device_token=fcm-device-token-0000abcd user=c1", "device_token=*** user=c1"},
        {R"({"card_number":"4111111111111111","cvv":"123"})", R"({"card_number":"***","cvv":"***"})"},
        {"Authorization: Bearer eyJ.x.y", "Authorization: Bearer ***"},
        {R"({"error_code":"5004","country_code":"DE","time":1700000000})",
         R"({"error_code":"5004","country_code":"DE","time":1700000000})"},
        // A result code is no secret; a verification code always is.
        {"Finish requestSucceed=True code=2007 errMsg=", "Finish requestSucceed=True code=2007 errMsg="},
        {R"({"code":"AUTH_SUCCESS","sms_code":"1234"})", R"({"code":"AUTH_SUCCESS","sms_code":"***"})"},
    };
    // Masking has to be stable: text that is masked already, such as ***5678 under a phone name,
    // must come out unchanged. A line that passes through the mask at two places then reads the
    // same as one masked once.
    for (const Case& c : cases) {
        EXPECT_EQ(RedactText(c.line), c.masked) << c.line;
        EXPECT_EQ(RedactText(c.masked), c.masked) << "masked twice: " << c.masked;
    }
    // Chat lines lose their message texts, in the payload and in an envelope's record text alike.
    const std::string sent =
        R"({"type":"chat","content":"{\"body\":{\"content\":\"meet at nine\"}}","body":{"content":"meet at nine","contentTranslated":"um neun"}})";
    // The message text stands in this line three times: escaped inside the outer content string,
    // in the body, and as a translation. Searching for one word of each language shows that no
    // copy is left, and the type must survive so that the line still says what kind of message it
    // was.
    const std::string chat = Vyn::Network::Http::RedactChatText(sent);
    EXPECT_EQ(chat.find("nine"), std::string::npos) << chat;
    EXPECT_EQ(chat.find("neun"), std::string::npos) << chat;
    EXPECT_NE(chat.find(R"("type":"chat")"), std::string::npos) << chat;
    // A value of four characters would be shown whole if its last four were kept, so it is hidden
    // entirely. An empty value stays empty, which keeps a missing value distinct from a hidden
    // one.
    EXPECT_EQ(Vyn::Network::Http::MaskPersonal("1234"), "***");
    EXPECT_EQ(Vyn::Network::Http::MaskPersonal(""), "");
}

// Turns on the log outputs that the test searches and gathers them as text. It builds on the login
// fixture, whose loopback services play the server side.
class LogPrivacyTest : public Vyn::Testing::LoginServicesFixture {
protected:
    // The base set-up runs first because the steps below change the settings and switches of the
    // client it prepares, and the chat lambda reads the set_ it provides.
    void SetUp() override {
        LoginServicesFixture::SetUp();
        // Collection makes the client write log files, which Outputs() reads back.
        Vyn::Utils::LogUtil::SetCollectLogEnable(true);
        auto uploads = Vyn::Utils::UploadLogUtil::Instance();
        // Both upload switches are on because the test later waits for at least two requests to
        // /sdklog/ and searches their bodies.
        uploads->IsEnableLog = true;
        uploads->IsEnableBatchLog = true;
        Vyn::V3SDKManager::Instance()->isInit = true;
        // The current settings are copied, one field is changed and the whole copy is put in
        // place, so the other values the base fixture chose stay as they were.
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.MailCacheAESKey = "0123456789abcdef";
        Vyn::Utils::VynSettings::Use(settings);
        ::Platform::Android::VynChat::Configure([this](auto& s) { s.extraCaFile = set_->ChatCaFile(); });
    }
    // Takes things down in the reverse direction: the chat client goes first, then the mail
    // service and the chat handler, and the base fixture with its loopback services goes last. It
    // also runs when an ASSERT ends the test body early.
    void TearDown() override {
        chat.reset();
        Vyn::SDKMail::Deinit();
        Vyn::Chat::GlobalValues::SetExternalChatHandler(nullptr);
        LoginServicesFixture::TearDown();
    }
    // The three logins use the same device id and differ only in platform and credentials, which
    // the caller fills in on the returned object.
    static std::shared_ptr<SDKAuthInitparameter> ParameterOf(Platform platform) {
        auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
        parameter->Platform = platform;
        return parameter;
    }
    // Turns an operation that answers by callback into a plain call by pumping until the answer is
    // there. The optional tells "no answer yet" from any real code; without an answer the EXPECT
    // fails and the caller gets AUTH_UNKNOWN_ERROR.
    Code Ask(const std::function<void(SDKAuth::AuthCallBack)>& operation) {
        std::optional<Code> got;
        operation([&](Code code, const std::string&, Host::Any) { got = code; });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Code::AUTH_UNKNOWN_ERROR);
    }
    // Every text the client let out: log lines, the log files, and the bodies of its log uploads.
    std::vector<std::pair<std::string, std::string>> Outputs() {
        // The first text of each pair says where the second came from. It appears in the failure
        // message, and for a file it is the file name, by which the test recognises a .log file.
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& line : logs().Messages()) out.emplace_back("line", line);
        // Buffered lines have to be on disk before the folder is read, or the search would miss
        // the latest ones. Nothing is flushed if there is no cache.
        if (auto cache = Vyn::Utils::LogCache::Existing()) cache->Flush().wait();
        std::error_code ec;
        // With the error code argument a folder that cannot be opened yields an empty range
        // instead of an exception, so the loop simply adds nothing.
        for (const auto& entry : std::filesystem::directory_iterator(Vyn::Utils::LogCache::LogFolder(), ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.emplace_back(entry.path().filename().string(), text.str());
        }
        for (const std::string& text : ::Platform::Android::VynNetwork::Requests()) {
            // Parsing with exceptions off gives a discarded value for text that is not JSON. That
            // value is not an object, so the next line skips it.
            const auto sent = nlohmann::json::parse(text, nullptr, false);
            if (!sent.is_object()) continue;
            const std::string url = sent.value("url", "");
            if (url.find("log") == std::string::npos) continue;
            // The request body is recorded as Base64, in which a secret could not be found by a
            // text search, so it is decoded first. A body that does not decode is still listed,
            // with an empty text.
            const auto bytes = Host::Base64::Decode(sent.value("paramsBytesBase64", ""));
            out.emplace_back(url, bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
        }
        // These are the log files as the loopback service received them, which covers the upload
        // from the receiving end as well.
        for (const auto& [id, bytes] : set_->LogFiles()) out.emplace_back("uploaded " + id, bytes);
        return out;
    }

    // A member rather than a local of the test, so that TearDown() can release it before the
    // services go, however the test ends.
    std::unique_ptr<Vyn::Chat::ChatClient> chat;
};

// Walks one player through three logins, a character, a purchase, a mail and a chat message, so
// that each secret really passes through the client, then searches all outputs. The preparatory
// steps use ASSERT where later ones depend on them: a secret that was never used would be missing
// from the logs for the wrong reason.
TEST_F(LogPrivacyTest, AfterTheCodeLoginsNoLineFileOrUploadedLogHoldsASecretInTheClear) {
    auto guest = ParameterOf(Platform::Anonymous);
    guest->Account = "device-1@g1";
    guest->Password = kGuestPassword;
    SDKAuth::InitAndLoginV3(guest, Record(), false);
    // A recorded answer starts with its code and a bar, so "0|" is code 0; comparing only one
    // character would also accept a longer code that begins with 0.
    ASSERT_EQ(TakeAnswers().at(0).substr(0, 2), "0|");
    // The guest's token is taken now and the phone login's token later, so both can be searched
    // for. It must not be empty, because an empty text is found at position 0 of every string and
    // would count as a leak in each output.
    const std::string accountToken = Vyn::V3SDKManager::Instance()->AccountToken();
    ASSERT_FALSE(accountToken.empty());

    EXPECT_EQ(Ask([](auto answer) { SDKAuth::GetMailboxCode(kAddress, answer); }), Code::AUTH_SUCCESS);
    auto mail = ParameterOf(Platform::Email);
    mail->MailAddress = kAddress;
    mail->Code = kCode;
    SDKAuth::InitAndLoginV3(mail, Record(), false);
    ASSERT_EQ(TakeAnswers().at(0).substr(0, 2), "0|");

    EXPECT_EQ(Ask([](auto answer) { SDKAuth::RequestPhoneCode(kPhone, answer); }), Code::AUTH_SUCCESS);
    auto phone = ParameterOf(Platform::Phone);
    phone->Phone = kPhone;
    phone->Code = kCode;
    {
        // Empties the remembered call times so that the earlier calls have no bearing on the phone
        // login that follows. The braces release the lock before that login starts.
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        slots->sApiInvokedTimeCache.clear();
    }
    SDKAuth::InitAndLoginV3(phone, Record(), false);
    ASSERT_EQ(TakeAnswers().at(0).substr(0, 2), "0|");

    // The account's character, its purchase verified, a mail synchronised, a chat message sent.
    const std::string phoneToken = Vyn::V3SDKManager::Instance()->AccountToken();
    // Ties the phone login's token to an account with the character c1. The same id is entered
    // below, and the mail is later filed under kCharacterToken.
    set_->SetGatewayAccount(phoneToken, {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, kCharacterToken});
    std::optional<Code> entered;
    Vyn::SDKCharacterInfo character;
    character.CharacterId = "c1";
    SDKAuth::SetCharacterInfo(character, [&](Code code, const std::string&, const Host::Any&) { entered = code; });
    ASSERT_TRUE(PumpUntil([&] { return entered.has_value(); }));
    ASSERT_EQ(*entered, Code::AUTH_SET_CHARACTER_SUCCESS);

    // The provider name has to be the same in the registered channel, the pending order and the
    // verification call, as it is what links the three.
    auto store = std::make_shared<Vyn::Testing::TestPayChannel>("brask-privacy");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(store));
    Vyn::BuyItemInfo info;
    info.ClientID = "g1";
    info.Provider = "brask-privacy";
    info.PayToken = kPayToken;
    auto orders = Vyn::SDKPayV3::GetOrderDict();
    // The order is stored under po1, the order_id that the verification text below carries. Its
    // PayToken is a secret that the saved order takes along.
    orders["po1"] = Vyn::SDKPayV3::PendingOrderEntry(info);
    ASSERT_TRUE(Vyn::SDKPayV3::SaveOrderDict(&orders));
    std::optional<std::int32_t> verified;
    // The pay token is placed in iap_data, a JSON text inside a JSON string, so this step tests
    // masking behind escaped quotes with a real verification.
    Vyn::SDKPayV3::HandleVerifyOrder(
        std::string(R"({"order_id":"po1","product_id":"gem_100","iap_data":"{\"purchaseToken\":\")") + kPayToken +
            R"(\"}","signature":"s"})",
        "brask-privacy",
        [&](bool, std::int32_t code, const std::string&, std::optional<std::string>) { verified = code; });
    ASSERT_TRUE(PumpUntil([&] { return verified.has_value(); }));
    EXPECT_EQ(*verified, 2000);

    Host::Testing::Services::LoopbackMail letter;
    letter.nmid = 1;
    letter.createTime = 1;
    letter.brief = "brief";
    letter.contentId = 1001;
    letter.body = std::string("write to ") + kAddress;
    set_->PutMail(kCharacterToken, letter);
    // The loopback's logins open pay and message only; this run opens the mail and chat services too.
    Vyn::V3SDKManager::Instance()->ServiceStatus().MailServiceOpened = true;
    // Both service flags are set before SDKMail::Init and the chat login, which are the calls that
    // use these services.
    Vyn::V3SDKManager::Instance()->ServiceStatus().ChatServiceOpened = true;
    int synced = 0;
    Vyn::SDKMail::Init(nullptr, nullptr, nullptr, [&] { ++synced; });
    ASSERT_TRUE(PumpUntil([&] { return synced > 0; }));

    std::vector<std::string> calls;
    chat = std::make_unique<Vyn::Chat::ChatClient>(std::make_shared<Vyn::Testing::RecordingHandler>(calls), "", false,
                                                   false, 5, 0);
    chat->Login(5);
    ASSERT_TRUE(PumpUntil([&] { return chat->IsOnline(); }));
    const auto text = Vyn::Chat::ChatClient::CreateTextPayloadValue(kChatText, std::nullopt);
    ASSERT_FALSE(chat->SendMessage("friend@chat", Vyn::Chat::MsgType::PeerToPeer, text).empty());
    // Waiting until the loopback chat has received the text proves that it left the client in the
    // clear. Its absence from the logs is then due to masking and not to a message that was never
    // sent.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& sent : set_->Chat().Received())
            if (sent.find(kChatText) != std::string::npos) return true;
        return false;
    }));

    // Lines as other modules write them: a push registration, an address with a token, a key log
    // and a callback log that go to the collector.
    Vyn::Utils::LogUtil::I()->Log(std::string("To register push token. device_token=") + kPushToken);
    Vyn::Utils::LogUtil::I()->Log(std::string("GET https://h/p?access_token=") + kQueryToken + "&phone=" + kPhone);
    auto uploads = Vyn::Utils::UploadLogUtil::Instance();
    uploads->UploadKeyLogs("privacy", std::string(R"({"account_phone":")") + kPhone + R"("})", "p");
    uploads->UploadCallback("privacy", "0", std::string("mail ") + kAddress, "p",
                            std::string(R"({"jwt":")") + accountToken + R"("})");
    uploads->UploadBatchLogsToServerIfNeed();
    // Uploads finish in their own time, so the search may start only after at least two of them
    // were requested.
    ASSERT_TRUE(PumpUntil([&] {
        int uploaded = 0;
        for (const std::string& text : ::Platform::Android::VynNetwork::Requests())
            if (text.find("/sdklog/") != std::string::npos) ++uploaded;
        return uploaded >= 2;
    }));
    // Some extra rounds let work still in flight write its lines, so they are searched too.
    for (int i = 0; i < 20; ++i) Pump();

    const auto outputs = Outputs();
    // Guards the loop below, which would pass without checking anything if nothing had been
    // collected.
    ASSERT_GT(outputs.size(), 3u);
    bool fileSeen = false;
    for (const auto& [where, text] : outputs) {
        // A .log file counts only if it holds the word Phone, so an empty or unrelated file does
        // not satisfy the check after the loop.
        if (where.ends_with(".log")) fileSeen = fileSeen || text.find("Phone") != std::string::npos;
        // A failure quotes the surroundings of the hit. For an 11 character secret at position 500
        // the excerpt starts at 340 and is 211 characters long, so it ends 40 characters after the
        // secret; a hit before position 160 starts the excerpt at 0.
        for (const std::string& secret :
             {std::string(kPhone), std::string(kCode), std::string(kAddress), std::string(kPushToken),
              std::string(kQueryToken), accountToken, phoneToken, std::string(kGuestPassword),
              std::string(kCharacterToken), std::string(kPayToken), std::string(kChatText)})
            if (const auto at = text.find(secret); at != std::string::npos)
                ADD_FAILURE() << where << " holds " << secret << ": ..."
                              << text.substr(at < 160 ? 0 : at - 160, 200 + secret.size()) << "...";
    }
    EXPECT_TRUE(fileSeen);
    // The lines that carried the values are there, masked; enough is left to tell records apart.
    EXPECT_TRUE(logs().Contains("WsChatManager SendMessage:"));
    // These checks keep the test from passing because lines were dropped altogether: the masked
    // forms of the pay token, the phone and the address have to be present.
    EXPECT_TRUE(logs().Contains(R"("pay_token":"***")"));
    EXPECT_TRUE(logs().Contains("***5678"));
    EXPECT_TRUE(logs().Contains("s***@example.com"));
}

}  // namespace
