#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/Mixer.h"
#include "host/loop/Time.h"
#include "host/render/RenderTexture.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/video/VideoDecoder.h"
#include "host/video/VideoPlayer.h"
#include "host/video/tests/WatchedPlayer.h"

namespace {

using namespace Host;

// The title clip as app/videogen draws it: 480x270, 25 frames a second, 100 frames; frame i has a
// gold 48x48 square with its left edge at 16 + 8i mod 400, on rows 24 to 71 from the top, over a
// flat sky.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr int kFrames = 100;
constexpr double kFps = 25.0;
constexpr Color32 kGold{232, 184, 64, 255};
constexpr Color32 kSky{18, 28, 58, 255};

std::string TitleClip() {
    return Folders::DefaultPackaged() + "/Videos/login_bg.mp4";
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::vector<char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The colour at (u, v) of the picture (0..1 from its top left) in pixels kept bottom row first.
Color32 At(const std::vector<Color32>& pixels, int width, int height, double u, double v) {
    const int x = std::min(width - 1, static_cast<int>(u * width));
    const int y = std::min(height - 1, static_cast<int>(v * height));
    return pixels[static_cast<std::size_t>(height - 1 - y) * width + x];
}

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Where the marker's centre is in frame `i`, as fractions of the picture.
double MarkerU(std::int64_t i) {
    return (16.0 + static_cast<double>((8 * i) % 400) + 24.0) / kWidth;
}
constexpr double kMarkerV = 48.0 / kHeight;

// The pixels show frame `i`: the marker where frame i has it, the sky where frame i + 25 has it.
void ExpectFrame(const std::vector<Color32>& pixels, int width, int height, std::int64_t i) {
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
    const Color32 marker = At(pixels, width, height, MarkerU(i), kMarkerV);
    const Color32 away = At(pixels, width, height, MarkerU(i + 25), kMarkerV);
    EXPECT_TRUE(Near(marker, kGold, 24)) << "frame " << i << ": " << int(marker.r) << "," << int(marker.g) << ","
                                         << int(marker.b);
    EXPECT_TRUE(Near(away, kSky, 24)) << "frame " << i << ": " << int(away.r) << "," << int(away.g) << ","
                                      << int(away.b);
}

TEST(VideoDecoderTest, TheTitleClipDecodesEveryFrameAtItsTimestampsInAnyOrder) {
    VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(TitleClip()), "");
    EXPECT_EQ(decoder.width(), kWidth);
    EXPECT_EQ(decoder.height(), kHeight);
    EXPECT_DOUBLE_EQ(decoder.frameRate(), kFps);
    EXPECT_EQ(decoder.frameCount(), static_cast<std::uint64_t>(kFrames));
    EXPECT_DOUBLE_EQ(decoder.length(), 4.0);

    std::vector<std::int64_t> forward, backward, strided;
    for (int i = 0; i < kFrames; ++i) forward.push_back(i);
    backward.assign(forward.rbegin(), forward.rend());
    for (int i = 0; i < kFrames; ++i) strided.push_back((i * 37) % kFrames);  // jumps both ways
    std::vector<Color32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (const auto* order : {&forward, &backward, &strided}) {
        for (const std::int64_t i : *order) {
            ASSERT_EQ(decoder.Decode(i), "") << i;
            EXPECT_EQ(decoder.decodedFrame(), i);
            EXPECT_NEAR(decoder.FrameTime(static_cast<std::uint64_t>(i)), static_cast<double>(i) / kFps, 1e-9);
            ASSERT_TRUE(decoder.Convert(kWidth, kHeight, pixels));
            ExpectFrame(pixels, kWidth, kHeight, i);
        }
    }
    // Frames beyond the stream are its last; a picture can be scaled to any size.
    ASSERT_EQ(decoder.Decode(kFrames + 5), "");
    EXPECT_EQ(decoder.decodedFrame(), kFrames - 1);
    std::vector<Color32> small(120 * 68);
    ASSERT_TRUE(decoder.Convert(120, 68, small));
    ExpectFrame(small, 120, 68, kFrames - 1);
}

TEST(VideoDecoderTest, AFileOverItsBoundIsRefusedUnread) {
    VideoDecoder decoder;
    EXPECT_EQ(decoder.Open(TitleClip(), 1000),
              "too large (" + std::to_string(Bytes(TitleClip()).size()) + " bytes; at most 1000)");
    EXPECT_EQ(decoder.frameCount(), 0u);
    EXPECT_EQ(decoder.Decode(0), "no video open");
}

class VideoFileTest : public Testing::Stepped<Testing::ContentFixture, 0.125f> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        clip = Bytes(TitleClip());
        ASSERT_GT(clip.size(), 1000u);
        Write(ContentDir() + "/Videos/title.mp4", clip);
        WriteContent("Resources/Videos/title.json",
                     R"({"asset": "Host.VideoClip", "fields": {"file": "Videos/title.mp4"}})");
        player = Testing::WatchedPlayer(Create("Screen"), events);
    }
    void ExpectShown(std::int64_t frame) {
        ASSERT_TRUE(player->internalTexture());
        ExpectFrame(player->internalTexture()->GetPixels32(), kWidth, kHeight, frame);
    }

    std::vector<char> clip;
    VideoPlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoFileTest, PreparingReadsTheStreamAndShowsTheFirstFrame) {
    player->SetUrl("https://cdn.invalid/Videos/title.mp4");
    player->Prepare();
    EXPECT_EQ(player->frameCount(), 0u);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1"}));
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frameCount(), static_cast<std::uint64_t>(kFrames));
    EXPECT_DOUBLE_EQ(player->frameRate(), kFps);
    EXPECT_DOUBLE_EQ(player->length(), 4.0);
    EXPECT_EQ(player->frame(), 0);
    ASSERT_TRUE(player->internalTexture());
    EXPECT_EQ(player->internalTexture()->width(), kWidth);
    EXPECT_EQ(player->internalTexture()->height(), kHeight);
    ExpectShown(0);
    const std::uint32_t applied = player->internalTexture()->updateCount();
    Step(2);
    EXPECT_EQ(player->internalTexture()->updateCount(), applied);  // nothing new: nothing applied

    // A seek while not playing shows its frame on the next pass.
    player->SetFrame(61);
    Step();
    EXPECT_EQ(player->frame(), 61);
    ExpectShown(61);
    EXPECT_EQ(player->internalTexture()->updateCount(), applied + 1);
}

TEST_F(VideoFileTest, PlayingDrawsTheFrameForTheTimeIntoTheRenderTextureAndLoops) {
    auto target = std::make_shared<RenderTexture>(240, 136, 0, "Target");
    ASSERT_TRUE(target->Create());
    player->SetRenderMode(VideoRenderMode::RenderTexture);
    player->SetTargetTexture(target.get());
    player->SetUrl("https://cdn.invalid/Videos/title.mp4");
    player->SetIsLooping(true);
    player->Play();
    for (int step = 1; step <= 40; ++step) {  // 5 s: once round and on
        Step();
        const double t = std::fmod(step * 0.125, 4.0);
        const auto expected = static_cast<std::int64_t>(std::floor(t * kFps + 1e-9));
        ASSERT_EQ(player->frame(), expected) << "step " << step;
        ExpectShown(expected);
        ExpectFrame(target->GetPixels32(), 240, 136, expected);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "started @1", "loop @32"}));
    EXPECT_EQ(target->updateCount(), 41u);  // the first frame once prepared, then one a step

    // Frames of other lengths (up to the longest a frame counts) and speeds land off the frame
    // decoded ahead: the right frame shows.
    double t = 1.0;
    for (const auto& [delta, speed] : {std::pair{0.25f, 1.0f},
                                       {0.03125f, 1.0f},
                                       {0.03125f, 1.0f},
                                       {0.25f, 3.0f},
                                       {0.3125f, 0.5f},
                                       {0.0625f, 2.0f},
                                       {0.1875f, 1.0f}}) {
        player->SetPlaybackSpeed(speed);
        Step(1, delta);
        t = std::fmod(t + static_cast<double>(delta) * speed, 4.0);
        const auto expected = static_cast<std::int64_t>(std::floor(t * kFps + 1e-9));
        ASSERT_EQ(player->frame(), expected) << delta << " s at speed " << speed;
        ExpectShown(expected);
        ExpectFrame(target->GetPixels32(), 240, 136, expected);
    }
    target->Release();
    EXPECT_TRUE(target->GetPixels32().empty());
}

TEST_F(VideoFileTest, WithoutLoopingTheLastFrameStaysAfterTheEnd) {
    // A URL of a file on the device, without an entry of its name, plays the file itself.
    Write(ContentDir() + "/Downloads/direct.mp4", clip);
    player->SetUrl("file://" + ContentDir() + "/Downloads/direct.mp4");
    player->Play();
    Step(31);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "started @1"}));
    EXPECT_EQ(player->frame(), 96);
    Step();
    EXPECT_EQ(events.back(), "loop @32");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), kFrames - 1);
    ExpectShown(kFrames - 1);
    Step(4);
    EXPECT_EQ(events.size(), 3u);
    // Playing again starts over from the first frame.
    player->Play();
    Step();
    EXPECT_EQ(events.back(), "started @37");
    EXPECT_EQ(player->frame(), 3);
    ExpectShown(3);
}

TEST_F(VideoFileTest, ABadFileGivesOneErrorNamingItAndTheGamePlaysOn) {
    std::vector<char> truncated(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(clip.size() / 2));
    // The index at the file's end loses its sample table's name: no frames can be found.
    std::vector<char> damagedIndex = clip;
    const std::string stbl = "stbl";
    const auto at = std::search(damagedIndex.begin(), damagedIndex.end(), stbl.begin(), stbl.end());
    ASSERT_NE(at, damagedIndex.end());
    std::fill(at, at + 4, 'x');
    const std::string garbage = "not a video at all, only words";
    struct Case {
        const char* name;
        std::vector<char> bytes;
        bool write;
        std::string reason;
    } cases[] = {
        {"missing.mp4", {}, false, "No such file or directory"},
        {"empty.mp4", {}, true, "empty file"},
        {"truncated.mp4", truncated, true, "not a video file ("},
        {"garbage.mp4", {garbage.begin(), garbage.end()}, true, "not a video file ("},
        {"damaged.mp4", damagedIndex, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = std::filesystem::path(c.name).stem().string();
        const std::string file = std::string("Videos/") + c.name;
        if (c.write) Write(ContentDir() + "/" + file, c.bytes);
        WriteContent("Resources/Videos/" + stem + ".json",
                     R"({"asset": "Host.VideoClip", "fields": {"file": ")" + file + "\"}}");
        events.clear();
        logs().Clear();
        const std::string url = "/sdcard/Videos/" + stem + ".mp4";
        player->SetUrl(url);
        player->Play();
        Step();
        const std::string message = "Cannot play URL '" + url + "': '" + ContentDir() + "/" + file + "': " + c.reason;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].rfind("error " + message, 0), 0u) << events[0];
        EXPECT_EQ(logs().Count("VideoPlayer on 'Screen': " + message, LogType::Error), 1);
        EXPECT_EQ(logs().Count("", LogType::Error), 1);
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->internalTexture());
        Step(4);
        EXPECT_EQ(events.size(), 1u);
    }
    // An entry cannot reach outside the packaged folder.
    WriteContent("Resources/Videos/outside.json", R"({"asset": "Host.VideoClip", "fields": {"file": "../title.mp4"}})");
    events.clear();
    player->SetUrl("/sdcard/Videos/outside.mp4");
    player->Play();
    Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0],
              "error Cannot play URL '/sdcard/Videos/outside.mp4': its entry's file '../title.mp4' is not a path in "
              "the packaged folder @" +
                  std::to_string(Time::FrameCount()));
}

TEST_F(VideoFileTest, AFrameThatDoesNotDecodeStopsThePlayerWithTheErrorEvent) {
    // The pictures of the clip's second half are overwritten; the index still lists them.
    std::vector<char> damaged = clip;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() * 3 / 4; ++i) damaged[i] = static_cast<char>(0xA5);
    Write(ContentDir() + "/Videos/title.mp4", damaged);
    player->SetUrl("https://cdn.invalid/Videos/title.mp4");
    player->Play();
    StepSeconds(5.0f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "prepared @1");
    EXPECT_EQ(events[1], "started @1");
    EXPECT_EQ(events[2].rfind("error Cannot play '" + ContentDir() + "/Videos/title.mp4': ", 0), 0u) << events[2];
    EXPECT_EQ(logs().Count("", LogType::Error), 1);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
}

// The clip app/videogen makes with `--frames 25 --tone 440`: a second of picture and a 440 Hz sine at
// half amplitude, mono AAC at 48 kHz.
TEST_F(VideoFileTest, TheSoundTrackPlaysThroughTheTargetAudioSourceAndFollowsThePlayer) {
    auto mixer = AudioSystem::CurrentMixer();
    ASSERT_NE(mixer, nullptr);
    auto* sound = player->gameObject()->AddComponent<AudioSource>();
    sound->SetPlayOnAwake(false);
    player->SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    player->SetTargetAudioSource(0, sound);
    player->SetUrl(std::string("file://") + BRASK_VIDEO_TEST_DATA + "/tone.mp4");
    player->SetIsLooping(true);
    player->Play();
    Step();
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frameCount(), 25u);
    EXPECT_TRUE(sound->isPlaying());

    // What the audio thread would play: the sine, once past the encoder's first block.
    constexpr int kFrames = 4800;
    std::vector<float> out(2 * kFrames);
    // The left channel's root mean square (a sine of amplitude 0.5 has 0.354) and its zero crossings.
    auto heard = [&](double& rms, int& crossings) {
        mixer->Render(out.data(), kFrames);
        double squares = 0.0;
        crossings = 0;
        for (int i = 0; i < kFrames; ++i) {
            squares += static_cast<double>(out[2 * i]) * out[2 * i];
            if (i > 0 && (out[2 * i - 2] < 0.0f) != (out[2 * i] < 0.0f)) ++crossings;
        }
        rms = std::sqrt(squares / kFrames);
    };
    double rms = 0.0;
    int crossings = 0;
    heard(rms, crossings);  // the encoder's lead-in
    heard(rms, crossings);
    EXPECT_NEAR(rms, 0.354, 0.04);
    EXPECT_NEAR(crossings, 2.0 * 440 * kFrames / mixer->sampleRate(), 3) << "a 440 Hz sine";

    // The source pauses and resumes with the player, and stops with it.
    player->Pause();
    Step();
    EXPECT_FALSE(sound->isPlaying());
    player->Play();
    Step();
    EXPECT_TRUE(sound->isPlaying());
    Step(12);  // past the clip's end: it goes round, its sound too
    heard(rms, crossings);
    EXPECT_NEAR(rms, 0.354, 0.04);
    player->Stop();
    Step();
    EXPECT_FALSE(sound->isPlaying());
    heard(rms, crossings);
    EXPECT_EQ(rms, 0.0);
}

}  // namespace
