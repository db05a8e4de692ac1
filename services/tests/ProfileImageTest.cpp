// The profile-image road against the picker's stand-in and the loopback gateway, with character c1
// logged in: settings refusals, the picker's answers as statuses, the upload of a picked image
// and its reply's statuses, the iOS entry, the status texts, the album and the gallery saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/render/ImageConversion.h"
#include "host/render/Texture.h"
#include "host/storage/Folders.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynAlbum.h"
#include "services/Runtime/FileServer/ProfileUpload/UserProfileConfig.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/tests/CharacterRequestsFixture.h"

namespace Vyn::Testing {
namespace {

namespace fs = std::filesystem;
using FS = SDKFileServer;
using HttpReply = Host::Testing::Services::Reply;
using Host::Testing::Services::FieldValue;
using Platform::Android::ProfilePick;
using Platform::Android::VynAlbum;
using ProfileUpload::ProfileFileConfig;
using ProfileUpload::UserProfileConfig;
using Status = SDKFileProfileStatus;

// Collects the reports of the profile-image road as text, in the order they arrive. A picked image
// gives two of them, first the local success and then the outcome of the upload, so the tests wait
// for a number of reports and look at them by position.
class ProfileImageTest : public CharacterRequestsFixture {
protected:
    // "<status>|<message>|<data>" per report.
    FS::GetProfileUploadCallBack Keep() {
        // Writes into this fixture's heard, so the callback must not be called after the test has
        // ended.
        return [this](Status status, const std::string& message, const std::string& data) {
            heard.push_back(Host::Format("{0}|{1}|{2}", status, message, data));
        };
    }
    // Settings that pass all checks. Tests spoil one field at a time, so that a refusal can be
    // traced to that field.
    static std::shared_ptr<UserProfileConfig> Settings(FS::FileUploadType upload = FS::FileUploadType::Upload) {
        auto config = std::make_shared<UserProfileConfig>();
        config->AndroidMainActivityFullName = Platform::Android::kPlayerActivityClass;
        config->CheckType = FS::FileCheckType::WeakCheck;
        config->FileConfig = std::make_shared<ProfileFileConfig>();
        config->FileConfig->UploadType = upload;
        config->FileConfig->Mime = "image/png";
        return config;
    }
    bool WaitFor(std::size_t count) {
        // More reports than asked for also end the wait. A test that must rule out extra ones
        // compares the whole list.
        return PumpUntil([&] { return heard.size() >= count; });
    }
    // Cleared by the tests between cases, as a left-over report would shift the positions.
    std::vector<std::string> heard;
};

TEST_F(ProfileImageTest, SettingsThatCannotOpenThePickerReportAnErrorAtOnce) {
    // Without a callback there is nobody to report to, so the call only leaves a log line.
    FS::SelectUserProfile(Settings(), nullptr, {});
    EXPECT_TRUE(logs().Contains("GetUserProfile callBack is null, return"));

    auto noFile = Settings();
    noFile->FileConfig = nullptr;
    auto noActivity = Settings();
    noActivity->AndroidMainActivityFullName = std::nullopt;
    auto unknownActivity = Settings();
    unknownActivity->AndroidMainActivityFullName = "com.example.NoSuchActivity";
    struct Case {
        std::shared_ptr<UserProfileConfig> config;
        std::string message;
    };
    // Each row lacks one thing, from the settings as a whole down to an activity class that cannot
    // be found by its name.
    for (const Case& c :
         {Case{nullptr, "userProfileConfig is null"}, Case{noFile, "userProfileConfig.FileConfig is null"},
          Case{noActivity, "android must has MainActivityFullName"},
          Case{unknownActivity, "Main Activity not found at com.example.NoSuchActivity"}}) {
        heard.clear();
        FS::SelectUserProfile(c.config, Keep(), {});
        // Compared without pumping: the error is reported before SelectUserProfile returns, as a
        // JSON object under "err" and with empty data.
        EXPECT_EQ(heard, std::vector<std::string>{"ERROR|{\"err\":\"" + c.message + "\"}|"}) << c.message;
        EXPECT_TRUE(logs().Contains(c.message));
    }
    // None of the refused calls got as far as handing settings to the picker.
    EXPECT_TRUE(VynAlbum::FetchedSettings().empty());
}

// Follows one image the whole way: the settings given to the picker, the local report, the form
// sent to the gateway, the stored avatar and the upload's report.
TEST_F(ProfileImageTest, APickedImageIsReportedThenUploadedAsTheAvatar) {
    VynAlbum::ScriptPick({1, "picked", Host::Bytes{1, 2, 3}});
    std::vector<std::int64_t> progress;
    FS::SelectUserProfile(Settings(), Keep(), [&](std::int64_t done, std::int64_t) { progress.push_back(done); });
    EXPECT_TRUE(heard.empty()) << "the picker answers on its own thread";
    // The picker gets the file settings alone. The activity's name and the check type are not in
    // this JSON; the check type goes to the gateway with the upload instead.
    EXPECT_EQ(VynAlbum::FetchedSettings(),
              std::vector<std::string>{R"({"compressType":1,"uploadType":1,"authorities":null,"mime":"image/png",)"
                                       R"("tailor":null})"});
    ASSERT_TRUE(WaitFor(2));
    // Here the image comes as bytes and not as a file, so local_uri is empty.
    EXPECT_EQ(heard[0], R"(LOCAL_SUCCESS|{"success":"picked"}|{"local_uri":""})");
    const auto stored = set_->AvatarOf("c1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->image, std::string("\x01\x02\x03", 3));
    EXPECT_EQ(stored->mime, "image/png");
    const auto request = Server("gateway2").Requests("/character/avatar").back();
    EXPECT_EQ(FieldValue(request.form, "checker"), "google");
    // Sent as the enumerator's name, taken from the CheckType in the settings.
    EXPECT_EQ(FieldValue(request.form, "check_type"), "WeakCheck");
    // Only the start is fixed, since the rest is the gateway's own result for the image; the check
    // below finds the "en" part in it.
    ASSERT_TRUE(heard[1].starts_with(R"(UPLOAD_SUCCESS|{"success":"OK"}|{"cn":)")) << heard[1];
    EXPECT_NE(heard[1].find(R"("en":{"code":200)"), std::string::npos) << heard[1];
    EXPECT_FALSE(progress.empty()) << "the upload's progress reaches the road's callback";
}

// The HTTP status is 200 in all the table's cases, so it is the code inside the body that decides
// between success and error.
TEST_F(ProfileImageTest, UploadRepliesMapToTheirStatuses) {
    struct Case {
        HttpReply reply;
        std::string status;
    };
    // A code other than 200 reports the reply's message, or an empty text if there is none. A body
    // without a code is quoted in the error, be it an object or an array. A code that is no whole
    // number is a parse error. On 200 the data is the content of "result", without the wrapper
    // around it.
    const std::vector<Case> cases = {
        {{200, R"({"code":403,"message":"refused by the checker"})"},
         R"(UPLOAD_ERROR|{"err":"refused by the checker"}|)"},
        {{200, R"({"code":500})"}, R"(UPLOAD_ERROR|{"err":""}|)"},
        {{200, R"({"result":{}})"}, R"(UPLOAD_ERROR|{"err":"NONE response code.data {\"result\":{}}"}|)"},
        {{200, "[1]"}, R"(UPLOAD_ERROR|{"err":"NONE response code.data [1]"}|)"},
        {{200, R"({"code":"x"})"}, R"(UPLOAD_ERROR|{"err":"parse error the reply's code is not a whole number"}|)"},
        {{200, R"({"code":200,"result":{"cn":{"code":200}}})"},
         R"(UPLOAD_SUCCESS|{"success":"OK"}|{"cn":{"code":200}})"},
    };
    // Scripted once for all the rounds below, because the same picked image serves each of them.
    VynAlbum::ScriptPick({1, "picked", Host::Bytes{9}});
    for (const Case& c : cases) {
        heard.clear();
        Server("gateway2").Answer("/character/avatar", c.reply);
        FS::SelectUserProfile(Settings(), Keep(), {});
        // The first report is the local success, which comes whatever the gateway replies; the
        // mapped status is the second.
        ASSERT_TRUE(WaitFor(2)) << c.reply.body;
        EXPECT_EQ(heard[1], c.status) << c.reply.body;
    }
    // A refused request is the network layer's failure.
    heard.clear();
    Server("gateway2").Answer("/character/avatar", HttpReply{500, "down"});
    FS::SelectUserProfile(Settings(), Keep(), {});
    ASSERT_TRUE(WaitFor(2));
    // The wording belongs to the network layer, so only the status and the "err" key are held
    // fixed.
    EXPECT_TRUE(heard[1].starts_with("UPLOAD_ERROR|{\"err\":")) << heard[1];
}

// Covers the answers after which nothing is uploaded: a cancel, an error, settings that ask for no
// upload, and a success that brings no bytes.
TEST_F(ProfileImageTest, OtherAnswersEndTheRoadWithoutAnUpload) {
    struct Case {
        ProfilePick pick;
        FS::FileUploadType upload;
        std::string status, log;
    };
    // Plain text is wrapped as in {"cancel":"cancel"}, while a message that is already a JSON
    // object, like the one with code 5, goes through unchanged. The last three are still local
    // successes, and the log tells why the road ended there.
    const std::vector<Case> cases = {
        {{2, "cancel", std::nullopt}, FS::FileUploadType::Upload, R"(CANCEL|{"cancel":"cancel"}|)", ""},
        {{5, R"({"reason":"no permission"})", std::nullopt},
         FS::FileUploadType::Upload,
         R"(ERROR|{"reason":"no permission"}|)",
         ""},
        {{1, "kept", Host::Bytes{1}},
         FS::FileUploadType::NoUpload,
         R"(LOCAL_SUCCESS|{"success":"kept"}|{"local_uri":""})",
         "SDKFS...LocalImageCallBack file config null, return"},
        {{1, "empty", std::nullopt},
         FS::FileUploadType::Upload,
         R"(LOCAL_SUCCESS|{"success":"empty"}|{"local_uri":""})",
         "SDKFS...LocalImageCallBack buffer is null, return"},
        {{1, "none", std::nullopt, true},
         FS::FileUploadType::Upload,
         R"(LOCAL_SUCCESS|{"success":"none"}|{"local_uri":""})",
         "SDKFS...LocalImageCallBack buffer is null, return"},
    };
    for (const Case& c : cases) {
        heard.clear();
        VynAlbum::ScriptPick(c.pick);
        FS::SelectUserProfile(Settings(c.upload), Keep(), {});
        ASSERT_TRUE(WaitFor(1)) << c.status;
        // One more round after the first report lets a second one come through, so that comparing
        // the whole list shows that none followed.
        Pump();
        EXPECT_EQ(heard, std::vector<std::string>{c.status});
        if (!c.log.empty()) {
            EXPECT_TRUE(logs().Contains(c.log)) << c.log;
        }
        EXPECT_TRUE(
            logs().Contains(Host::Format("SDKFS...LocalImageCallBack code {0} , msg {1}", c.pick.code, c.pick.msg)));
    }
    // Checked once after the loop, which covers all the cases together.
    EXPECT_TRUE(Server("gateway2").Requests("/character/avatar").empty());
}

TEST_F(ProfileImageTest, StatusTextsWrapPlainMessagesAndPassJsonObjects) {
    // The null settings are refused, but the callback given along with them is kept, and the calls
    // below report through it. The refusal's own report is then dropped.
    FS::SelectUserProfile(nullptr, Keep(), {});
    heard.clear();
    FS::InvokeUserProfileErrorCallback(R"({"a":1})");
    FS::InvokeUserProfileCancelCallback(R"({"b":2})");
    FS::InvokeUserProfileUploadErrorCallback(R"({"c":3})");
    FS::InvokeUserProfileImageTooLargeCallback(R"({"d":4})");
    // Plain text for a too large image is wrapped under "error", unlike the "err" of the other
    // failures. Code that reads these reports has to know both keys.
    FS::InvokeUserProfileImageTooLargeCallback("too big");
    // An absent message becomes a JSON null, not an empty text.
    FS::InvokeUserProfileErrorCallback(std::nullopt);
    // The data follows the same rule as the messages: plain text is wrapped, here under "upload",
    // and a JSON object is passed on as it is.
    FS::InvokeUserProfileUploadSuccessCallback("ok", "plain");
    FS::InvokeUserProfileUploadSuccessCallback("ok", R"({"url":"u"})");
    FS::SharedManager().CallBackUserProfileLocalSuccess("fine", "/a.png");
    EXPECT_EQ(heard, (std::vector<std::string>{R"(ERROR|{"a":1}|)", R"(CANCEL|{"b":2}|)", R"(UPLOAD_ERROR|{"c":3}|)",
                                               R"(IMAGE_TOO_LARGE|{"d":4}|)", R"(IMAGE_TOO_LARGE|{"error":"too big"}|)",
                                               R"(ERROR|{"err":null}|)",
                                               R"(UPLOAD_SUCCESS|{"success":"ok"}|{"upload":"plain"})",
                                               R"(UPLOAD_SUCCESS|{"success":"ok"}|{"url":"u"})",
                                               R"(LOCAL_SUCCESS|{"success":"fine"}|{"local_uri":"/a.png"})"}));
}

// The iOS side answers with a code and a message, and the image is named by a path in that message
// instead of being handed over as bytes.
TEST_F(ProfileImageTest, TheIosEntryReportsAndUploadsThePickedFile) {
    // Leaves the callback in place for the iOS entry, although the settings are null; the upload
    // below goes ahead without them.
    FS::SelectUserProfile(nullptr, Keep(), {});
    heard.clear();
    const std::string file = TempDir() + "/picked.png";
    // The temporary stream closes the file at the end of the statement, so its content is on disk
    // before the road reads it.
    std::ofstream(file, std::ios::binary) << "PNG";
    const std::string message = R"({"image_uri":")" + file + R"("})";
    FS::IOS_Native_Callback(1, message, "");
    ASSERT_TRUE(WaitFor(2));
    // The success text is the whole message, itself JSON, so its quotes appear escaped inside the
    // report. Building the expected text with the JSON library gets that escaping right.
    const std::string local = "LOCAL_SUCCESS|" + nlohmann::json{{"success", message}}.dump() + "|" +
                              nlohmann::json{{"local_uri", file}}.dump();
    EXPECT_EQ(heard[0], local);
    EXPECT_TRUE(heard[1].starts_with("UPLOAD_SUCCESS|")) << heard[1];
    EXPECT_EQ(set_->AvatarOf("c1")->image, "PNG");

    heard.clear();
    // Code 7 is a too large image, 2 a cancel and 3 an error. The JSON message passes unchanged
    // and the two plain ones are wrapped.
    FS::IOS_Native_Callback(7, R"({"size":9})", "");
    FS::IOS_Native_Callback(2, "later", "");
    FS::IOS_Native_Callback(3, "broken", "");
    ASSERT_TRUE(WaitFor(3));
    EXPECT_EQ(heard, (std::vector<std::string>{R"(IMAGE_TOO_LARGE|{"size":9}|)", R"(CANCEL|{"cancel":"later"}|)",
                                               R"(ERROR|{"err":"broken"}|)"}));
    // An empty path is refused with a log line before any file is read.
    FS::SendImage2Server("");
    EXPECT_TRUE(logs().Contains("SDKFS...SendImage2Server uri is invalid."));
}

// Both calls pass the receiving object's name first and the method's name second, which is the
// reverse of the order in the log line.
TEST_F(ProfileImageTest, TheAlbumIsOpenedByItsTwoCalls) {
    FS::InvokeAndroidAlbum("Canvas", "OnPicked");
    FS::SharedManager().OriginAndroidAlbumWithoutCompress("Canvas", "OnRaw");
    EXPECT_EQ(VynAlbum::AlbumCalls(),
              (std::vector<std::string>{"OpenAlbum Canvas OnPicked", "OpenAlbumWithoutCompress Canvas OnRaw"}));
    EXPECT_TRUE(logs().Contains("SDKFS...InvokeAndroidAlbum.methodName=OnPicked objectName=Canvas"));
    // With the album's class gone the calls into Android fail. That the test reaches its next
    // lines shows that the failures are caught and logged, and do not reach the caller.
    Platform::Android::Bridge::SetMissing(FS::AndroidAlbum);
    FS::InvokeAndroidAlbum("Canvas", "OnPicked");
    FS::InvokeAndroidAlbumWithoutCompress("Canvas", "OnRaw");
    EXPECT_TRUE(logs().Contains("Exception invoke android album.e="));
    EXPECT_TRUE(logs().Contains("Exception invoke android album without compress.e="));
}

// Adds a second list for the gallery saves, which report through a callback of their own with a
// success flag and one text.
class GalleryTest : public ProfileImageTest {
protected:
    FS::SaveImageToGalleryCallback Saved() {
        // On success the message is the path of the copy in the gallery, and on failure it is the
        // reason, so the tests can read the path out of the report.
        return [this](bool success, const std::string& message) {
            saves.push_back(std::string(success ? "ok|" : "failed|") + message);
        };
    }
    std::vector<std::string> saves;
};

TEST_F(GalleryTest, BytesGoThroughATemporaryFileIntoTheGallery) {
    // A save without a name is called after the current second. Taking the time before and after
    // the saves gives the two names that are possible if the clock moves on in between.
    const std::string before = Host::DateTime::Now().ToString("yyyyMMdd_HHmmss");
    FS::SaveImageToGallery(std::optional<Host::Bytes>(Host::Bytes{'a'}), "", Saved());
    FS::SaveImageToGallery(std::optional<Host::Bytes>(Host::Bytes{'b'}), "", Saved());
    const std::string after = Host::DateTime::Now().ToString("yyyyMMdd_HHmmss");
    ASSERT_TRUE(PumpUntil([&] { return saves.size() == 2; }));
    ASSERT_TRUE(saves[0].starts_with("ok|")) << saves[0];
    // Skips the three characters of "ok|" to leave the path.
    const fs::path copy = saves[0].substr(3);
    EXPECT_EQ(copy.parent_path(), fs::path(VynAlbum::GalleryFolder()));
    const std::string name = copy.filename().string();
    EXPECT_TRUE(name == "Image_" + before + ".png" || name == "Image_" + after + ".png") << name;
    // Only if both times agree did the two saves surely fall into the same second and so share a
    // name. Otherwise a comparison of the two paths could fail by chance.
    if (before == after) {
        EXPECT_EQ(saves[1], saves[0]) << "two saves in one second share the name";
        std::ifstream in(copy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "b") << "the second replaced the first";
    }
    EXPECT_TRUE(fs::exists(fs::path(Host::Folders::TemporaryCache()) / name)) << "the temporary file stays";

    // From a path, under its own name.
    saves.clear();
    // The source is called photo.png and the copy mine.png, so the result shows that the caller's
    // name wins over the file's own.
    const std::string source = TempDir() + "/photo.png";
    std::ofstream(source, std::ios::binary) << "photo";
    FS::SaveImageToGallery(source, "mine.png", Saved());
    ASSERT_TRUE(PumpUntil([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, std::vector<std::string>{"ok|" + (fs::path(VynAlbum::GalleryFolder()) / "mine.png").string()});
}

TEST_F(GalleryTest, TheCallersNameStaysInsideTheFolder) {
    // Each of these either leads out of the folder or names no file in it. For instance
    // "sub/../../escape.png" goes one level down and two up, an absolute path would replace the
    // folder when joined to it, and "sub/" ends without a file name.
    const std::string names[] = {"../escape.png", "/tmp/absolute.png", "sub/../../escape.png", "..", "sub/"};
    for (const std::string& name : names)
        FS::SaveImageToGallery(std::optional<Host::Bytes>(Host::Bytes{'x'}), name, Saved());
    // Nothing is pumped before this, so all the refusals come from inside the calls. The fatal
    // check also guards the indexing into names below.
    ASSERT_EQ(saves.size(), std::size(names));
    for (std::size_t i = 0; i < saves.size(); ++i)
        EXPECT_EQ(saves[i], "failed|SaveImageToGallery return, file name leaves its folder: " + names[i]);
    const fs::path cache = Host::Folders::TemporaryCache();
    // Both names with escape.png would have landed in this place, one level above the cache.
    EXPECT_FALSE(fs::exists(cache.parent_path() / "escape.png"));
    EXPECT_FALSE(fs::exists("/tmp/absolute.png"));
    // A folder below it is kept.
    saves.clear();
    // A subfolder is allowed, and the "." in the middle drops out: the file ends up as
    // shots/a.png, in a folder that the save had to create.
    FS::SaveImageToGallery(std::optional<Host::Bytes>(Host::Bytes{'y'}), "shots/./a.png", Saved());
    ASSERT_TRUE(PumpUntil([&] { return !saves.empty(); }));
    EXPECT_TRUE(saves[0].starts_with("ok|")) << saves[0];
    EXPECT_TRUE(fs::exists(cache / "shots" / "a.png"));
}

// A round trip: an image is loaded into a texture, saved as PNG, read back from the gallery and
// loaded again, and its pixel is compared with the first texture's.
TEST_F(GalleryTest, ATexturesPixelsAreSavedAsPng) {
    // One opaque red pixel.
    const auto red = Host::Base64::Decode(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    ASSERT_TRUE(red);
    Host::Texture2D texture;
    ASSERT_TRUE(Host::ImageConversion::LoadImage(texture, *red));
    FS::SaveImageToGallery(&texture, "red.png", Saved());
    ASSERT_TRUE(PumpUntil([&] { return !saves.empty(); }));
    ASSERT_EQ(saves, std::vector<std::string>{"ok|" + (fs::path(VynAlbum::GalleryFolder()) / "red.png").string()});
    std::ifstream in(fs::path(VynAlbum::GalleryFolder()) / "red.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const Host::Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Host::Texture2D back;
    ASSERT_TRUE(Host::ImageConversion::LoadImage(back, saved));
    // Checked with an ASSERT, as the lines below take the first pixel without looking at the size.
    ASSERT_EQ(back.GetPixels32().size(), 1u);
    EXPECT_EQ(back.GetPixels32()[0].r, texture.GetPixels32()[0].r);
    EXPECT_EQ(back.GetPixels32()[0].a, texture.GetPixels32()[0].a);
}

TEST_F(GalleryTest, RefusalsAnswerAtOnce) {
    // A texture made from a size alone has no pixels to read, in contrast to one loaded from an
    // image, and is refused for that.
    const Host::Texture2D bySize(2, 2);
    // The explicit types choose between the overloads for bytes, a path and a texture. A missing
    // buffer and an empty one are told apart by the type but get the same refusal.
    FS::SaveImageToGallery(std::optional<Host::Bytes>(), "", Saved());
    FS::SaveImageToGallery(std::optional<Host::Bytes>(Host::Bytes{}), "", Saved());
    FS::SaveImageToGallery(std::string("  "), "", Saved());
    FS::SaveImageToGallery(std::string("/no/such/file.png"), "", Saved());
    // The cast is needed because a bare nullptr does not say which overload is meant.
    FS::SaveImageToGallery(static_cast<const Host::Texture2D*>(nullptr), "", Saved());
    FS::SaveImageToGallery(&bySize, "", Saved());
    // The list is complete without pumping, in the order of the calls: a refusal is reported
    // before the call returns, whereas the successful saves in the tests above are waited for.
    EXPECT_EQ(saves, (std::vector<std::string>{
                         "failed|SaveImageToGallery return, imageData is null or length is 0.",
                         "failed|SaveImageToGallery return, imageData is null or length is 0.",
                         "failed|SaveImageToGallery return, imagePath is null or white space.",
                         "failed|SaveImageToGallery return, image file does not exist at path: /no/such/file.png",
                         "failed|SaveImageToGallery return, texture is null.",
                         "failed|SaveImageToGallery return, texture is not readable."}));
}

}  // namespace
}  // namespace Vyn::Testing
