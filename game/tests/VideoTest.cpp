/*
 * Checks how the login background chooses between video and still image, fades in, replays and
 * reports errors, and then how the video manager caches players, pools textures and downloads
 * files. The packaged clip is a small JSON description, the memory size comes from an override,
 * and downloads come from a local server that can hold its answers. Preparing, fading, evicting
 * and downloading advance with the steps of the host, so most expectations follow a Step.
 * Listeners are added before the first step that could raise their event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Script/Game/Video/LoginVideoBackground.h"
#include "game/Script/Game/Video/VideoResourceManager.h"
#include "game/tests/Configured.h"
#include "host/device/SystemInfoOverride.h"
#include "host/object/World.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/testing/services/ContentServer.h"
#include "host/ui/RectTransform.h"

namespace {

using Host::LogType;
namespace fs = std::filesystem;

using GameTest::AddConfigured;

// A step lasts 0.25 s, one frame of the clip below at 4 frames per second.
class VideoTest : public Host::Testing::Stepped<Host::Testing::ContentFixture, 0.25f> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Describes a clip of 2 s under the same stem as login_bg.mp4, the name the background
        // asks for. A name without such content ends in the error path.
        WriteContent(
            "Resources/Videos/login_bg.json",
            R"({"asset": "Host.VideoClip", "fields": {"length": 2, "frameRate": 4, "width": 1280, "height": 720}})");
        image = Create("Background")->AddComponent<Host::RectTransform>()->gameObject()->AddComponent<Host::RawImage>();
        still = Host::Sprite::Create(std::make_shared<Host::Texture2D>(4, 4));
    }
    // Makes a background on a machine with the given memory. The override has to be in place
    // before the component is made, and emplace ends the previous override before it starts the
    // new one.
    LoginVideoBackground* Background(int memoryMB, bool autoPlay = true, std::string file = "login_bg.mp4") {
        Host::SystemInfoValues values;
        values.systemMemorySize = memoryMB;
        memory.emplace(values);
        return AddConfigured<LoginVideoBackground>(world(), "Video", [&](LoginVideoBackground& v) {
            v.displayImage = image;
            v.fallbackImage = still;
            v.autoPlay = autoPlay;
            v.videoFileName = file;
            v.showDebugInfo = true;
        });
    }
    // Shared by all backgrounds of a test; the fixture does not own it.
    Host::RawImage* image = nullptr;
    std::shared_ptr<Host::Sprite> still;
    // Lives as long as the fixture, so the memory size also holds during the steps that follow
    // Background().
    std::optional<Host::SystemInfoOverride> memory;
};

TEST_F(VideoTest, LittleMemoryShowsTheStillImageAndNeverBecomesReady) {
    // The two cases sit on either side of the limit: 2047 MB falls back, 2048 MB plays.
    struct Case {
        int memory;
        bool fallback;
    } cases[] = {{2047, true}, {2048, false}};
    for (const auto& c : cases) {
        LoginVideoBackground* v = Background(c.memory);
        Step(4);
        EXPECT_EQ(v->IsFallback(), c.fallback) << c.memory;
        EXPECT_EQ(v->IsReady(), !c.fallback) << c.memory;
        EXPECT_EQ(v->IsPlaying(), !c.fallback) << c.memory;
        if (c.fallback) {
            EXPECT_EQ(image->texture(), still->texture());
            // Play cannot bring a background out of the fallback: two steps later it is still not
            // ready.
            v->Play();
            Step(2);
            EXPECT_FALSE(v->IsReady());
        } else {
            EXPECT_EQ(image->texture(), v->RenderTexture());
            EXPECT_EQ(v->Player()->url(), Host::Folders::Packaged() + "/Videos/login_bg.mp4");
            EXPECT_EQ(v->Player()->targetTexture(), v->RenderTexture().get());
        }
        // Destroyed at once because the next case draws on the same image, and two live
        // backgrounds would both work on it.
        world().DestroyImmediate(v->gameObject());
    }
}

TEST_F(VideoTest, FadesInAndStopThenPlayNeedsNoNewPrepare) {
    LoginVideoBackground* v = Background(4096);
    int ready = 0, started = 0;
    v->OnVideoReady.Add([&] { ++ready; });
    v->OnVideoStarted.Add([&] { ++started; });
    // The test adds no CanvasGroup. The background puts one on the image's object as it is
    // created, with alpha 0, so the image starts out invisible.
    auto* group = image->gameObject()->GetComponent<Host::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.0f);
    // After 0.75 s the video has been announced as ready and started, and the fade has begun.
    // After 2.25 s in all the alpha must be exactly 1.
    Step(3);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(started, 1);
    EXPECT_GT(group->alpha(), 0.0f);
    Step(6);
    EXPECT_EQ(group->alpha(), 1.0f);

    // Stop ends the playback but keeps the prepared state. The second Play raises the started
    // event again, while the load line stays at one: nothing was loaded anew.
    v->Stop();
    EXPECT_FALSE(v->IsPlaying());
    EXPECT_TRUE(v->IsReady());
    v->Play();
    Step(3);
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_EQ(started, 2);
    EXPECT_EQ(logs().Count("[LoginVideoBackground] 加载视频: "), 1);
}

TEST_F(VideoTest, TheArchivePrefixIsTakenOffThePackagedPath) {
    // Automatic play is off so that the path is built inside the Play call below, while the
    // packaged folder carries the prefix.
    LoginVideoBackground* v = Background(4096, false);
    const std::string packaged = Host::Folders::Packaged();
    Host::Folders::SetPackaged("jar:file://" + packaged);
    v->Play();
    // The folder is global to the host, so it is put back as soon as Play has read it. The url
    // must equal the plain path, without the prefix.
    Host::Folders::SetPackaged(packaged);
    EXPECT_EQ(v->Player()->url(), packaged + "/Videos/login_bg.mp4");
}

TEST_F(VideoTest, AMissingFileIsAnErrorAndTheStillImage) {
    LoginVideoBackground* v = Background(4096, true, "missing.mp4");
    std::vector<std::string> errors;
    // Added before the first step, since the missing file is reported only while stepping.
    v->OnVideoError.Add([&](const std::string& m) { errors.push_back(m); });
    Step(3);
    ASSERT_EQ(errors.size(), 1u);
    // The listener receives the same text that the log shows after its prefix.
    EXPECT_EQ(logs().Count("[LoginVideoBackground] 视频播放错误: " + errors[0], LogType::Error), 1);
    EXPECT_TRUE(v->IsFallback());
    EXPECT_EQ(image->texture(), still->texture());

    // A remote source with no address set has an empty path, which is an error of its own. It
    // reports into the same list, so back() is its message and not the one of the missing file.
    auto* remote = AddConfigured<LoginVideoBackground>(world(), "Remote", [&](LoginVideoBackground& r) {
        r.useRemoteUrl = true;
        r.OnVideoError.Add([&](const std::string& m) { errors.push_back(m); });
    });
    Step();
    EXPECT_EQ(errors.back(), "视频路径为空");
    EXPECT_EQ(logs().Count("[LoginVideoBackground] 视频路径为空", LogType::Error), 1);
    EXPECT_FALSE(remote->IsReady());
}

// ---- the video manager ----

class VideoResourceManagerTest : public Host::Testing::Stepped<Host::Testing::ContentFixture, 0.25f> {
protected:
    // Four clips, v1 to v4, one more than the cache holds, each with a quality of its own so that
    // texture sizes can be told apart. Automatic play is off.
    static std::shared_ptr<VideoSettings> Settings() {
        auto s = std::make_shared<VideoSettings>();
        const VideoQuality qualities[] = {VideoQuality::High, VideoQuality::Low, VideoQuality::Medium,
                                          VideoQuality::Ultra};
        for (int i = 0; i < 4; ++i) {
            VideoConfig c;
            c.videoId = "v" + std::to_string(i + 1);
            c.fileName = c.videoId + ".mp4";
            c.autoPlay = false;
            c.quality = qualities[i];
            s->videoConfigs.push_back(c);
        }
        return s;
    }
    // `edit` runs after the default settings are in, so it can replace them. It is tested first
    // because calling an empty std::function throws. The step lets the manager set itself up
    // before it is used.
    VideoResourceManager* Make(std::function<void(VideoResourceManager&)> edit = {}) {
        auto* m = AddConfigured<VideoResourceManager>(world(), "Videos", [&](VideoResourceManager& v) {
            v.videoSettings = Settings();
            if (edit) edit(v);
        });
        Step();
        return m;
    }
};

TEST_F(VideoResourceManagerTest, OnePlayerPerIdAndTheLeastRecentlyUsedGoesFirst) {
    VideoResourceManager* m = Make();
    EXPECT_EQ(m->FreeTextureCount(), 3u);
    Host::VideoPlayer* v1 = m->GetVideoPlayer("v1");
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->gameObject()->name(), "VideoPlayer_v1");
    auto* texture = dynamic_cast<Host::RenderTexture*>(v1->targetTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1920);  // High
    EXPECT_EQ(texture->height(), 1080);
    // The cache goes by id alone: asking again with another object returns the same player.
    EXPECT_EQ(m->GetVideoPlayer("v1", Create("Elsewhere")), v1);

    // The steps between the requests give each its own time, so the order of use has no ties. The
    // requests v1, v2, v3, v2 leave v1 as the oldest, then v3, then v2.
    Step();
    Host::VideoPlayer* v2 = m->GetVideoPlayer("v2", Create("Screen"));
    auto* low = dynamic_cast<Host::RenderTexture*>(v2->targetTexture());
    EXPECT_EQ(low->width(), 640);
    EXPECT_EQ(low->height(), 360);
    Step();
    m->GetVideoPlayer("v3");
    Step();
    m->GetVideoPlayer("v2");  // v1 is now the least recently handed out
    Step();
    // A Ref notices when its object is destroyed. The raw v1 must not be used once v4 has pushed
    // it out.
    Host::Ref<Host::GameObject> first = v1->gameObject();
    Host::VideoPlayer* v4 = m->GetVideoPlayer("v4");
    ASSERT_NE(v4, nullptr);
    EXPECT_EQ(m->CachedCount(), 3u);
    EXPECT_EQ(m->CachedVideo("v1"), nullptr);
    // The evicted object goes away with the frame, not inside GetVideoPlayer. Afterwards v2 and v3
    // hold tracked textures, which gives 2 used and 1 free.
    Step();
    EXPECT_FALSE(Host::IsAlive(first));
    // v4 was made while the pool was dry (an untracked texture); v1's went back to the pool after.
    EXPECT_EQ(m->UsedTextureCount(), 2u);
    EXPECT_EQ(m->FreeTextureCount(), 1u);

    EXPECT_EQ(m->GetVideoPlayer("nope"), nullptr);
    EXPECT_EQ(logs().Count("[VideoResourceManager] 未找到视频配置: nope", LogType::Error), 1);

    // Clearing drops the pool along with the players: the free count falls to 0 and not back to 3.
    m->ClearAll();
    EXPECT_EQ(m->CachedCount(), 0u);
    EXPECT_EQ(m->FreeTextureCount(), 0u);
}

TEST_F(VideoResourceManagerTest, PathsAndExistenceBySource) {
    VideoConfig c;
    c.fileName = "a.mp4";
    EXPECT_EQ(c.GetVideoPath(), Host::Folders::Packaged() + "/Videos/a.mp4");
    // No a.mp4 was written, yet a packaged video counts as existing: for this source the answer
    // does not come from looking for the file.
    EXPECT_TRUE(c.IsVideoExists());
    c.sourceType = VideoSourceType::PersistentData;
    EXPECT_EQ(c.GetVideoPath(), Host::Folders::Persistent() + "/Videos/a.mp4");
    // For the persistent folder the file itself decides: false now, true once it has been written.
    EXPECT_FALSE(c.IsVideoExists());
    fs::create_directories(Host::Folders::Persistent() + "/Videos");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next check.
    std::ofstream(c.GetVideoPath()) << "x";
    EXPECT_TRUE(c.IsVideoExists());
    // This source has no file path, and without one the video does not count as existing.
    c.sourceType = VideoSourceType::Resources;
    EXPECT_EQ(c.GetVideoPath(), "");
    EXPECT_FALSE(c.IsVideoExists());
    c.quality = VideoQuality::Ultra;
    EXPECT_EQ(c.GetRenderTextureSize(), Host::Vector2Int(2560, 1440));
}

class VideoDownloadTest : public VideoResourceManagerTest {
protected:
    void SetUp() override {
        VideoResourceManagerTest::SetUp();
        served = TempDir() + "/served";
        fs::create_directories(served);
        // Each file holds its own name, so a download that ended up under the wrong id would show
        // in the text.
        for (const char* name : {"a", "b", "c"}) std::ofstream(served + "/" + name + ".mp4") << "video " << name;
        server.emplace(served);
        // A fatal failure in SetUp keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(server->Start());
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What one download reported: how often it called back, and the last outcome. The text is the
    // local path on success and the error otherwise.
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string text;
    };
    // The callback keeps a reference to the result, so the result has to outlive the download.
    VideoDownloadCallback Into(Result& r) {
        return [&r](bool ok, const std::string& text) {
            ++r.calls;
            r.ok = ok;
            r.text = text;
        };
    }
    std::string served;
    std::optional<Host::Testing::Services::ContentServer> server;
};

TEST_F(VideoDownloadTest, ThreeDownloadsRunTwoAtATime) {
    VideoResourceManager* m = Make();
    // The first two answers are held back, which keeps both download slots occupied.
    server->HoldNext(2, 1);
    Result r[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
        m->DownloadVideo(names[i], server->Url(std::string("/") + names[i] + ".mp4"), Into(r[i]));
    ASSERT_TRUE(server->WaitForHeld(2, std::chrono::seconds(10)));
    // Gives the third download the chance to start too early. It must still be waiting, with only
    // two requests at the server.
    Step(3);
    EXPECT_EQ(m->CurrentDownloadCount(), 2);
    EXPECT_EQ(server->Requests().size(), 2u);
    // Once the held answers go out, slots become free and the third download can run.
    server->Release();
    ASSERT_TRUE(StepUntil([&] { return r[0].calls && r[1].calls && r[2].calls; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r[i].ok) << r[i].text;
        EXPECT_EQ(r[i].text, Host::Folders::Persistent() + "/Videos/" + names[i] + ".mp4");
        EXPECT_EQ(Read(r[i].text), std::string("video ") + names[i]);
    }
    EXPECT_EQ(server->Requests().size(), 3u);
}

TEST_F(VideoDownloadTest, AnAlwaysFailingDownloadCallsBackOnceAfterTheFourthAttemptAndKeepsTheOldFile) {
    VideoResourceManager* m = Make();
    const std::string kept = Host::Folders::Persistent() + "/Videos/keep.mp4";
    fs::create_directories(fs::path(kept).parent_path());
    std::ofstream(kept) << "old video";
    Result r;
    m->DownloadVideo("keep", server->Url("/missing.mp4"), Into(r));
    ASSERT_TRUE(StepUntil([&] { return r.calls > 0; }));
    // Five more steps after the callback show that neither a second callback nor a fifth attempt
    // follows.
    Step(5);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.text.empty());
    // Four requests are the first attempt and three retries. Each failure is logged, but the
    // caller hears only of the end.
    EXPECT_EQ(server->RequestCount("/missing.mp4"), 4u);
    EXPECT_EQ(logs().Count("[VideoResourceManager] 视频下载失败: ", LogType::Error), 4);
    EXPECT_EQ(Read(kept), "old video");
}

TEST_F(VideoDownloadTest, IdsThatAreNotPlainFileNamesAreRefusedWithoutARequest) {
    VideoResourceManager* m = Make();
    // One character above the longest accepted id, which has 64.
    const std::string tooLong(65, 'a');
    // The list needs a single element type, hence c_str(); tooLong has to live as long as the
    // loop.
    for (const std::string id : {"../evil", "a/b", "", "a.b", "名字", "a b", tooLong.c_str()}) {
        Result r;
        m->DownloadVideo(id, server->Url("/a.mp4"), Into(r));
        // The refusal arrives inside the call, before a step. That is also why a result local to
        // the loop body is enough here.
        EXPECT_EQ(r.calls, 1) << id;
        EXPECT_FALSE(r.ok) << id;
        EXPECT_FALSE(r.text.empty()) << id;
    }
    // Steps a queued download would need to start: the server must still have seen nothing.
    Step(3);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_TRUE(VideoResourceManager::IsSafeVideoId(std::string(64, 'Z')));
    EXPECT_TRUE(VideoResourceManager::IsSafeVideoId("intro_2-b"));
}

}  // namespace
