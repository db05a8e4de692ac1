#include "host/testing/services/ServiceSet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/testing/services/Wire.h"
#include "host/testing/services/tests/SignedPut.h"
#include "host/testing/services/tests/TestClient.h"

namespace Host::Testing::Services {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kKey = "loopback-test-key";  // 17 characters, as the client's key

class ServiceSetTest : public ::testing::Test {
protected:
    static std::unique_ptr<ServiceSet> StartedSet(bool tls = true) {
        ServiceSetSettings settings;
        settings.tls = tls;
        settings.signingKey = kKey;
        settings.server.threads = 2;
        auto set = std::make_unique<ServiceSet>(settings);
        std::string error;
        EXPECT_TRUE(set->Start(error)) << error;
        return set;
    }

    void SetUp() override { set_ = StartedSet(); }

    std::unique_ptr<httplib::Client> Client(std::string_view server) {
        return ClientFor(set_->Server(server), set_->CaFile());
    }

    std::unique_ptr<ServiceSet> set_;
};

TEST_F(ServiceSetTest, TheLocateAnswerHasEveryServiceNameWithItsFifteenAddressKeys) {
    auto res = Client("names")->Get("/batchlocate?client_id=g:1&services=auth2,gateway2&user=game:mytype");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["ttl"], 1800);
    ASSERT_EQ(answer["servers"].size(), 14u);
    for (const std::string& name : ServiceSet::ServiceNames()) {
        const json& entry = answer["servers"][name];
        ASSERT_EQ(entry.size(), 15u) << name;
        for (const auto& [key, value] : entry.items()) EXPECT_TRUE(value.is_string()) << name << "." << key;
        EXPECT_EQ(entry["https_port"], std::to_string(set_->Server(name).Port())) << name;
        EXPECT_EQ(entry["https_port"], entry["https_port3"]);
        EXPECT_EQ(entry["schema2"], "https");
    }
    EXPECT_EQ(set_->Server("names").Requests("/batchlocate")[0].Query("services"), "auth2,gateway2");
}

TEST_F(ServiceSetTest, TheSwitchAnswerHasTextValuesAndNamesTheLogFileTarget) {
    set_->SetSwitch("enable_hotupdate", "true");
    auto res = Client("names")->Get("/sdkswitch?client_id=g:1&game_id=g&sdk_version=5.8.7-1&os=android&device_id=");
    ASSERT_TRUE(res);
    const json switches = json::parse(res->body)["switch"];
    for (const char* key : {"enable_log", "enable_batchlog", "enable_collectlog", "enable_hotupdate"})
        EXPECT_TRUE(switches[key].is_string()) << key;
    EXPECT_EQ(switches["enable_hotupdate"], "true");
    const json request = json::parse(switches["enable_upload_logcache"].get<std::string>())["data"][0];
    EXPECT_EQ(request["id"], set_->LogFileRequestId());
    EXPECT_EQ(request["date"].get<std::string>().size(), 8u);
    EXPECT_EQ(request["upload_url"], set_->Server("logcache").Url("/logcache/" + set_->LogFileRequestId()));

    // The probe, and a name-service request without its client id.
    EXPECT_EQ(Client("cdn")->Get("/.well-known/ok.txt")->body, "ok");
    auto bad = Client("names")->Get("/sdkswitch");
    EXPECT_EQ(bad->status, 400);
    EXPECT_TRUE(json::parse(bad->body).contains("error"));
    EXPECT_EQ(set_->Server("names").Requests("/sdkswitch").back().status, 400);
}

TEST_F(ServiceSetTest, TheGatewayAnswersTheEntranceAndTheClientConfiguration) {
    auto client = Client("gateway2");
    auto entrance = client->Get("/entrance?client_id=g:1&bundle_id=com.example", {{"udid", "u1"}});
    ASSERT_TRUE(entrance);
    const json record = json::parse(entrance->body);
    EXPECT_EQ(record["bundle_id"], "com.example");
    ASSERT_TRUE(record["sdk_config"].is_string());
    EXPECT_TRUE(json::parse(record["sdk_config"].get<std::string>()).is_object());
    EXPECT_FALSE(record.contains("error_code"));
    EXPECT_EQ(set_->Server("gateway2").Requests("/entrance")[0].Header("udid"), "u1");

    const json config = json::parse(client->Get("/client/config?client_id=g:1&udid=u1")->body);
    for (const char* key : {"s3_ak", "s3_sk", "s3_session_token"}) EXPECT_TRUE(config[key].is_string()) << key;
    EXPECT_TRUE(config["config"].is_object());
}

TEST_F(ServiceSetTest, TheCollectorChecksEachSignatureWithItsKey) {
    const Fields logQuery = {{"client_id", "g:1"}, {"vynReqId", "r1"}};
    const std::string record = R"({"action":"a","code":"1","msg":"m","platform":"p","common_param":"{}"})";
    const std::string goodLog = CollectorSignature(logQuery, record, kKey);
    const std::string stats = "{\"line\":1}\n";
    const std::string goodStats = Md5Hex(std::string("g:1") + "123" + kKey);
    struct Case {
        std::string path, body;
        int status;
    } cases[] = {
        {"/sdklog/upload?client_id=g:1&vynReqId=r1&sign=" + goodLog, record, 200},
        {"/sdklog/upload?client_id=g:1&vynReqId=r1&sign=" + Md5Hex("other"), record, 403},
        {"/sdklog/upload?client_id=g:1&vynReqId=r1", record, 403},
        {"/sdklog/upload?client_id=g:1&vynReqId=r1&sign=" + CollectorSignature(logQuery, "[1", kKey), "[1", 400},
        {"/sdklog/batchupload?client_id=g:1&vynReqId=r1&sign=" + CollectorSignature(logQuery, "[" + record + "]", kKey),
         "[" + record + "]", 200},
        // Signed, but one record where a list belongs.
        {"/sdklog/batchupload?client_id=g:1&vynReqId=r1&sign=" + goodLog, record, 400},
        {"/sdkstats/req?client_id=g:1&nonce=123&sign=" + goodStats, stats, 200},
        {"/sdkstats/req?client_id=g:1&nonce=124&sign=" + goodStats, stats, 403},
    };
    auto client = Client("collector");
    for (const Case& c : cases) {
        auto res = client->Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        const json answer = json::parse(res->body);
        if (c.status != 400) {
            EXPECT_EQ(answer["success"], c.status == 200) << c.path;
        }
    }
    EXPECT_EQ(set_->Server("collector").Requests().size(), std::size(cases));
}

TEST_F(ServiceSetTest, TheLogFileTargetKeepsEachPutBody) {
    auto client = Client("logcache");
    const std::string bytes("\x1f\x8b\x08\0zipped", 10);
    auto res = client->Put("/logcache/day-1", bytes, "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(set_->LogFiles(), (std::map<std::string, std::string>{{"day-1", bytes}}));
    // A streamed body of unknown length is refused.
    auto chunked = client->Put(
        "/logcache/day-2",
        [](std::size_t, httplib::DataSink& sink) {
            sink.write("abc", 3);
            sink.done();
            return true;
        },
        "application/octet-stream");
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->status, 411);
    EXPECT_EQ(set_->LogFiles().size(), 1u);
}

TEST_F(ServiceSetTest, ThePutRecordEndpointKeepsDecodedRecordsPerStream) {
    auto client = Client("stream");
    const IssuedCredentials credentials = GuestCredentialsOf(*set_, *Client("identity"));
    // Signed for its body, with the target header given.
    const auto put = [&](const std::string& body, const httplib::Headers& headers) {
        httplib::Headers signedHeaders = SignedPutHeaders(set_->Server("stream"), body, credentials);
        signedHeaders.erase("X-Amz-Target");
        signedHeaders.insert(headers.begin(), headers.end());
        return client->Post("/", signedHeaders, body, "application/x-amz-json-1.1");
    };
    const httplib::Headers target = {{"X-Amz-Target", "Kinesis_20131202.PutRecord"}};
    auto first = put(R"({"StreamName":"bi","PartitionKey":"k1","Data":"aGVsbG8="})", target);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const json answer = json::parse(first->body);
    EXPECT_TRUE(answer["SequenceNumber"].is_string());
    EXPECT_EQ(answer["ShardId"], "shardId-000000000000");
    EXPECT_NE(json::parse(put(R"({"StreamName":"bi","PartitionKey":"k2","Data":""})", target)->body)["SequenceNumber"],
              answer["SequenceNumber"]);

    for (const auto& [body, headers] : std::vector<std::pair<std::string, httplib::Headers>>{
             {R"({"StreamName":"bi","PartitionKey":"k","Data":"not base64"})", target},
             {R"({"StreamName":"bi","Data":"aGk="})", target},
             {"{", target},
             {R"({"StreamName":"bi","PartitionKey":"k","Data":"aGk="})", {{"X-Amz-Target", "Kinesis_20131202.PutRecords"}}},
         }) {
        EXPECT_EQ(put(body, headers)->status, 400) << body;
    }
    const auto streams = set_->StreamRecords();
    ASSERT_EQ(streams.size(), 1u);
    ASSERT_EQ(streams.at("bi").size(), 2u);
    EXPECT_EQ(streams.at("bi")[0].partitionKey, "k1");
    EXPECT_EQ(streams.at("bi")[0].data, "hello");
}

TEST_F(ServiceSetTest, WebTrackingTakesAnyHostOverPlainHttpAndTheEchoPageShowsTheCaller) {
    const int port = set_->Server("tracking").Port();
    auto client = std::make_unique<httplib::Client>("http://" + std::string("brask.logs.localhost") + ":" +
                                                    std::to_string(port));
    client->set_hostname_addr_map({{"brask.logs.localhost", "127.0.0.1"}});
    ASSERT_TRUE(client->Get("/logstores/user_event/track?APIVersion=0.6.0&TestFlag=0&EventName=heart%20beat"));
    EXPECT_EQ(client->Get("/logstores/user_event/track?TestFlag=0")->status, 400);
    const auto tracked = set_->TrackedRecords();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].logstore, "user_event");
    EXPECT_EQ(tracked[0].host, "brask.logs.localhost:" + std::to_string(port));
    EXPECT_EQ(tracked[0].parameters, (Fields{{"APIVersion", "0.6.0"}, {"TestFlag", "0"}, {"EventName", "heart beat"}}));
    EXPECT_EQ(set_->TrackingResolve(), "brask.logs.localhost:" + std::to_string(port) + ":127.0.0.1");

    EXPECT_NE(Client("echo")->Get("/")->body.find("<h2>127.0.0.1</h2>"), std::string::npos);
}

TEST_F(ServiceSetTest, TwoSetsRunSideBySideWithoutSharingState) {
    auto other = StartedSet(false);
    EXPECT_NE(other->Server("names").Port(), set_->Server("names").Port());
    EXPECT_TRUE(other->CaFile().empty());
    auto res = ClientFor(other->Server("names"), "")->Get("/batchlocate?client_id=g:1");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["servers"]["collector"]["schema"], "http");
    EXPECT_EQ(other->Server("names").Requests().size(), 1u);
    EXPECT_TRUE(set_->Server("names").Requests().empty());
    other->Server("names").FailNext("/batchlocate", 1);
    EXPECT_EQ(Client("names")->Get("/batchlocate?client_id=g:1")->status, 200);
}

TEST_F(ServiceSetTest, TheServicesFileIsPrivateAndTheRunFolderGoesAtStop) {
    const std::string folder = set_->RunFolder();
    const std::string path = folder + "/services.json";
    std::string error;
    ASSERT_TRUE(set_->WriteServicesFile(path, error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    std::ifstream in(path);
    const json file = json::parse(in);
    EXPECT_EQ(file["name_service"], set_->Server("names").Url());
    EXPECT_EQ(file["collector_signing_key"], kKey);
    EXPECT_EQ(file["ca_file"], set_->CaFile());
    EXPECT_TRUE(std::filesystem::exists(set_->CaFile()));
    EXPECT_EQ(file["log_service_resolve"], set_->TrackingResolve());
    set_->Stop();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(ServiceSetPortBaseTest, AFixedBaseGivesEveryServerItsPortAgainAfterARestartAndIsNeverShared) {
    const auto settingsAt = [](int base) {
        ServiceSetSettings settings;
        settings.tls = false;
        settings.signingKey = kKey;
        settings.server.threads = 1;
        settings.portBase = base;
        return settings;
    };
    std::string error;
    std::unique_ptr<ServiceSet> set = StartOnFixedPorts(settingsAt(0), error);
    ASSERT_TRUE(set) << error;
    const int base = set->Settings().portBase;
    const std::vector<ServiceServer*> servers = set->Servers();
    ASSERT_EQ(static_cast<int>(servers.size()), set->PortCount());
    for (std::size_t i = 0; i < servers.size(); ++i)
        EXPECT_EQ(servers[i]->Port(), base + static_cast<int>(i)) << servers[i]->Name();
    EXPECT_EQ(set->Chat().Port(), set->Server("cproxy").Port());
    const std::string names = set->Server("names").Url();
    ASSERT_TRUE(ClientFor(names, "")->Get("/batchlocate?client_id=g:1"));

    // A second set on the same ports is refused rather than sharing them.
    ServiceSet second(settingsAt(base));
    EXPECT_FALSE(second.Start(error));
    EXPECT_EQ(error, "cannot bind port " + std::to_string(base) + " on 127.0.0.1 for names");

    // Started again, the services are where they were.
    set.reset();
    ServiceSet again(settingsAt(base));
    ASSERT_TRUE(again.Start(error)) << error;
    EXPECT_EQ(again.Server("names").Url(), names);
    auto res = ClientFor(names, "")->Get("/batchlocate?client_id=g:1");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["servers"]["collector"]["https_port"],
              std::to_string(again.Server("collector").Port()));

    ServiceSet high(settingsAt(65530));
    EXPECT_FALSE(high.Start(error));
    EXPECT_NE(error.find("leaves no room for " + std::to_string(again.PortCount()) + " ports"),
              std::string::npos)
        << error;
}

TEST(ServiceSetStartTest, RefusesToStartWithoutASigningKey) {
    ServiceSet set(ServiceSetSettings{});
    std::string error;
    EXPECT_FALSE(set.Start(error));
    EXPECT_NE(error.find("signing key"), std::string::npos);
}

}  // namespace
}  // namespace Host::Testing::Services
