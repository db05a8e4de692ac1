/*
 * Checks the sound readers from the bytes up to a playing source. WAVE files are built in memory
 * by Wav, whose fields can be bent one at a time to bring out a given refusal. The committed Ogg
 * clips are compared with their JSON description, then cut short and damaged. The last test goes
 * through the asset path, where a bad file must end as one logged error and a clip that can still
 * be played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/assets/Resources.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/ClipLoader.h"
#include "host/audio/VorbisReader.h"
#include "host/audio/WavReader.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/LogCapture.h"

namespace {

using namespace Host;
namespace fs = std::filesystem;

// Writes the low byte first, as the format wants; the cast to char keeps the lowest 8 bits of the
// shifted value.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}

// A WAVE file in the making, by default 16-bit mono at 22050 Hz. The two deltas falsify a size
// field without touching the sample bytes.
struct Wav {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
    std::string data;
    int alignDelta = 0;
    std::uint32_t dataSizeDelta = 0;

    std::string Bytes() const {
        std::string fmt;
        Put16(fmt, format);
        Put16(fmt, channels);
        Put32(fmt, rate);
        Put32(fmt, rate * channels * bits / 8);
        // Follows from the other fields, so changing `bits` or `channels` alone keeps the
        // alignment in step; alignDelta is what breaks it.
        Put16(fmt, static_cast<std::uint16_t>(channels * bits / 8 + alignDelta));
        Put16(fmt, bits);
        std::string body = "WAVE";
        body += "LIST";  // a chunk the reader steps over
        // The odd length is deliberate. The reader has to skip 8 + 3 + 1 = 12 bytes; without the
        // pad byte it would look for the next chunk one byte early.
        Put32(body, 3);
        // The zero is added as a char because a literal "abc\0" would be cut at it.
        body += std::string("abc") + '\0';
        body += "fmt ";
        Put32(body, static_cast<std::uint32_t>(fmt.size()));
        body += fmt;
        body += "data";
        // The delta changes the declared length only, so the file can claim more samples than it
        // has.
        Put32(body, static_cast<std::uint32_t>(data.size()) + dataSizeDelta);
        body += data;
        std::string out = "RIFF";
        Put32(out, static_cast<std::uint32_t>(body.size()));
        return out + body;
    }
};

std::string Pcm16(std::initializer_list<int> values) {
    std::string s;
    // Goes through int16 to get the two's complement bytes: -32768 is written as 00 80.
    for (int v : values) Put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return s;
}

TEST(ClipReaderTest, WaveFilesDecodeToTheirFormatAndSamples) {
    Wav mono;
    mono.data = Pcm16({0, 16384, -32768, 32767});
    // Reused by the three decodes below, so each must replace what the one before left in it.
    ClipData c;
    ASSERT_EQ(WavReader::Decode(mono.Bytes(), c), "");
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(c.frequency, 22050);
    EXPECT_EQ(c.frames, 4);
    // Exact comparison works because dividing by 32768 loses nothing in a float: 16384 gives
    // exactly 0.5.
    EXPECT_EQ(c.samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767 / 32768.0f}));

    Wav stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 44100;
    // The length is given because the third byte is zero and would end the string. As unsigned
    // samples these are 128, 192, 0 and 128, two frames of left and right.
    stereo8.data = std::string("\x80\xC0\x00\x80", 4);
    ASSERT_EQ(WavReader::Decode(stereo8.Bytes(), c), "");
    EXPECT_EQ(c.frames, 2);
    EXPECT_EQ(c.samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 0.0f}));

    Wav floats;
    floats.format = 3;
    floats.bits = 32;
    const float values[] = {0.25f, -2.0f};  // out of range: held to full scale
    floats.data.assign(reinterpret_cast<const char*>(values), sizeof values);
    ASSERT_EQ(WavReader::Decode(floats.Bytes(), c), "");
    EXPECT_EQ(c.samples, (std::vector<float>{0.25f, -1.0f}));
    // Two frames at the default rate.
    EXPECT_FLOAT_EQ(c.length(), 2.0f / 22050);
}

TEST(ClipReaderTest, MalformedWaveFilesGiveTheirReason) {
    Wav good;
    good.data = Pcm16({1, 2, 3, 4});
    // Changes a copy of the good file, so everything else in it stays valid and the reason must
    // come from that one change.
    auto with = [&](auto change) {
        Wav w = good;
        change(w);
        return w.Bytes();
    };
    const std::string bytes = good.Bytes();
    // The expected reasons depend on the order of checks in Decode. Three channels, for example,
    // also change the alignment, but the count is refused first.
    struct Case {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "the file is empty"},
        {"RIFF\x04\0\0\0WAVX", "not a RIFF WAVE file"},
        {bytes.substr(0, bytes.size() - 3), "a chunk runs past the end of the file"},
        {with([](Wav& w) { w.dataSizeDelta = 0x7FFFFFF0; }), "a chunk runs past the end of the file"},
        {with([](Wav& w) { w.bits = 12; }), "unsupported sample size of 12 bits"},
        {with([](Wav& w) { w.format = 2; }), "unsupported sample format 2"},
        {with([](Wav& w) { w.channels = 3; }), "unsupported channel count 3"},
        {with([](Wav& w) { w.rate = 100; }), "unsupported sample rate 100"},
        {with([](Wav& w) { w.alignDelta = 1; }), "the block alignment does not match the sample size"},
        {bytes.substr(0, 12), "no format chunk"},
    };
    for (const Case& c : cases) {
        ClipData out;
        EXPECT_EQ(WavReader::Decode(c.bytes, out), c.reason);
    }
}

// The committed sounds against their descriptions.
class GeneratedClipsTest : public ::testing::Test {
protected:
    static nlohmann::json Description() {
        // BRASK_SOURCE must be the root of the source tree, a string set by the build.
        const auto text = ReadWholeFile(std::string(BRASK_SOURCE) + "/app/soundgen/sounds.json");
        // Parsing is told not to throw. Broken JSON gives a discarded value and a missing file a
        // null one, and neither passes the caller's is_object check.
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    static std::string Ogg(const std::string& name) {
        return std::string(BRASK_SOURCE) + "/content/Resources/Audio/" + name + ".ogg";
    }
};

TEST_F(GeneratedClipsTest, EveryClipReadsBackWithItsLengthAndChannels) {
    const nlohmann::json d = Description();
    ASSERT_TRUE(d.is_object());
    int clips = 0;
    for (const auto& clip : d["clips"]) {
        const std::string name = clip["name"];
        // Decoded whole rather than streamed, since the peak below is taken from the samples.
        const auto r = ClipLoader::FromFile(Ogg(name), false);
        ASSERT_TRUE(r.clip) << name << ": " << r.error;
        EXPECT_EQ(r.clip->channels, 1) << name;
        EXPECT_EQ(r.clip->frequency, 22050) << name;
        // The description gives seconds; rounding to the nearest frame keeps a length such as 0.3
        // s, or 6615 frames, from losing one to floating point.
        EXPECT_EQ(r.clip->frames, std::llround(clip["length"].get<double>() * 22050)) << name;
        float peak = 0;
        for (float s : r.clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << name << " is (nearly) silent";
        ++clips;
    }
    // A clip added to or taken from the description changes this number too.
    EXPECT_EQ(clips, 50);
    // The music loops: streamed, from 8 to 15 s, and what the stream gives is that long.
    for (const char* name : {"Music_Title", "Music_Game"}) {
        const auto r = ClipLoader::FromFile(Ogg(name), true);
        ASSERT_TRUE(r.clip) << name << ": " << r.error;
        EXPECT_TRUE(r.clip->streamed());
        EXPECT_GE(r.clip->length(), 8.0f) << name;
        EXPECT_LE(r.clip->length(), 15.0f) << name;
        auto stream = VorbisReader::OpenStream(r.clip);
        ASSERT_TRUE(stream);
        // Room for 4096 frames of one channel; a stereo loop would need twice as much.
        std::vector<float> block(4096);
        long long frames = 0;
        while (!stream->Ended()) frames += stream->Read(block.data(), 4096);
        // The length found by probing must agree with what decoding block by block really
        // delivers.
        EXPECT_EQ(frames, r.clip->frames) << name;
    }
}

TEST_F(GeneratedClipsTest, ATruncatedOrDamagedOggFileIsAnErrorNotACrash) {
    const auto bytes = ReadWholeFile(Ogg("Enemy_die_01"));
    ASSERT_TRUE(bytes);
    const auto whole = ClipLoader::FromBytes(*bytes, false);
    // The undamaged clip sets the upper bound for the cut ones below.
    ASSERT_TRUE(whole.clip);
    // Cut inside the headers: no clip. Cut later: at most what is there.
    for (std::size_t size : {std::size_t{4}, std::size_t{30}, std::size_t{200}, std::size_t{1000}}) {
        const auto r = ClipLoader::FromBytes(bytes->substr(0, size), false);
        EXPECT_FALSE(r.clip) << size;
        EXPECT_FALSE(r.error.empty()) << size;
    }
    for (std::size_t size : {bytes->size() / 2, bytes->size() - 1}) {
        for (bool streamed : {false, true}) {
            const auto r = ClipLoader::FromBytes(bytes->substr(0, size), streamed);
            // Either outcome is accepted here, a shorter clip or a refusal; what may not happen is
            // more frames than the whole file has.
            if (r.clip) {
                EXPECT_LE(r.clip->frames, whole.clip->frames) << size;
            }
        }
    }
    // Bytes changed all through: decoded, streamed or refused, never more than a clip's worth.
    for (std::size_t stride : {7u, 61u, 997u}) {
        std::string damaged = *bytes;
        // Starting at 40 leaves the opening bytes alone, so the data still looks like Ogg and
        // reaches the decoder. XOR with a non-zero value changes every byte it hits: with stride 7
        // those at 40, 47, 54 and so on.
        for (std::size_t i = 40; i < damaged.size(); i += stride) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        const auto r = ClipLoader::FromBytes(damaged, false);
        if (r.clip) {
            // Equal because the clip has one channel; with two there would be twice as many
            // samples as frames.
            EXPECT_EQ(r.clip->samples.size(), static_cast<std::size_t>(r.clip->frames));
        }
        // Shared because the stream keeps its clip alive while it reads.
        auto probed = std::make_shared<ClipData>();
        if (VorbisReader::Probe(damaged, *probed).empty())
            if (auto stream = VorbisReader::OpenStream(probed)) {
                std::vector<float> block(1024);
                // The cap turns a stream that never ends into a failed check instead of a hang.
                // 10000 reads of 1024 frames are over seven minutes at 22050 Hz, far more than a
                // clip's worth.
                for (int i = 0; i < 10000 && !stream->Ended(); ++i) stream->Read(block.data(), 1024);
                EXPECT_TRUE(stream->Ended());
            }
    }
    EXPECT_EQ(ClipLoader::FromBytes("not a sound at all", false).error, "neither a WAVE nor an Ogg file");
}

// A clip entry whose file is bad: one error naming the file and why, a silent clip, a game that
// plays on.
class ClipAssetTest : public Testing::ContentFixture {};

TEST_F(ClipAssetTest, ABadClipFileIsOneErrorAndTheSourcePlaysSilence) {
    Wav good;
    good.data = Pcm16({100, 200, 300, 400});
    WriteContent("Resources/Audio/Good.wav", good.Bytes());
    WriteContent("Resources/Audio/Empty.wav", "");
    WriteContent("Resources/Audio/Bad.ogg", "OggS and then nothing that parses");
    // The file has to exist before it can be resized.
    WriteContent("Resources/Audio/Huge.wav", "");
    // One byte over the limit: 64 * 1048576 + 1 = 67108865, the number in the expected message.
    fs::resize_file(ContentDir() + "/Resources/Audio/Huge.wav", (64u << 20) + 1);  // sparse
    struct Case {
        const char* entry;
        const char* file;
        const char* reason;  // "" for a good clip
    } cases[] = {
        {"Good", "Audio/Good.wav", ""},
        {"Missing", "Audio/Nowhere.ogg", "the file is missing"},
        {"Empty", "Audio/Empty.wav", "the file is empty"},
        {"Bad", "Audio/Bad.ogg", "not a Vorbis stream"},
        {"Huge", "Audio/Huge.wav", "67108865 bytes is more than the 67108864 a clip may hold"},
        {"Outside", "../Scenes/x.wav", "the path leaves the Resources folder"},
    };
    Testing::LogCapture log;
    auto* source = Create("Fx")->AddComponent<AudioSource>();
    for (const Case& c : cases) {
        WriteContent(std::string("Resources/Audio/") + c.entry + ".json",
                     std::string(R"({"asset": "Host.AudioClip", "fields": {"file": ")") + c.file + "\"}}");
        // Cleared after the entry is written, so the messages checked below come from this load
        // alone.
        log.Clear();
        auto clip = Resources::Load<AudioClip>(std::string("Audio/") + c.entry);
        // Even a bad file yields a clip object, so code that holds one needs no special case.
        ASSERT_TRUE(clip) << c.entry;
        if (*c.reason == 0) {
            EXPECT_TRUE(log.Messages(LogType::Error).empty());
            EXPECT_EQ(clip->samples(), 4);
            EXPECT_EQ(clip->frequency(), 22050);
            EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050);
        } else {
            // Compares the whole list, so a second error for the same file would fail as well.
            EXPECT_EQ(log.Messages(LogType::Error),
                      std::vector<std::string>{std::string("Cannot play the audio clip Resources/") + c.file + ": " +
                                               c.reason});
            EXPECT_EQ(clip->data(), nullptr);
            EXPECT_EQ(clip->length(), 0.0f);
        }
        source->SetClip(clip);
        source->Play();
        // The play reaches the mixer at the end of a frame, so one step must pass before
        // rendering.
        Step(1);
        // 480 frames of interleaved stereo.
        std::vector<float> out(960);
        AudioSystem::CurrentMixer()->Render(out.data(), 480);  // silence or the clip; no fault
    }
    // Two entries of one file share its decoded sound.
    WriteContent("Resources/Audio/Again.json", R"({"asset": "Host.AudioClip", "fields": {"file": "Audio/Good.wav"}})");
    const auto first = Resources::Load<AudioClip>("Audio/Good");
    const auto again = Resources::Load<AudioClip>("Audio/Again");
    // The entries are separate clip objects; what they have in common is the data behind them.
    ASSERT_NE(first, again);
    // Without this check two silent clips, both with null data, would pass as sharing.
    EXPECT_NE(first->data(), nullptr);
    EXPECT_EQ(first->data(), again->data());
}

}  // namespace
