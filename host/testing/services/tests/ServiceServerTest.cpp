#include "host/testing/services/ServiceServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>

#include "host/base/Format.h"
#include "host/testing/services/TlsIdentity.h"
#include "host/testing/services/Wire.h"
#include "host/testing/services/tests/TestClient.h"

namespace Host::Testing::Services {
namespace {

using namespace std::chrono_literals;

class ServiceServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("service-server-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        caFile_ = (folder_ / "ca.pem").string();
        std::string error;
        ASSERT_TRUE(identity_.WriteCaFile(caFile_, error)) << error;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A started server with an echoing endpoint at /echo.
    std::unique_ptr<ServiceServer> Started(bool tls, ServerSettings settings = {}) {
        auto server = std::make_unique<ServiceServer>("test", settings, tls ? &identity_ : nullptr);
        server->On("*", "/echo", [](const RecordedRequest& r) { return Reply{200, "echo:" + r.body, "text/plain"}; });
        EXPECT_TRUE(server->Start());
        return server;
    }

    TlsIdentity identity_;
    std::filesystem::path folder_;
    std::string caFile_;
};

TEST_F(ServiceServerTest, HttpsIsVerifiedOnlyAgainstTheGivenAuthorityForEachLoopbackName) {
    auto server = Started(true);
    const std::string port = std::to_string(server->Port());
    // The system's trust store does not know the throwaway authority.
    auto untrusting = ClientFor(*server, "/nonexistent/ca.pem");
    EXPECT_FALSE(untrusting->Get("/echo"));
    for (const std::string host : {"127.0.0.1", "localhost", "game.localhost"}) {
        auto client = ClientFor("https://" + host + ":" + port, caFile_);
        // The name is checked against the certificate; the address is always the loopback one.
        client->set_hostname_addr_map({{host, "127.0.0.1"}});
        auto res = client->Get("/echo");
        ASSERT_TRUE(res) << host << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
    }
    auto wrongName = ClientFor("https://example.test:" + port, caFile_);
    wrongName->set_hostname_addr_map({{"example.test", "127.0.0.1"}});
    EXPECT_FALSE(wrongName->Get("/echo"));
}

TEST_F(ServiceServerTest, KeepsEveryRequestWithDecodedQueryFormHeadersAndBody) {
    auto server = Started(false);
    auto client = ClientFor(*server, "");
    ASSERT_TRUE(client->Post("/echo?a=1%2B2&b=x+y&a=3&flag", {{"X-Test", "yes"}}, "name=J%C3%B6rg&n=1+2",
                             "application/x-www-form-urlencoded"));
    ASSERT_TRUE(client->Get("/elsewhere"));
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2u);
    const RecordedRequest& r = requests[0];
    EXPECT_EQ(r.service, "test");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/echo");
    EXPECT_EQ(r.query, (Fields{{"a", "1+2"}, {"b", "x y"}, {"a", "3"}, {"flag", ""}}));
    EXPECT_EQ(r.form, (Fields{{"name", "J\xC3\xB6rg"}, {"n", "1 2"}}));
    EXPECT_EQ(r.Header("x-test"), "yes");
    EXPECT_EQ(r.body, "name=J%C3%B6rg&n=1+2");
    EXPECT_EQ(r.remoteAddress, "127.0.0.1");
    EXPECT_EQ(r.status, 200);
    // A path no endpoint takes is kept too, and answered 404 with an error object.
    EXPECT_EQ(requests[1].path, "/elsewhere");
    EXPECT_EQ(requests[1].status, 404);
    EXPECT_EQ(server->Requests("/echo").size(), 1u);
}

TEST_F(ServiceServerTest, ScriptsAnswerFailAndCloseTheNextRequestsOfAPath) {
    auto server = Started(true);
    auto client = ClientFor(*server, caFile_);
    server->FailNext("/echo", 2, {503, "busy", "text/plain"});
    for (int i = 0; i < 2; ++i) {
        auto res = client->Post("/echo", "x", "text/plain");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 503);
        EXPECT_EQ(res->body, "busy");
    }
    EXPECT_EQ(client->Post("/echo", "x", "text/plain")->body, "echo:x");

    // A prefix key covers every path under it, and a fixed reply holds until cleared.
    server->Answer("/files/*", {201, R"({"made":true})"});
    EXPECT_EQ(client->Get("/files/a/b")->status, 201);
    EXPECT_EQ(client->Get("/files/c")->status, 201);

    server->CloseNext("/echo", 1);
    auto closed = client->Get("/echo");
    EXPECT_FALSE(closed);
    EXPECT_EQ(client->Get("/echo")->status, 200);
    const auto echoes = server->Requests("/echo");
    ASSERT_EQ(echoes.size(), 5u);
    EXPECT_EQ(echoes[3].status, 0) << "closed without an answer";

    server->ClearScripts();
    EXPECT_EQ(client->Get("/files/c")->status, 404);
}

TEST_F(ServiceServerTest, AHeldRequestStaysOpenUntilReleasedOrUntilItsBoundEnds) {
    ServerSettings settings;
    settings.holdBound = 300ms;
    auto server = Started(false, settings);
    server->HoldNext("/echo", 2);

    auto released = std::async(std::launch::async, [&] { return ClientFor(*server, "")->Post("/echo", "a", "text/plain"); });
    ASSERT_TRUE(server->WaitForHeld(1, 5s));
    EXPECT_EQ(released.wait_for(100ms), std::future_status::timeout);
    EXPECT_EQ(server->Requests()[0].status, 0);
    server->Release();
    auto res = released.get();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "echo:a");

    // Nobody releases the second: it is answered once the bound has passed.
    const auto start = std::chrono::steady_clock::now();
    auto bounded = ClientFor(*server, "")->Post("/echo", "b", "text/plain");
    ASSERT_TRUE(bounded);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_EQ(server->HeldCount(), 0);
}

TEST_F(ServiceServerTest, StoppingReleasesHeldRequests) {
    ServerSettings settings;
    settings.holdBound = 60s;
    auto server = Started(false, settings);
    server->HoldNext("/echo", 1);
    auto pending = std::async(std::launch::async, [&] { return ClientFor(*server, "")->Get("/echo"); });
    ASSERT_TRUE(server->WaitForHeld(1, 5s));
    const auto start = std::chrono::steady_clock::now();
    server->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    pending.get();
}

TEST_F(ServiceServerTest, MalformedAndOversizedRequestsGetAnErrorObjectAndAreKept) {
    ServerSettings settings;
    settings.maxBodyBytes = 1024;
    auto server = Started(false, settings);

    const std::string garbage = RawExchange(server->Port(), "NOT A REQUEST\r\n\r\n");
    EXPECT_NE(garbage.find(" 400 "), std::string::npos) << garbage;
    EXPECT_NE(garbage.find("{\"error\":"), std::string::npos) << garbage;

    auto client = ClientFor(*server, "");
    auto big = client->Post("/echo", std::string(2048, 'x'), "text/plain");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(nlohmann::json::parse(big->body)["error"], "body over 1024 bytes");

    // Still serving.
    EXPECT_EQ(client->Post("/echo", "ok", "text/plain")->body, "echo:ok");
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].status, 400);
    EXPECT_EQ(requests[1].status, 413);

    // Closing without an answer over plain HTTP too.
    server->CloseNext("/echo", 1);
    EXPECT_FALSE(client->Get("/echo"));
    EXPECT_EQ(server->Requests().back().status, 0);
}

TEST_F(ServiceServerTest, AnEndpointRefusingItsInputAnswers400WithItsReason) {
    auto server = std::make_unique<ServiceServer>("test", ServerSettings{}, nullptr);
    server->On("GET", "/strict", [](const RecordedRequest&) -> Reply { throw BadRequest("no thanks"); });
    ASSERT_TRUE(server->Start());
    auto res = ClientFor(*server, "")->Get("/strict");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(res->body, R"({"error":"no thanks"})");
    EXPECT_EQ(server->Requests()[0].status, 400);
}

TEST(FaultPlanTest, ReadsGroupsWhereAServerOverridesAllAndRefusesWhatItCannotRead) {
    std::string error;
    auto plan =
        FaultPlan::Parse("all:latency=150ms,5xx=10%,reset=5,cut=5%,garbage=5%,stall=2%; names:stall=0,seed=7", error);
    ASSERT_TRUE(plan) << error;
    const Faults all = plan->For("gateway2");
    EXPECT_EQ(all.latency, 150ms);
    EXPECT_DOUBLE_EQ(all.error, 0.10);
    EXPECT_DOUBLE_EQ(all.reset, 0.05);
    EXPECT_DOUBLE_EQ(all.cut, 0.05);
    EXPECT_DOUBLE_EQ(all.garbage, 0.05);
    EXPECT_DOUBLE_EQ(all.stall, 0.02);
    EXPECT_EQ(all.seed, 1u);
    const Faults names = plan->For("names");
    EXPECT_EQ(names.latency, 150ms);
    EXPECT_DOUBLE_EQ(names.stall, 0);
    EXPECT_EQ(names.seed, 7u);
    EXPECT_EQ(plan->Servers(), std::vector<std::string>{"names"});
    // Without a server a group is every server's; the draw falls on the shares in their order.
    plan = FaultPlan::Parse("5xx=20,garbage=30", error);
    ASSERT_TRUE(plan) << error;
    const Faults f = plan->For("collector");
    EXPECT_EQ(f.For(0.1), Fault::Error);
    EXPECT_EQ(f.For(0.3), Fault::Garbage);
    EXPECT_EQ(f.For(0.6), Fault::None);

    const std::pair<const char*, const char*> refused[] = {
        {"5xx", "is not KIND=VALUE"},
        {"5xx=120%", "is not 0 to 100 %"},
        {"latency=-1", "is not 0 to 60000 ms"},
        {"latency=1h", "is not 0 to 60000 ms"},
        {"lag=5", "unknown fault kind"},
        {":5xx=1", "names no server"},
        {"5xx=60,stall=50", "add up to more than 100 %"},
        {"all:5xx=60;names:cut=50", "the fault shares of names add up to more than 100 %"},
        {"seed=x", "is not a whole number"},
    };
    for (const auto& [text, reason] : refused) {
        error.clear();
        EXPECT_FALSE(FaultPlan::Parse(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

TEST_F(ServiceServerTest, EachFaultIsWhatAClientMeetsAndTheRequestRecordsIt) {
    ServerSettings settings;
    settings.holdBound = 300ms;
    auto server = Started(false, settings);
    const std::string body(64, 'x');
    const std::string request =
        "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 64\r\n\r\n" + body;
    // The endpoint's answer is "echo:" and the 64 bytes: 69, of which a broken answer sends 34; the
    // 503 says {"error":"fault: service unavailable"}, the garbage is 22 bytes.
    struct Case {
        Fault fault;
        const char* status;  // the status line's start, "" for none
        int endError;
        std::size_t bodyBytes;
    };
    const Case cases[] = {
        {Fault::None, "HTTP/1.1 200", 0, 69},           {Fault::Error, "HTTP/1.1 503", 0, 38},
        {Fault::Garbage, "HTTP/1.1 200", 0, 22},        {Fault::Cut, "HTTP/1.1 200", 0, 34},
        {Fault::Reset, "HTTP/1.1 200", ECONNRESET, 34}, {Fault::Stall, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::Format("{0}", c.fault));
        Faults faults;
        faults.error = c.fault == Fault::Error;
        faults.garbage = c.fault == Fault::Garbage;
        faults.cut = c.fault == Fault::Cut;
        faults.reset = c.fault == Fault::Reset;
        faults.stall = c.fault == Fault::Stall;
        server->SetFaults(faults);
        const auto start = std::chrono::steady_clock::now();
        int endError = -1;
        const std::string reply = RawExchange(server->Port(), request, &endError);
        EXPECT_TRUE(reply.starts_with(c.status)) << reply;
        EXPECT_EQ(endError, c.endError);
        const std::size_t head = reply.find("\r\n\r\n");
        EXPECT_EQ(head == std::string::npos ? 0 : reply.size() - head - 4, c.bodyBytes) << reply;
        if (c.fault == Fault::Garbage) {
            EXPECT_FALSE(nlohmann::json::accept(reply.substr(head + 4)));
        }
        if (c.fault == Fault::Cut || c.fault == Fault::Reset) {
            EXPECT_NE(reply.find("Content-Length: 69"), std::string::npos) << "the whole length was promised";
        }
        if (c.fault == Fault::Stall) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << "held to the bound";
        }
        EXPECT_EQ(server->Requests().back().fault, c.fault);
    }

    // Latency comes before a whole answer; a script wins over the faults.
    server->SetFaults({.latency = 200ms, .error = 1});
    server->FailNext("/echo", 1, {418, "scripted", "text/plain"});
    auto client = ClientFor(*server, "");
    const auto start = std::chrono::steady_clock::now();
    auto res = client->Post("/echo", body, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 418);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms) << "a script's answer has no latency";
    res = client->Post("/echo", body, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);

    // A share: the seeded draws answer some requests each way, and the records say which.
    server->SetFaults({.error = 0.5, .seed = 3});
    int failed = 0;
    for (int i = 0; i < 40; ++i) failed += client->Get("/echo")->status == 503;
    EXPECT_GT(failed, 8);
    EXPECT_LT(failed, 32);
    int recorded = 0;
    for (const RecordedRequest& r : server->Requests()) recorded += r.method == "GET" && r.fault == Fault::Error;
    EXPECT_EQ(recorded, failed);
}

TEST(ServiceWireTest, DecodesFormsBase64AndSignsLikeTheCollector) {
    EXPECT_EQ(FormDecode("a%20b+c%2x%"), "a b c%2x%");
    EXPECT_EQ(Base64Decode("aGVsbG8="), "hello");
    EXPECT_EQ(Base64Decode("aGk="), "hi");
    EXPECT_EQ(Base64Decode(""), "");
    EXPECT_FALSE(Base64Decode("aGk"));
    EXPECT_FALSE(Base64Decode("a*k="));
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    // Values ordered by name, a repeated name's values joined by ",", "sign" left out; then the body
    // and the key.
    EXPECT_EQ(CollectorSignature({{"vynReqId", "r"}, {"client_id", "a:1"}, {"sign", "x"}, {"nonce", "5"}, {"nonce", "6"}},
                                 "B", "key"),
              Md5Hex("a:15,6rBkey"));
}

}  // namespace
}  // namespace Host::Testing::Services

namespace {

// A server stopped at once after it started stops: stopping one whose thread had not begun to
// listen used to leave that thread waiting for a connection for ever.
TEST(ServiceServerLifetimeTest, AServerStoppedRightAfterItStartedStops) {
    for (int i = 0; i < 50; ++i) {
        Host::Testing::Services::ServiceServer server("quick", {}, nullptr);
        ASSERT_TRUE(server.Start());
        server.Stop();
    }
}

}  // namespace
