/*
 * Exercises WebRequest against a local HTTP server, from plain text exchanges to file transfers,
 * time-outs and certificate checks. The fixture's routes echo back what reached the server, such
 * as the method, headers, target or body, so a test can check the outgoing request by reading the
 * answer. A request is configured first, then sent, and then the host is stepped until it is done,
 * because results are published by the host's frames while the transfer runs on a worker. A route
 * that holds back the rest of its body gives the tests on progress and early ends a transfer
 * caught halfway.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "host/net/WebRequest.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LoopbackServer.h"

namespace {

using namespace Host;
namespace fs = std::filesystem;

constexpr std::size_t kBigSize = 1u << 20;
// The held route sends 64 KiB of 256 KiB before it waits, so a transfer stuck there stands at a
// quarter.
constexpr std::size_t kHeldSize = 256u << 10;
constexpr std::size_t kHeldAfter = 64u << 10;

class WebRequestTest : public Testing::HostFixture {
protected:
    // Routes are registered before the server starts, so no request can find one of them absent.
    void SetUp() override {
        HostFixture::SetUp();
        auto& routes = server_.Routes();
        routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            // The same header goes out twice in different case, which lets the header test check
            // both lookup and repetition.
            res.set_header("X-Reply", "first");
            res.set_header("x-reply", "second");
            res.set_content("hello, world", "text/plain");
        });
        routes.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token") + "|" + req.get_header_value("User-Agent"), "text/plain");
        });
        routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            // The content type that arrived is returned under another name, because the answer's
            // own Content-Type is fixed below.
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        routes.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("name") + "|" + req.get_param_value("note"), "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Testing::LoopbackServer::PatternBody(kBigSize), "application/octet-stream");
        });
        // The request line as it arrived, and the query as the server decodes it.
        routes.Get("/target.*", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.target + "|" + req.get_param_value("name"), "text/plain");
        });
        // An absent header reads as an empty text, so a GET without a body gives "GET||" and a
        // POST of "a=1" gives "POST|a=1|3".
        const auto method = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("Content-Length"), "text/plain");
        };
        routes.Get("/method", method);
        routes.Post("/method", method);
        routes.Put("/method", method);
        // After kHeldAfter bytes this route waits for server_.Release(); until then its requests
        // cannot finish by themselves.
        server_.AddHeldRoute("/held", Testing::LoopbackServer::PatternBody(kHeldSize), kHeldAfter);
        ASSERT_TRUE(server_.Start());
    }

    // The transfers run in real time on the worker; the fixture's StepUntil steps frames of zero
    // length, so the host publishes results without moving its clock and time-outs only fire when a
    // test steps time on purpose.
    bool StepUntilDone(const WebRequest& request) {
        return StepUntil([&] { return request.IsDone(); });
    }

    std::string Url(std::string_view path) const { return server_.Url(path); }
    std::string FilePath(const std::string& name) const { return TempDir() + "/" + name; }

    Testing::LoopbackServer server_;
};

TEST_F(WebRequestTest, GetAndPostTextAndBytes) {
    // The explicit length of 8 is needed because the text contains zero bytes, and a plain literal
    // would end at the first one, leaving it empty.
    const std::string bytes("\x00\x01\xff\xfe\r\n\x00z", 8);
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    const std::string bigBody = Testing::LoopbackServer::PatternBody(kBigSize);
    struct Case {
        const char* name;
        // A factory rather than a finished request, so each one is built and sent within its own
        // round of the loop.
        std::function<std::unique_ptr<WebRequest>()> make;
        long code;
        std::string body;
        std::string contentType;  // as the server received it
    } cases[] = {
        {"get text", [&] { return WebRequest::Get(Url("/text")); }, 200, "hello, world", ""},
        {"post text", [&] { return WebRequest::Post(Url("/echo"), "{\"a\":1}", "application/json"); }, 201, "{\"a\":1}",
         "application/json"},
        {"post bytes", [&] { return WebRequest::Post(Url("/echo"), std::span<const std::uint8_t>(raw)); }, 201, bytes,
         "application/octet-stream"},
        {"post a large body", [&] { return WebRequest::Post(Url("/echo"), bigBody, "text/plain"); }, 201, bigBody,
         "text/plain"},
        {"post a form",
         [&] {
             // The values contain a space, &, =, + and %, which all mean something in a form body,
             // so they come back unchanged only if they were encoded on the way out.
             return WebRequest::PostForm(Url("/form"), {{"name", "a b&c=d"}, {"note", "é+%"}});
         },
         200, "a b&c=d|é+%", ""},
        {"get bytes", [&] { return WebRequest::Get(Url("/big")); }, 200, bigBody, ""},
    };
    for (const auto& c : cases) {
        auto request = c.make();
        request->Send();
        ASSERT_TRUE(StepUntilDone(*request)) << c.name;
        EXPECT_EQ(request->State(), WebRequestState::Finished) << c.name << ": " << request->Error();
        EXPECT_TRUE(request->IsSuccess()) << c.name;
        EXPECT_EQ(request->Error(), "") << c.name;
        EXPECT_EQ(request->ResponseCode(), c.code) << c.name;
        EXPECT_EQ(request->Text(), c.body) << c.name;
        // Data and Text must hold the same bytes, so zero bytes and invalid UTF-8 such as 0xff
        // have to pass through Text unchanged.
        EXPECT_EQ(std::string(request->Data().begin(), request->Data().end()), c.body) << c.name;
        // An empty contentType marks rows whose route does not report one, and the check is
        // skipped for them.
        if (!c.contentType.empty()) {
            EXPECT_EQ(request->GetResponseHeader("X-Content-Type"), c.contentType) << c.name;
        }
        // The overall progress reaches 1 for requests without an upload too.
        EXPECT_EQ(request->Progress(), 1.0f) << c.name;
        // Counted on the wire (form-encoded, maybe compressed), so only their presence is checked.
        EXPECT_GT(request->Method() == "POST" ? request->UploadedBytes() : request->DownloadedBytes(), 0u) << c.name;
    }
}

TEST_F(WebRequestTest, RequestAndResponseHeaders) {
    auto request = WebRequest::Get(Url("/headers"));
    request->SetRequestHeader("X-Token", "old");
    request->SetRequestHeader("x-token", "abc 123");  // replaces, whatever the case
    request->SetRequestHeader("User-Agent", "brask-test");
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->Text(), "abc 123|brask-test");

    auto text = WebRequest::Get(Url("/text"));
    text->Send();
    ASSERT_TRUE(StepUntilDone(*text));
    EXPECT_EQ(text->GetResponseHeader("content-type"), "text/plain");
    EXPECT_EQ(text->GetResponseHeader("X-REPLY"), "second");  // the last of repeated headers
    EXPECT_EQ(text->GetResponseHeader("X-Missing"), std::nullopt);
    int replies = 0;
    // Lookup by name gives the last value, yet the full list keeps both entries under the spelling
    // the server used; this comparison is therefore case-sensitive on purpose.
    for (const auto& [name, value] : text->ResponseHeaders()) replies += (name == "X-Reply" || name == "x-reply");
    EXPECT_EQ(replies, 2);
}

TEST_F(WebRequestTest, HttpErrorsAndUnreachableServersFailWithAnErrorText) {
    auto missing = WebRequest::Get(Url("/missing"));
    // Nothing listens on this port, so the connection is refused at once and no answer arrives.
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(Testing::LoopbackServer::ClosedPort()) + "/x";
    auto refused = WebRequest::Get(closedUrl);
    auto refusedFile = WebRequest::GetToFile(closedUrl, FilePath("refused.bin"));
    auto missingFile = WebRequest::GetToFile(Url("/missing"), FilePath("missing.bin"));
    auto tooLarge = WebRequest::Get(Url("/big"));
    tooLarge->SetMaxBodyBytes(1000);
    // A scheme other than http(s) and a local file is refused.
    auto badScheme = WebRequest::Get("ftp://127.0.0.1/x");
    // The six requests are sent before the first is waited for, so they are under way together and
    // must not disturb one another.
    for (auto* r :
         {missing.get(), refused.get(), refusedFile.get(), missingFile.get(), tooLarge.get(), badScheme.get()}) {
        r->Send();
    }
    for (auto* r :
         {missing.get(), refused.get(), refusedFile.get(), missingFile.get(), tooLarge.get(), badScheme.get()}) {
        ASSERT_TRUE(StepUntilDone(*r)) << r->Url();
        EXPECT_FALSE(r->IsSuccess()) << r->Url();
        EXPECT_FALSE(r->Error().empty()) << r->Url();
    }
    // A 404 is a completed exchange, so the state is Finished and it is IsSuccess that tells the
    // failure. Error is kept for requests that got no usable answer, such as the refused one with
    // its response code of 0.
    EXPECT_EQ(missing->State(), WebRequestState::Finished);
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_EQ(missing->StatusMessage(), "Not Found");
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(refused->State(), WebRequestState::Error);
    EXPECT_EQ(refused->ResponseCode(), 0);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(refused->Error().find("onnect"), std::string::npos) << refused->Error();
    EXPECT_NE(tooLarge->Error().find("larger than 1000 bytes"), std::string::npos) << tooLarge->Error();
    // What had arrived before the limit was passed is not handed out.
    EXPECT_TRUE(tooLarge->Text().empty());
    EXPECT_EQ(badScheme->State(), WebRequestState::Error);
    // A failed download leaves no file, not even an error page.
    for (const char* name : {"refused.bin", "missing.bin"}) {
        EXPECT_FALSE(fs::exists(FilePath(name))) << name;
        EXPECT_FALSE(fs::exists(FilePath(name) + ".part")) << name;
    }
}

TEST_F(WebRequestTest, UrlsGoOutWithWhatTheyCannotHoldPercentEncoded) {
    // The UTF-8 form of one character; its three bytes go out as %E6%9D%8E.
    const std::string li = "\xE6\x9D\x8E";  // U+674E
    // Escapes that are already valid are left alone: %41 goes out as it is and the server reads it
    // as A. A percent sign without two hex digits after it is itself escaped, so "100%" becomes
    // "100%25" and "%2" becomes "%252". Characters with a role in a URL, as in the sixth row, pass
    // unchanged.
    struct Case {
        std::string path;    // after the server's address
        std::string target;  // the request line's target as the server received it
        std::string name;    // the server's decoded "name"
    } cases[] = {
        {"/target?name=Li Lei&city=Hangzhou", "/target?name=Li%20Lei&city=Hangzhou", "Li Lei"},
        {"/target?name=" + li + "\t", "/target?name=%E6%9D%8E%09", li + "\t"},
        {"/target/a b/c%20d?name=%41%2B1", "/target/a%20b/c%20d?name=%41%2B1", "A+1"},
        {"/target?name=100%&x=%2", "/target?name=100%25&x=%252", "100%"},
        {"/target?name={\"a\"|<b>^`\\}", "/target?name=%7B%22a%22%7C%3Cb%3E%5E%60%5C%7D", "{\"a\"|<b>^`\\}"},
        {"/target?name=x&d=:/@!$'()*+,;=[]-._~", "/target?name=x&d=:/@!$'()*+,;=[]-._~", "x"},
        {"/target?name=a b#frag ment#2", "/target?name=a%20b", "a b"},  // the fragment is not sent
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(Url(c.path));
        request->Send();
        ASSERT_TRUE(StepUntilDone(*request)) << c.path;
        EXPECT_EQ(request->State(), WebRequestState::Finished) << c.path << ": " << request->Error();
        EXPECT_EQ(request->Text(), c.target + "|" + c.name) << c.path;
        EXPECT_EQ(request->Url(), Url(c.path));  // the caller's text is kept
    }

    // Still not a URL once escaped: the request fails with the reason.
    const std::string port = std::to_string(server_.Port());
    // reason is the part of the message that follows the fixed text checked below. The last row
    // fails because 99999 is beyond the highest port, 65535.
    struct Bad {
        std::string url;
        std::string reason;
    } bad[] = {
        {"127.0.0.1/target?name=Li Lei", "Bad scheme"},  // none is guessed
        {"http:///target?name=x", "No host part in the URL"},
        {"http://?name=x", "No host part in the URL"},
        {"http://127.0.0.1 :" + port + "/target", "Bad hostname"},  // the authority is not escaped
        {"http://127.0.0.1:99999/target", "Port number"},
    };
    for (const auto& b : bad) {
        auto request = WebRequest::Get(b.url);
        request->Send();
        ASSERT_TRUE(StepUntilDone(*request)) << b.url;
        EXPECT_EQ(request->State(), WebRequestState::Error) << b.url;
        EXPECT_NE(request->Error().find("URL using bad/illegal format or missing URL: " + b.reason), std::string::npos)
            << b.url << ": " << request->Error();
    }
}

TEST_F(WebRequestTest, ALocalPathOrFileUrlIsReadAsAFile) {
    const std::string path = FilePath("packaged dir/manifest");
    // The length of 9 counts the zero byte in the middle, so a read that treats the file as a C
    // string would come back short.
    ASSERT_TRUE(WriteFileAtomically(path, std::string("zip\0bytes", 9)));
    // The folder's name contains a space, and it is written unescaped in the file URL too; both
    // forms must find the file.
    for (const std::string& url : {path, "file://" + path}) {
        auto request = WebRequest::Get(url);
        request->Send();
        ASSERT_TRUE(StepUntilDone(*request)) << url;
        EXPECT_TRUE(request->IsSuccess()) << url << ": " << request->Error();
        EXPECT_EQ(request->Text(), std::string("zip\0bytes", 9)) << url;
    }
    auto missing = WebRequest::Get(FilePath("none"));
    missing->Send();
    ASSERT_TRUE(StepUntilDone(*missing));
    // A file that cannot be read ends in Error, unlike a page that a server reports as not found,
    // which is Finished with 404.
    EXPECT_EQ(missing->State(), WebRequestState::Error);
    EXPECT_FALSE(missing->Error().empty());
}

TEST_F(WebRequestTest, TheMethodGoesOutAsSetAndAGetSendsNoBody) {
    // The first row gives a GET a body and expects neither the body nor a Content-Length to
    // arrive, the same as for a GET without one.
    struct Case {
        const char* method;
        std::optional<std::string> body;
        std::string received;  // method|body|Content-Length
    } cases[] = {
        {"GET", "a=1", "GET||"},
        {"GET", std::nullopt, "GET||"},
        {"POST", "a=1", "POST|a=1|3"},
        {"PUT", "a=1", "PUT|a=1|3"},
    };
    for (const auto& c : cases) {
        // Built directly with a method name instead of through a factory, and owned by this frame,
        // so it has to be done before the round ends.
        WebRequest request(Url("/method"), c.method);
        if (c.body) request.SetBody(*c.body, "text/plain");
        request.Send();
        ASSERT_TRUE(StepUntilDone(request)) << c.method;
        EXPECT_EQ(request.ResponseCode(), 200) << c.method << ": " << request.Error();
        EXPECT_EQ(request.Text(), c.received) << c.method;
    }
}

TEST_F(WebRequestTest, FileBodiesAreStreamedWithTheirLength) {
    const std::string path = FilePath("upload.bin");
    const std::string bytes = Testing::LoopbackServer::PatternBody(300000);
    ASSERT_TRUE(WriteFileAtomically(path, bytes));

    auto put = WebRequest::PutFile(Url("/method"), path);
    put->Send();
    ASSERT_TRUE(StepUntilDone(*put));
    // The server saw a Content-Length of 300000, so the size was announced up front and the body
    // was not sent in chunks of unknown total.
    EXPECT_EQ(put->Text(), "PUT|" + bytes + "|300000") << put->Error();
    EXPECT_EQ(put->UploadedBytes(), bytes.size());

    // A posted file goes without a content type unless one is asked for.
    for (const std::string type : {"", "application/zip"}) {
        auto post = WebRequest::PostFile(Url("/echo"), path, type);
        post->Send();
        ASSERT_TRUE(StepUntilDone(*post));
        EXPECT_EQ(post->ResponseCode(), 201) << post->Error();
        EXPECT_EQ(post->Text(), bytes);
        // The "?" tells a header that is absent from one that is present and empty. For the empty
        // type the route must have sent an empty value, meaning that no default content type was
        // added to the upload.
        EXPECT_EQ(post->GetResponseHeader("X-Content-Type").value_or("?"), type);
    }

    auto missing = WebRequest::PostFile(Url("/echo"), FilePath("none.bin"));
    missing->Send();
    ASSERT_TRUE(StepUntilDone(*missing));
    EXPECT_EQ(missing->State(), WebRequestState::Error);
    // The reason names the local file, so a failed upload can be told from a server's refusal.
    EXPECT_NE(missing->Error().find("Cannot read " + FilePath("none.bin")), std::string::npos) << missing->Error();
}

TEST_F(WebRequestTest, StateAndProgressHandlersFollowTheTransfer) {
    struct Case {
        std::string path;
        std::vector<WebRequestState> states;
    } cases[] = {
        {"/big", {WebRequestState::InProgress, WebRequestState::Finished}},
        {"/missing", {WebRequestState::InProgress, WebRequestState::Finished}},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(Url(c.path));
        std::vector<WebRequestState> states;
        std::string statusAtEnd;
        // The status text is read inside the handler, which shows that the answer's details are
        // already in place when the final state is announced.
        request->SetStateChanged([&](WebRequest& r, WebRequestState state) {
            states.push_back(state);
            if (state != WebRequestState::InProgress) statusAtEnd = r.StatusMessage();
        });
        std::atomic<std::uint64_t> lastDownloaded{0};
        std::atomic<int> offMain{0};
        // Progress is reported from the worker, hence the atomics. The counter goes up for calls
        // that arrive on the main thread, so the expected value is 0.
        request->SetProgressChanged([&](const WebProgress& p) {
            lastDownloaded = p.downloaded;
            if (Threads::IsMainThread()) ++offMain;
        });
        // NotSent serves as a marker for the completion call, so that one vector records the order
        // of both handlers.
        request->SetCompleted([&](WebRequest&) { states.push_back(WebRequestState::NotSent); });
        request->Send();
        // InProgress is reported from within Send itself, before a frame has been stepped.
        EXPECT_EQ(states, std::vector{WebRequestState::InProgress}) << c.path;
        // The three entries are InProgress, the final state and the completion's marker.
        ASSERT_TRUE(StepUntil([&] { return states.size() == 3; })) << c.path;
        auto expected = c.states;
        expected.push_back(WebRequestState::NotSent);  // the completion comes after the last state
        EXPECT_EQ(states, expected) << c.path;
        EXPECT_EQ(offMain.load(), 0) << c.path;
        if (c.path == "/big") {
            // The last report has to cover the whole body, so a progress display ends on the full
            // size.
            EXPECT_EQ(lastDownloaded.load(), kBigSize);
            EXPECT_EQ(statusAtEnd, "OK");
        } else {
            EXPECT_EQ(statusAtEnd, "Not Found");
        }
    }
}

TEST_F(WebRequestTest, DownloadsIntoAFile) {
    const std::string path = FilePath("videos/intro.mp4");
    fs::create_directories(fs::path(path).parent_path());
    // An existing file must be replaced as a whole. The new content is much longer, and the
    // comparison at the end would also catch an append.
    ASSERT_TRUE(WriteFileAtomically(path, "an older copy"));
    auto request = WebRequest::GetToFile(Url("/big"), path);
    request->SetTimeout(30);
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_TRUE(request->IsSuccess()) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    // The body goes to the file and is not kept in memory as well.
    EXPECT_TRUE(request->Text().empty());
    EXPECT_EQ(request->DownloadedBytes(), kBigSize);
    EXPECT_EQ(ReadWholeFile(path), Testing::LoopbackServer::PatternBody(kBigSize));
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(WebRequestTest, ProgressWhileTheBodyArrives) {
    auto request = WebRequest::GetToFile(Url("/held"), FilePath("held.bin"));
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->DownloadedBytes() >= kHeldAfter; }));
    EXPECT_FALSE(request->IsDone());
    // 65,536 of 262,144 bytes is 0.25; the small margin spares the test an exact floating-point
    // match.
    EXPECT_NEAR(request->DownloadProgress(), 0.25f, 0.01f);
    EXPECT_EQ(request->UploadProgress(), 0.0f);
    // Needed for the transfer to end, since the server is still waiting with the remaining 192
    // KiB.
    server_.Release();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_TRUE(request->IsSuccess()) << request->Error();
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(ReadWholeFile(FilePath("held.bin")), Testing::LoopbackServer::PatternBody(kHeldSize));
}

TEST_F(WebRequestTest, AbortTimeOutAndDisposeLeaveNoPartialFile) {
    // Four ways to end a transfer that is caught halfway. In each, the bytes received so far sit
    // in the .part file, which has to go, while the file already at the target has to stay as it
    // was.
    enum class End { Abort, TimeOut, Dispose, Shutdown };
    struct Case {
        const char* name;
        End end;
        WebRequestState state;
        std::string error;
    } cases[] = {
        {"abort", End::Abort, WebRequestState::Aborted, "Request aborted"},
        {"time-out", End::TimeOut, WebRequestState::ProcessingTimedOut, "Request timeout"},
        {"dispose", End::Dispose, WebRequestState::Aborted, ""},
        {"host shutdown", End::Shutdown, WebRequestState::Aborted, "Request aborted"},
    };
    for (const auto& c : cases) {
        const std::string path = FilePath(std::string("target-") + c.name);
        ASSERT_TRUE(WriteFileAtomically(path, "kept"));
        auto request = WebRequest::GetToFile(Url("/held"), path);
        // Set in every row, but it runs on the host's clock, which stands still during StepUntil.
        // Only the time-out row moves the clock far enough for it to matter.
        request->SetTimeout(2);
        request->Send();
        // Waiting for the held amount makes sure that the partial file exists, so its later
        // absence means that it was removed.
        ASSERT_TRUE(StepUntil([&] { return request->DownloadedBytes() >= kHeldAfter; })) << c.name;
        EXPECT_TRUE(fs::exists(path + ".part")) << c.name;
        switch (c.end) {
            case End::Abort: request->Abort(); break;
            case End::TimeOut:
                // At 1.9 seconds the limit of 2 is not yet reached; another 0.2 makes 2.1 and
                // passes it.
                StepSeconds(1.9f);
                EXPECT_FALSE(request->IsDone()) << "timed out early";
                StepSeconds(0.2f);
                break;
            // The request is destroyed while its transfer runs, so this row has no object left to
            // ask for a state, and its expected state in the table is not compared.
            case End::Dispose: request.reset(); break;
            // The request object outlives the host it was sent under and must still reach a final
            // state.
            case End::Shutdown: RestartHost(); break;
        }
        if (request) {
            ASSERT_TRUE(StepUntilDone(*request)) << c.name;
            EXPECT_EQ(request->State(), c.state) << c.name;
            EXPECT_EQ(request->Error(), c.error) << c.name;
            EXPECT_FALSE(request->IsSuccess()) << c.name;
        } else {
            // Removing the partial file may happen after the destructor has returned, so the test
            // waits for it instead of checking at once.
            ASSERT_TRUE(StepUntil([&] { return !fs::exists(path + ".part"); })) << c.name;
        }
        EXPECT_FALSE(fs::exists(path + ".part")) << c.name;
        EXPECT_EQ(ReadWholeFile(path), "kept") << c.name;
    }
}

TEST_F(WebRequestTest, CompletionCallbackRunsOnTheMainThreadInALaterFrame) {
    auto request = WebRequest::Get(Url("/text"));
    int calls = 0;
    bool onMainThread = false;
    int frame = -1;
    request->SetCompleted([&](WebRequest& done) {
        ++calls;
        onMainThread = Threads::IsMainThread();
        frame = Time::FrameCount();
        // The answer is read before the reset below, because that destroys the object done refers
        // to.
        EXPECT_EQ(done.Text(), "hello, world");
        request.reset();  // the receiver may drop the request from its callback
    });
    request->Send();
    // Taken right after Send with no step in between, so it is the number of the frame the request
    // was sent in. The callback must see a higher one, however quickly the answer came.
    const int sentInFrame = Time::FrameCount();
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_GT(frame, sentInFrame);
    EXPECT_EQ(request, nullptr);
    // Further frames must not repeat the call, even though the request was dropped from inside it.
    Step(3);
    EXPECT_EQ(calls, 1);
}

// Certificates are always checked: a server whose certificate nobody vouches for gets no request,
// even when its address matches.
TEST_F(WebRequestTest, UntrustedCertificatesAreRefused) {
    // A second server with a certificate it signed itself; the fixture's plain one keeps running
    // beside it.
    Testing::LoopbackServer tls(Testing::LoopbackServer::Kind::SelfSignedTls);
    // Counted by the server's handler on another thread, hence atomic.
    std::atomic<int> served{0};
    tls.Routes().Post("/secret", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(tls.Start());
    // The request carries a body, which must stay on this side: the connection has to fail during
    // the TLS handshake, before any part of the HTTP request is written.
    auto request = WebRequest::Post(tls.Url("/secret"), "token=1", "application/x-www-form-urlencoded");
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->State(), WebRequestState::Error);
    // 0 means that no HTTP answer was received, and the handler's count of 0 below confirms it
    // from the server's side.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    EXPECT_NE(request->Error().find("self-signed"), std::string::npos) << request->Error();
    EXPECT_EQ(served.load(), 0);
}

}  // namespace
