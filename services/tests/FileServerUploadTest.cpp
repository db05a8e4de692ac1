// The file server's uploads against the loopback gateway, chat and collector, with a character
// logged in through the character login: the parts and fields of each upload in order, file names
// by MIME type, the check fields, the headers, the early refusals, the avatar replies and the
// cache entries they change, and the obsolete operations; then the avatar fetched back from the
// file server and the content delivery through the cache, and images by address.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/Clock.h"
#include "host/device/AppInfo.h"
#include "host/storage/Folders.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/CharacterRequestsFixture.h"

namespace Vyn::Testing {
namespace {

namespace fs = std::filesystem;
using FS = SDKFileServer;
using HttpReply = Host::Testing::Services::Reply;
using Host::Testing::Services::FieldValue;
using Host::Testing::Services::RecordedRequest;
using Host::Testing::Services::StoredAvatar;

// One part of a multipart body as the client encoded it.
struct SentPart {
    // Value of the name attribute in the part's header.
    std::string name;
    std::string fileName;  // "" for a text field
    std::string type;
    // Raw bytes between the blank line after the header and the next boundary; zero bytes are
    // kept.
    std::string content;
};

// The parts, in order, of the body the client handed the network library for `path`.
std::vector<SentPart> SentParts(const std::string& path) {
    std::vector<SentPart> parts;
    // Takes the first record in the list whose address matches and returns from there. A test that
    // posts to the same path twice still gets the earlier body, so call this right after the first
    // upload.
    for (const std::string& text : Platform::Android::VynNetwork::Requests()) {
        const auto request = nlohmann::json::parse(text);
        const std::string url = request.value("url", "");
        // The question mark ends the path, so "/character/avatar" does not match
        // "/character/avatar/metadata". It relies on the address having a query.
        if (url.find(path + "?") == std::string::npos) continue;
        // A matching request without a body gives no parts.
        if (!request.contains("paramsBytesBase64")) return parts;
        const auto bytes = Host::Base64::Decode(request["paramsBytesBase64"].get<std::string>());
        const std::string body(bytes->begin(), bytes->end());
        // The first line of the body is the delimiter with its leading dashes, so the boundary
        // need not be taken from a header.
        const std::string boundary = body.substr(0, body.find("\r\n"));
        std::size_t at = 0;
        // The closing delimiter has two more dashes before its line end, so it does not match and
        // the loop stops there.
        while ((at = body.find(boundary + "\r\n", at)) != std::string::npos) {
            at += boundary.size() + 2;
            const std::size_t headEnd = body.find("\r\n\r\n", at);
            const std::string head = body.substr(at, headEnd - at);
            // The line break before a delimiter belongs to the delimiter and not to the content.
            // With the header ending at 100 and the next delimiter at 107, the content is 107 -
            // 100 - 4 = 3 bytes, the 4 being the blank line's characters.
            const std::size_t next = body.find("\r\n" + boundary, headEnd);
            SentPart part;
            part.content = body.substr(headEnd + 4, next - headEnd - 4);
            // Reads a quoted attribute, or gives an empty string when it is missing. The text
            // name=" also occurs inside filename=", so looking up "name" is right only while the
            // name attribute comes first in the header.
            const auto quoted = [&](const std::string& key) {
                const std::size_t k = head.find(key + "=\"");
                if (k == std::string::npos) return std::string();
                const std::size_t s = k + key.size() + 2;
                return head.substr(s, head.find('"', s) - s);
            };
            part.name = quoted("name");
            part.fileName = quoted("filename");
            const std::size_t t = head.find("Content-Type: ");
            // The 14 is the length of "Content-Type: ". When this is the header's last line no
            // line end is found, and the oversized length lets substr take the rest.
            part.type = head.substr(t + 14, head.find("\r\n", t) - t - 14);
            parts.push_back(part);
            // Points at the line break before the next delimiter, so the following search finds
            // that delimiter and does not skip a part.
            at = next;
        }
        return parts;
    }
    return parts;
}

// Joins the part names with commas so that an order can be compared as one string.
// Names::SharedInstance() below still means the other Names, because lookup before a double colon
// passes over functions.
std::string Names(const std::vector<SentPart>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part.name;
    return out;
}

// Adds recorders for the two callback forms and lookups into the servers and the avatar cache. The
// recorders keep a reference to the caller's list, which must live until the answer has come.
class FileServerUploadTest : public CharacterRequestsFixture {
protected:
    // Answers of a file upload: "ok|<message>|<data>" or "failed|...".
    FS::V3UploadCallBack Keep(std::vector<std::string>& into) {
        return [&into](bool success, const std::optional<std::string>& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            into.push_back(std::string(success ? "ok|" : "failed|") + message.value_or("<none>") + "|" +
                           (text ? *text : "<none>"));
        };
    }
    // One answer of an avatar operation. The flag and the code are kept apart because they can
    // disagree, as a later test shows.
    struct AvatarAnswer {
        bool succeed = false;
        int code = 0;
        std::string message;
        std::shared_ptr<Avatars> avatars;
    };
    FS::AvatarsCallBack KeepAvatar(std::vector<AvatarAnswer>& into) {
        return [&into](bool succeed, std::int32_t code, const std::string& message, std::shared_ptr<Avatars> data) {
            into.push_back({succeed, code, message, std::move(data)});
        };
    }
    // The newest request for a path. When there is none it records a failure and returns an empty
    // record, so that back() is not called on an empty list.
    RecordedRequest Last(const std::string& service, const std::string& path) {
        const auto requests = Server(service).Requests(path);
        EXPECT_FALSE(requests.empty()) << path;
        return requests.empty() ? RecordedRequest{} : requests.back();
    }
    // Null when the cache has no entry for the character.
    std::shared_ptr<Avatar> Cached(const std::string& id = "c1") { return FS::LoadCachedAvatar(id); }
};

TEST_F(FileServerUploadTest, EachFileUploadSendsItsPartsInOrderWithTheCharacterTokenAndPassesTheReplyOn) {
    struct Case {
        std::string service, path, parts, fileName, type;
        std::vector<std::pair<std::string, std::string>> fields;
        std::function<void(FS::V3UploadCallBack)> send;
    };
    // The zero byte would cut the content short if it were handled as a C string anywhere on the
    // way.
    const Host::Bytes file{'p', 'n', 'g', 0, 1};
    // The order given here must come out in the checker field. The last case passes no providers
    // and expects "google,aliyun", the default for a check, so the two orders tell a given list
    // from the default.
    const FS::Providers both{FS::FileCheckProvider::Aliyun, FS::FileCheckProvider::Google};
    const std::vector<FS::UploaderType> uploaders{FS::UploaderType::S3, FS::UploaderType::Oss};
    // The parts are listed in sending order. The first case passes an empty MIME type and expects
    // image/png; the chat file keeps the plain name "file", and the log file uses the name given
    // by the caller.
    const std::vector<Case> cases = {
        {"gateway2",
         "/character/resource",
         "file,checker,dir_suffix",
         "image.png",
         "image/png",
         {{"checker", "aliyun,google"}, {"dir_suffix", "res"}},
         [&](auto cb) { FS::UploadCharacterResource(file, cb, {}, "", "res", &both); }},
        {"cproxyapi",
         "/chat/image/upload",
         "file,checker,check_type,dir_suffix",
         "image.jpeg",
         "image/jpeg",
         {{"checker", ""}, {"check_type", "WeakCheck"}, {"dir_suffix", "room"}},
         [&](auto cb) {
             FS::UploadChatImage(file, cb, {}, "image/jpeg", FS::FileCheckType::WeakCheck, nullptr, "room");
         }},
        {"cproxyapi",
         "/chat/file/upload",
         "file,checker,dir_suffix",
         "file",
         "application/pdf",
         {{"checker", ""}, {"dir_suffix", ""}},
         [&](auto cb) { FS::UploadChatFile(file, "application/pdf", cb, {}, "", nullptr); }},
        {"collector",
         "/logfile",
         "file,checker,uploader,dir_suffix",
         "run.zip",
         "application/zip",
         {{"checker", ""}, {"uploader", "s3,oss"}, {"dir_suffix", "logs"}},
         [&](auto cb) { FS::UploadLogFile(file, cb, "run.zip", {}, "application/zip", "logs", nullptr, &uploaders); }},
        {"gateway2",
         "/character/avatar",
         "file,checker,check_type",
         "image.png",
         "image/png",
         {{"checker", "google,aliyun"}, {"check_type", "StrongCheck"}},
         [&](auto cb) { FS::UploadAvatar(file, cb, {}, "image/png", FS::FileCheckType::StrongCheck, nullptr); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> answers;
        c.send(Keep(answers));
        // The callback must not run inside the call; it comes with a pump, after the server's
        // reply.
        EXPECT_TRUE(answers.empty()) << c.path << ": answered before the reply";
        ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); })) << c.path;
        ASSERT_EQ(answers.size(), 1u) << c.path;
        EXPECT_TRUE(answers[0].starts_with("ok|OK|{\"code\":200")) << c.path << " " << answers[0];

        // Read from what the client handed to the network library, which shows the order of the
        // parts. The fields further down are read from what the server received.
        const auto sent = SentParts(c.path);
        EXPECT_EQ(Names(sent), c.parts) << c.path;
        ASSERT_FALSE(sent.empty()) << c.path;
        EXPECT_EQ(sent[0].fileName, c.fileName) << c.path;
        EXPECT_EQ(sent[0].type, c.type) << c.path;
        // Built from iterators so that the comparison covers the zero byte.
        EXPECT_EQ(sent[0].content, std::string(file.begin(), file.end())) << c.path;
        // Starts at 1, as the file is the first part in each of these uploads and has its own
        // type.
        for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].type, "text/plain; charset=utf-8") << c.path;

        const RecordedRequest got = Last(c.service, c.path);
        EXPECT_EQ(got.status, 200) << c.path;
        EXPECT_EQ(got.Query("client_id"), "g1:1.0") << c.path;
        EXPECT_FALSE(got.Query("vynReqId")) << c.path;
        // The character's own token authorises these uploads.
        EXPECT_EQ(got.Header("Authorization"), "Bearer char-token") << c.path;
        EXPECT_TRUE(got.Header("User-Agent").value_or("").starts_with("VYNNetwork/")) << c.path;
        EXPECT_FALSE(got.Header("udid") || got.Header("Device-Id")) << c.path << ": no common headers";
        for (const auto& [name, value] : c.fields)
            EXPECT_EQ(FieldValue(got.form, name), value) << c.path << " " << name;
    }
}

TEST_F(FileServerUploadTest, TheFileNameFollowsTheMimeTypeAndAQueryInTheAddressGetsAnAmpersand) {
    struct Case {
        std::string mime, fileName, type;
    };
    // Just image/jpeg changes the file name here: image/webp keeps its type but is named
    // image.png. An empty type is sent as image/png.
    for (const Case& c : {Case{"image/jpeg", "image.jpeg", "image/jpeg"}, Case{"image/png", "image.png", "image/png"},
                          Case{"image/webp", "image.png", "image/webp"}, Case{"", "image.png", "image/png"}}) {
        std::vector<std::string> answers;
        FS::UploadCharacterResource(Host::Bytes{1}, Keep(answers), {}, c.mime, "", nullptr);
        ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); })) << c.mime;
        const auto got = Last("gateway2", "/character/resource");
        // The file, checker and dir_suffix parts are sent even when the last two are empty.
        ASSERT_EQ(got.parts.size(), 3u) << c.mime;
        // Found by name, so the order in which the server lists the parts does not matter here.
        const auto& part = *std::find_if(got.parts.begin(), got.parts.end(), [](auto& p) { return p.name == "file"; });
        EXPECT_EQ(part.fileName, c.fileName) << c.mime;
        EXPECT_EQ(part.contentType, c.type) << c.mime;
    }
    // A check with no providers: none for NoCheck.
    std::vector<std::string> answers;
    // With the same missing providers, StrongCheck filled in a default list in the earlier test;
    // NoCheck must leave the field empty and still send it.
    FS::UploadAvatar(Host::Bytes{1}, Keep(answers), {}, "image/jpeg", FS::FileCheckType::NoCheck, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(FieldValue(Last("gateway2", "/character/avatar").form, "checker"), "");
    EXPECT_EQ(FieldValue(Last("gateway2", "/character/avatar").form, "check_type"), "NoCheck");
}

TEST_F(FileServerUploadTest, RefusalsAnswerOnTheirThreadAndSendNothing) {
    std::vector<std::string> answers;
    FS::UploadChatFile(Host::Bytes{1}, "", Keep(answers), {}, "", nullptr);
    EXPECT_TRUE(answers.empty()) << "the MIME refusal comes at the next pump";
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"failed|dataMime is null or empty|<none>"});
    EXPECT_TRUE(logs().Contains("UploadChatFile failed.dataMime is null or empty"));

    // An empty token counts as no character login. From here on the refusals come inside the call,
    // unlike the one for the MIME type, so the lists are checked without a pump.
    Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    answers.clear();
    FS::UploadChatImage(Host::Bytes{1}, Keep(answers), {}, "image/png", FS::FileCheckType::NoCheck, nullptr, "");
    FS::UploadAvatar(Host::Bytes{1}, Keep(answers), {}, "image/png", FS::FileCheckType::NoCheck, nullptr);
    EXPECT_EQ(answers, std::vector<std::string>(2, "failed|character JWTToken error!|<none>"));
    std::vector<AvatarAnswer> avatars;
    FS::UploadUserAvatar(Host::Bytes{1}, KeepAvatar(avatars), {}, "image/png", nullptr);
    FS::UploadSystemAvatarFrame("f1", KeepAvatar(avatars), FS::FileCheckType::NoCheck, nullptr, {});
    ASSERT_EQ(avatars.size(), 2u);
    // The avatar operations report the same missing token in their own form: code 2001, their own
    // message and no avatars.
    for (const auto& a : avatars) {
        EXPECT_FALSE(a.succeed);
        EXPECT_EQ(a.code, 2001);
        EXPECT_EQ(a.message, "CharacterJwtToken is null.");
        EXPECT_FALSE(a.avatars);
    }
    // The obsolete operations.
    FS::UploadFile(Host::Bytes{1}, Keep(answers), "a.png", {}, "image/png", "dev", FS::FileCheckType::NoCheck, "",
                   nullptr);
    FS::UploadFile(std::string("/tmp/a.png"), Keep(answers), {}, "image/png", "dev", FS::FileCheckType::NoCheck, "",
                   nullptr);
    FS::UploadProfile(Host::Bytes{1}, Keep(answers), {}, "image/png", FS::FileCheckType::NoCheck, nullptr, "");
    // UploadImage has a different callback and so is recorded apart from the list.
    std::optional<std::string> image;
    FS::UploadImage(
        "AA==", FS::FileCheckType::NoCheck, "dev", "image/png", "a.png",
        [&](bool, const std::optional<std::string>& message, const std::optional<std::string>&) { image = message; },
        "");
    EXPECT_EQ(image, std::string(FS::UploadImageObsolete));
    // The first two entries are the token refusals from above, as the list was not cleared in
    // between; the obsolete operations follow in the order they were called.
    EXPECT_EQ(std::vector<std::string>(answers.begin() + 2, answers.end()),
              (std::vector<std::string>{std::string("failed|") + FS::UploadFileObsolete + "|<none>",
                                        std::string("failed|") + FS::UploadFileFuncObsolete + "|<none>",
                                        std::string("failed|") + FS::UploadProfileObsolete + "|<none>"}));
    // Lets anything queued run before the servers are checked, so that an empty record does not
    // just mean it was too early.
    Pump();
    EXPECT_TRUE(Server("gateway2").Requests("/character/avatar").empty());
    EXPECT_TRUE(Server("gateway2").Requests("/character/avatar/metadata").empty());
    EXPECT_TRUE(Server("cproxyapi").Requests("/chat/image/upload").empty());
    EXPECT_TRUE(Server("cproxyapi").Requests("/chat/file/upload").empty());
}

TEST_F(FileServerUploadTest, AvatarRepliesChangeOnlyAnExistingCacheEntry) {
    std::vector<AvatarAnswer> answers;
    // No MIME type is given, which for this operation means a file named image.jpeg.
    FS::UploadUserAvatar(Host::Bytes{9, 9}, KeepAvatar(answers), {}, std::nullopt, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_TRUE(answers[0].succeed);
    EXPECT_EQ(answers[0].code, 2000);
    // A successful reply carries an avatar for both regions, and both must be there before they
    // are read.
    ASSERT_TRUE(answers[0].avatars && answers[0].avatars->GetCnAvatar() && answers[0].avatars->GetEnAvatar());
    EXPECT_EQ(answers[0].avatars->GetCnAvatar()->code, 200);
    // This operation puts the checker before the file, the reverse of UploadAvatar on the same
    // path. That is why the file is looked up at index 1 below.
    EXPECT_EQ(Names(SentParts("/character/avatar")), "checker,file");
    EXPECT_EQ(Last("gateway2", "/character/avatar").parts.at(1).fileName, "image.jpeg");
    EXPECT_FALSE(Cached()) << "an upload makes no entry";

    // An entry with values the replies should change or leave alone: code 404 must become 200, the
    // frame f1 must become f2, and the avatar id a7 must stay.
    Avatar seed;
    seed.code = 404;
    seed.avatarId = "a7";
    seed.avatarFrameId = "f1";
    seed.CacheExpiryTimeSec = 5;
    ASSERT_TRUE(FS::CacheAvatar("c1", &seed));
    answers.clear();
    // An absent avatar id leaves its field out of the form, so neither the server nor the cache
    // entry sees a change to it.
    FS::UploadSystemAvatarAndFrame(std::nullopt, "f2", KeepAvatar(answers), FS::FileCheckType::NoCheck, nullptr, {});
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    ASSERT_TRUE(Cached());
    EXPECT_EQ(Cached()->avatarId, "a7") << "only the frame was given";
    EXPECT_EQ(Cached()->avatarFrameId, "f2");
    EXPECT_EQ(Cached()->code, 200);
    EXPECT_EQ(FieldValue(Last("gateway2", "/character/avatar/metadata").form, "avatar_frame_id"), "f2");
    EXPECT_FALSE(FieldValue(Last("gateway2", "/character/avatar/metadata").form, "avatar_id"));

    answers.clear();
    // The same absent id in the operation for the avatar alone still succeeds, but clears the
    // cached id.
    FS::UploadSystemAvatar(std::nullopt, KeepAvatar(answers), FS::FileCheckType::NoCheck, nullptr, {});
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0].code, 2000);
    EXPECT_EQ(Last("gateway2", "/character/avatar/metadata").body, "") << "no id: no body";
    // Accepts a missing id as well as an empty one.
    EXPECT_EQ(Cached()->avatarId.value_or(""), "");

    answers.clear();
    // Now that an entry exists, the bytes just uploaded become its data, without a download.
    FS::UploadUserAvatar(Host::Bytes{4, 5, 6}, KeepAvatar(answers), {}, "image/png", nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(Cached()->data, (Host::Bytes{4, 5, 6}));
}

TEST_F(FileServerUploadTest, AnAvatarReplyWithoutResultFailsWithTheFlagOfItsOperation) {
    // One reply is valid JSON with a good code but no result, the other is not JSON at all. Both
    // have to end in the same failure code.
    Server("gateway2").Answer("/character/avatar/metadata", HttpReply{200, R"({"code":200})"});
    Server("gateway2").Answer("/character/avatar", HttpReply{200, "not json"});
    // The flag differs by operation: the user and system avatar answer true even though they
    // failed, the other two false. A caller has to look at the code to tell a failure.
    struct Case {
        std::string name;
        bool succeed;
        std::function<void(FS::AvatarsCallBack)> send;
    };
    const std::vector<Case> cases = {
        {"user", true, [](auto cb) { FS::UploadUserAvatar(Host::Bytes{1}, cb, {}, "image/png", nullptr); }},
        {"system", true, [](auto cb) { FS::UploadSystemAvatar("a1", cb, FS::FileCheckType::NoCheck, nullptr, {}); }},
        {"both", false,
         [](auto cb) { FS::UploadSystemAvatarAndFrame("a1", "f1", cb, FS::FileCheckType::NoCheck, nullptr, {}); }},
        {"frame", false,
         [](auto cb) { FS::UploadSystemAvatarFrame("f1", cb, FS::FileCheckType::NoCheck, nullptr, {}); }},
    };
    for (const Case& c : cases) {
        std::vector<AvatarAnswer> answers;
        c.send(KeepAvatar(answers));
        ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); })) << c.name;
        EXPECT_EQ(answers[0].succeed, c.succeed) << c.name;
        // Code 2001 and the missing avatars are common to the four operations, whatever the flag
        // says.
        EXPECT_EQ(answers[0].code, 2001) << c.name;
        EXPECT_FALSE(answers[0].avatars) << c.name;
    }
}

TEST_F(FileServerUploadTest, MakingTheClientRemovesThisAppsFolderOfTheOlderCache) {
    // The older cache and the current one are neighbours in the temporary folder, and the client
    // removes from the older one.
    const fs::path old = FS::OldAvatarCachePath();
    EXPECT_EQ(old, fs::path(Host::Folders::TemporaryCache()) / "VynAvatarCache");
    EXPECT_EQ(FS::AvatarCachePath(), (fs::path(Host::Folders::TemporaryCache()) / "VynAvatarCacheNew").string());
    // The cleanup happens when the client is made, so the host starts afresh here. The folders
    // must be created after this and before SharedManager is called.
    RestartHost();
    fs::create_directories(old / Host::AppInfo::Identifier() / "deep");
    // A file two levels down, so removing the folder has to be recursive.
    std::ofstream(old / Host::AppInfo::Identifier() / "deep" / "c1") << "x";
    fs::create_directories(old / "another.app");
    FS::SharedManager();
    EXPECT_FALSE(fs::exists(old / Host::AppInfo::Identifier()));
    // The older cache is shared by app identifier, so the folder of another app must be left
    // alone.
    EXPECT_TRUE(fs::exists(old / "another.app"));
}

TEST_F(FileServerUploadTest, ACharacterIdThatIsNoSafeFileNameIsEncodedIntoOne) {
    const fs::path folder = fs::path(FS::AvatarCachePath()) / Host::AppInfo::Identifier();
    struct Case {
        std::string id, name;
    };
    // Letters, digits, dash, underscore and dot are kept, and other characters become percent
    // codes. Thus "../../evil" turns into the single name "..%2F..%2Fevil". The id ".." has no
    // slash to encode and would still mean the parent folder, so its dots are encoded too.
    for (const Case& c : {Case{"c1", "c1"}, Case{"Ann_2-b.x", "Ann_2-b.x"}, Case{"../../evil", "..%2F..%2Fevil"},
                          Case{"..", "%2E%2E"}, Case{"a b/c", "a%20b%2Fc"}}) {
        const fs::path path = FS::FetchAvatarCacheFilePath(c.id, nullptr);
        // The parent must be the app's own folder for each id, which fails as soon as a separator
        // gets through.
        EXPECT_EQ(path.parent_path(), folder) << c.id;
        EXPECT_EQ(path.filename(), c.name) << c.id;
    }
    Avatar avatar;
    avatar.code = 200;
    ASSERT_TRUE(FS::CacheAvatar("../x", &avatar));
    EXPECT_TRUE(fs::exists(folder / "..%2Fx"));
    // Where the file would land if "../x" were joined to the folder unencoded.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x"));
    // A blank id gives no path at all, even with an avatar at hand.
    EXPECT_EQ(FS::FetchAvatarCacheFilePath("  ", &avatar), "");
}

TEST_F(FileServerUploadTest, ALogFileWithoutACollectorAddressIsRefusedAtOnce) {
    RestartHost();  // no name service answer in this host
    // Set again after the restart, because the last check reads an internal log line.
    Utils::LogUtil::SetInternalLogEnable(true);
    std::vector<std::string> answers;
    FS::UploadLogFile(Host::Bytes{1}, Keep(answers), "a.log", {}, "text/plain", "", nullptr, nullptr);
    // Answered inside the call, with no pump in between.
    EXPECT_EQ(answers, std::vector<std::string>{"failed|Collector server url invalid|<none>"});
    EXPECT_TRUE(logs().Contains("SDKFS...UploadLogFile...Collector server url invalid, return"));
}

// The avatar fetch: answers as (succeed|code|message), the record kept.
class AvatarFetchTest : public FileServerUploadTest {
protected:
    // Empties the fast delivery address so that the region decides which file server is asked; a
    // test that wants the other route sets it itself.
    void SetUp() override {
        FileServerUploadTest::SetUp();
        Names::SharedInstance().TheFastCdnUrl = "";
    }
    struct Fetched {
        bool succeed = false;
        int code = 0;
        std::string message;
        std::shared_ptr<Avatar> avatar;
    };
    // Fetches and waits for the answer; `atOnce` when it must come on this call.
    Fetched Fetch(const std::string& character, int region, bool atOnce = false) {
        std::vector<Fetched> got;
        FS::DownloadAvatar(
            character, region,
            [&](bool succeed, std::int32_t code, const std::string& message, std::shared_ptr<Avatar> avatar) {
                got.push_back({succeed, code, message, std::move(avatar)});
            });
        // Checked before the first pump, so an answer that was merely quick does not pass for one
        // given inside the call.
        if (atOnce) {
            EXPECT_EQ(got.size(), 1u) << character << ": answered at once";
        }
        EXPECT_TRUE(PumpUntil([&] { return !got.empty(); })) << character;
        // One more pump after the answer would bring out a second one.
        Pump();
        EXPECT_EQ(got.size(), 1u) << character << ": answered once";
        return got.empty() ? Fetched{} : got[0];
    }
    // Counts the downloads of c1 at one server. A count that stays the same is how the tests see
    // that the cache answered.
    std::size_t Gets(const std::string& server) { return Server(server).Requests("/g1/c1/permanent/avatar").size(); }
};

TEST_F(AvatarFetchTest, AnUploadedAvatarComesBackWithItsIdsAndIsServedFromTheCacheUntilItExpires) {
    std::vector<AvatarAnswer> uploads;
    FS::UploadUserAvatar(Host::Bytes{7, 8, 9}, KeepAvatar(uploads), {}, "image/png", nullptr);
    FS::UploadSystemAvatarAndFrame("sys-3", "frame-4", KeepAvatar(uploads), FS::FileCheckType::NoCheck, nullptr, {});
    // Both uploads must be finished, since the stored avatar combines the bytes of the first with
    // the ids of the second.
    ASSERT_TRUE(PumpUntil([&] { return uploads.size() == 2; }));
    const auto stored = set_->AvatarOf("c1");
    ASSERT_TRUE(stored) << "the loopback keeps what the character uploaded";
    EXPECT_EQ(stored->avatarId, "sys-3");

    const Fetched en = Fetch("c1", FS::Region::OVERSEA);
    EXPECT_TRUE(en.succeed);
    EXPECT_EQ(en.code, 2000);
    ASSERT_TRUE(en.avatar);
    EXPECT_EQ(en.avatar->code, 200);
    EXPECT_EQ(en.avatar->data, (Host::Bytes{7, 8, 9}));
    EXPECT_EQ(en.avatar->avatarId, "sys-3");
    EXPECT_EQ(en.avatar->avatarFrameId, "frame-4");
    EXPECT_EQ(en.avatar->Region, FS::Region::OVERSEA);
    // The server's date plus one hour, not the time of the download.
    EXPECT_EQ(en.avatar->CacheExpiryTimeSec, stored->lastModified + 3600);
    // The address carries the start of the current time block, so within one block it stays the
    // same.
    const std::string bucket = std::to_string(FS::GetRandomTimeStamp());
    EXPECT_EQ(en.avatar->url,
              Server("fileserver-cdn-en-addr").Url("/g1/c1/permanent/avatar") + "?vynTimestamp=" + bucket);
    const auto got = Server("fileserver-cdn-en-addr").Requests("/g1/c1/permanent/avatar").back();
    EXPECT_EQ(got.Query("vynTimestamp"), bucket);
    EXPECT_FALSE(got.Query("vynReqId"));
    EXPECT_TRUE(got.Header("VYN-Platform-Name")) << "the common headers go with it";
    ASSERT_TRUE(Cached());
    EXPECT_EQ(Cached()->data, (Host::Bytes{7, 8, 9}));

    // Same region and not expired, so the answer comes from the cache inside the call and the
    // server's count stays at one.
    const Fetched again = Fetch("c1", FS::Region::OVERSEA, true);
    EXPECT_EQ(again.message, "From cached.");
    EXPECT_EQ(Gets("fileserver-cdn-en-addr"), 1u);

    // The other region is downloaded, with its own header family.
    const Fetched cn = Fetch("c1", FS::Region::DOMESTIC);
    // The entry was cached for region 0 and region 1 is asked for, so it is passed over although
    // it has not expired.
    EXPECT_TRUE(logs().Contains("Ignore download other region avatar's cache.current=0 region=1 "));
    ASSERT_TRUE(cn.avatar);
    EXPECT_EQ(cn.avatar->avatarId, "sys-3");
    EXPECT_EQ(Gets("fileserver-cdn-cn-addr"), 1u);
    // There is one entry for a character, not one per region: the domestic download has replaced
    // the oversea one.
    EXPECT_EQ(Cached()->Region, FS::Region::DOMESTIC);

    // An expiry behind us downloads again; the content delivery wins over both file servers.
    StoredAvatar old = *stored;
    // Last changed two hours ago with a lifetime of 60 seconds gives an expiry 7140 seconds in the
    // past at the time of the upload.
    old.lastModified -= 7200;
    old.cacheControl = "max-age=60";
    set_->SetAvatar("c1", old);
    // The entry cached above is still valid for this region and would be served, so it has to go
    // before the changed avatar can be fetched.
    ASSERT_TRUE(FS::RemoveCacheAvatar("c1"));
    ASSERT_TRUE(Fetch("c1", FS::Region::DOMESTIC).avatar);
    EXPECT_EQ(Cached()->CacheExpiryTimeSec, old.lastModified + 60);
    // The entry just written was expired from the start, so this fetch downloads once more.
    EXPECT_EQ(Fetch("c1", FS::Region::DOMESTIC).avatar->code, 200);
    EXPECT_TRUE(logs().Contains("Ignore download expiry time avatar's cache."));
    // One download from the region change, one after the removal and one after the expiry.
    EXPECT_EQ(Gets("fileserver-cdn-cn-addr"), 3u);
    Names::SharedInstance().TheFastCdnUrl = Server("cdn").Url("/");
    // The cached entry belongs to region 1, so asking for region 0 forces a download. It goes to
    // the content delivery, and the oversea server's count stays at one.
    const Fetched cdn = Fetch("c1", FS::Region::OVERSEA);
    EXPECT_TRUE(logs().Contains("Ignore download other region avatar's cache.current=1 region=0 "));
    ASSERT_TRUE(cdn.avatar);
    EXPECT_EQ(cdn.avatar->avatarFrameId, "frame-4");
    EXPECT_EQ(Gets("cdn"), 1u);
    EXPECT_EQ(Gets("fileserver-cdn-en-addr"), 1u);
}

TEST_F(AvatarFetchTest, RefusedAndMissingAvatarsAreAnsweredAsSuccessAndCached) {
    StoredAvatar refused;
    refused.status = 403;
    refused.lastModified = Host::Clock::UtcUnixMilliseconds() / 1000;
    set_->SetAvatar("c1", refused);
    const Fetched forbidden = Fetch("c1", FS::Region::OVERSEA);
    // The flag and the code 2000 say that the server answered; its actual status is in the
    // avatar's own code.
    EXPECT_TRUE(forbidden.succeed);
    EXPECT_EQ(forbidden.code, 2000);
    ASSERT_TRUE(forbidden.avatar);
    EXPECT_EQ(forbidden.avatar->code, 403);
    ASSERT_TRUE(Cached());
    EXPECT_EQ(Cached()->code, 403);

    // The loopback has no avatar for this character, so the server answers 404.
    const Fetched missing = Fetch("nobody", FS::Region::OVERSEA);
    EXPECT_TRUE(missing.succeed);
    ASSERT_TRUE(missing.avatar);
    EXPECT_EQ(missing.avatar->code, 404);
    EXPECT_TRUE(missing.avatar->data) << "the reply body is the data";
    ASSERT_TRUE(Cached("nobody"));
    // The missing avatar is remembered too, so asking again does not reach the server, as the
    // single request below confirms.
    EXPECT_EQ(Fetch("nobody", FS::Region::OVERSEA, true).message, "From cached.");
    EXPECT_EQ(Server("fileserver-cdn-en-addr").Requests("/g1/nobody/permanent/avatar").size(), 1u);

    // Another status is answered the same way and not kept.
    Server("fileserver-cdn-en-addr").Answer("/g1/c5/permanent/avatar", HttpReply{500, "down"});
    const Fetched failed = Fetch("c5", FS::Region::OVERSEA);
    EXPECT_TRUE(failed.succeed);
    EXPECT_EQ(failed.avatar->code, 500);
    // Statuses 403 and 404 were cached above. A 500 is not, so the next fetch will ask the server
    // again.
    EXPECT_FALSE(Cached("c5"));
}

TEST_F(AvatarFetchTest, NoAddressOrNoAnswerFailsOnce) {
    // A transport failure: nothing listens at the address.
    Names::SharedInstance().TheFastCdnUrl = "http://127.0.0.1:1/";
    // Without any reply the flag is false and there is no avatar, unlike the 403, 404 and 500
    // above, which count as answered.
    const Fetched unreachable = Fetch("c1", FS::Region::OVERSEA);
    EXPECT_FALSE(unreachable.succeed);
    EXPECT_EQ(unreachable.code, 2001);
    EXPECT_FALSE(unreachable.message.empty());
    EXPECT_FALSE(unreachable.avatar);
    // A failed transport leaves no entry that would later be served in place of a real download.
    EXPECT_FALSE(Cached());

    // Spaces are not replaced by the current character.
    const Fetched invalid = Fetch("   ", FS::Region::OVERSEA, true);
    // No address can be built from this id, so the refusal comes inside the call, with the same
    // code as a transport failure but a fixed message.
    EXPECT_FALSE(invalid.succeed);
    EXPECT_EQ(invalid.code, 2001);
    EXPECT_EQ(invalid.message, "Generate file path invalid.");
    SDKAppInfo::Use({"", "1.0"});
    // The character is valid here; the empty first field of the app info is enough to leave no
    // address.
    EXPECT_EQ(Fetch("c1", FS::Region::OVERSEA, true).message, "Generate file path invalid.");
}

TEST_F(AvatarFetchTest, AnImageByAddressCarriesARequestIdAndAnEmptyAddressFailsAtTheNextPump) {
    StoredAvatar avatar;
    avatar.image = "png!";
    set_->SetAvatar("c1", avatar);
    std::vector<std::string> got;
    const auto keep = [&](bool success, const std::optional<std::string>& message,
                          const std::optional<Host::Bytes>& data) {
        got.push_back(std::string(success ? "ok|" : "failed|") + message.value_or("<none>") + "|" +
                      (data ? std::string(data->begin(), data->end()) : "<none>"));
    };
    FS::DownloadImage("", keep);
    // Unlike the avatar fetch with an invalid path, an empty address is not answered inside the
    // call.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"failed|Url is empty.|<none>"});
    EXPECT_TRUE(logs().Contains("SDKFS...DownloadImage...image url invalid, return"));

    got.clear();
    FS::DownloadImage(Server("cdn").Url("/g1/c1/permanent/avatar"), keep);
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"ok|OK|png!"});
    // The request id is particular to this download; the avatar fetch and the plain file download
    // leave it out.
    EXPECT_TRUE(Server("cdn").Requests("/g1/c1/permanent/avatar").back().Query("vynReqId"));
}

}  // namespace
}  // namespace Vyn::Testing
