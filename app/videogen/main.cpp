// videogen: draws the title scene's background clip (content/Videos/login_bg.mp4) from shapes in
// the game's colours and encodes it with libavcodec's MPEG-4 encoder, bit-exact so that the same
// libraries give the same bytes, into the container the file's extension names (.mp4, .mkv,
// .avi). Written to a temporary file and renamed. `--frames N` keeps the first N frames (the
// video reader's fuzz seeds); `--tone HZ` adds a sound track, a sine of HZ at half amplitude, mono
// AAC at 48 kHz, as long as the picture (the player's sound-track test clip).
//
// The picture, 480x270 at 25 frames a second for 4 s: a night sky (a flat band over the top 96
// rows, then a gradient to the horizon), a moon, two rows of hills drifting apart, and the marker:
// a gold 48x48 square whose left edge is 16 + (8 x frame mod 400) on rows 24 to 71 (from the top),
// so that a reader can tell which frame it shows.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr int kFps = 25;
constexpr int kFrames = 100;  // 4 s
constexpr int kQuality = 6;   // MPEG-4 quantiser: small, and flat areas keep their colour
constexpr int kToneRate = 48000;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kSkyTop{18, 28, 58};
constexpr Rgb kHorizon{64, 96, 140};
constexpr Rgb kMoon{236, 232, 208};
constexpr Rgb kFarHills{34, 70, 72};
constexpr Rgb kNearHills{22, 46, 38};
constexpr Rgb kGold{232, 184, 64};

Rgb Mix(Rgb a, Rgb b, double t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// One RGB24 frame, the top row first.
void Draw(int frame, std::vector<std::uint8_t>& rgb) {
    const double seconds = static_cast<double>(frame) / kFps;
    auto put = [&](int x, int y, Rgb c) {
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    };
    const int markerX = 16 + (8 * frame) % 400;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = y < 96 ? kSkyTop : Mix(kSkyTop, kHorizon, (y - 96) / 174.0);
            const double mx = x - 380.0, my = y - 130.0;
            if (mx * mx + my * my < 26.0 * 26.0) c = kMoon;
            // The hills drift a full period in the clip's length, so that its loop does not jump.
            const double far = 190 + 18 * std::sin((x + 60.0 * seconds) * 2 * M_PI / 240.0);
            const double near = 225 + 14 * std::sin((x - 120.0 * seconds) * 2 * M_PI / 160.0 + 1.0);
            if (y > far) c = kFarHills;
            if (y > near) c = kNearHills;
            if (y >= 24 && y < 72 && x >= markerX && x < markerX + 48) c = kGold;
            put(x, y, c);
        }
    }
}

int Fail(const std::string& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "videogen: %s: %s\n", what.c_str(), text);
    return 1;
}

// Sends one frame (none: the end) and writes the packets that come out.
int Encode(AVCodecContext* codec, AVFrame* frame, AVFormatContext* out, AVStream* stream, AVPacket* packet) {
    int r = avcodec_send_frame(codec, frame);
    if (r < 0) return r;
    while ((r = avcodec_receive_packet(codec, packet)) >= 0) {
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        r = av_interleaved_write_frame(out, packet);
        if (r < 0) return r;
    }
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? 0 : r;
}

// The sound track's encoder and stream; none without a tone.
struct Tone {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    std::int64_t written = 0;  // samples
};

int OpenTone(Tone& tone, AVFormatContext* out) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder) return AVERROR_ENCODER_NOT_FOUND;
    tone.stream = avformat_new_stream(out, nullptr);
    tone.codec = avcodec_alloc_context3(encoder);
    tone.frame = av_frame_alloc();
    if (!tone.stream || !tone.codec || !tone.frame) return AVERROR(ENOMEM);
    tone.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    tone.codec->sample_rate = kToneRate;
    av_channel_layout_default(&tone.codec->ch_layout, 1);
    tone.codec->bit_rate = 48000;
    tone.codec->time_base = AVRational{1, kToneRate};
    tone.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) tone.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(tone.codec, encoder, nullptr);
    if (r < 0) return r;
    r = avcodec_parameters_from_context(tone.stream->codecpar, tone.codec);
    if (r < 0) return r;
    tone.stream->time_base = tone.codec->time_base;
    tone.frame->format = tone.codec->sample_fmt;
    tone.frame->nb_samples = tone.codec->frame_size;
    tone.frame->sample_rate = kToneRate;
    r = av_channel_layout_copy(&tone.frame->ch_layout, &tone.codec->ch_layout);
    if (r < 0) return r;
    return av_frame_get_buffer(tone.frame, 0);
}

// The sine's samples up to `until` samples, a frame of the encoder's size at a time.
int WriteTone(Tone& tone, double hz, std::int64_t until, AVFormatContext* out, AVPacket* packet) {
    while (tone.written < until) {
        int r = av_frame_make_writable(tone.frame);
        if (r < 0) return r;
        auto* samples = reinterpret_cast<float*>(tone.frame->data[0]);
        for (int i = 0; i < tone.frame->nb_samples; ++i)
            samples[i] =
                static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(tone.written + i) / kToneRate));
        tone.frame->pts = tone.written;
        tone.written += tone.frame->nb_samples;
        r = Encode(tone.codec, tone.frame, out, tone.stream, packet);
        if (r < 0) return r;
    }
    return 0;
}

int Generate(const std::string& path, const AVOutputFormat* container, int frames, double toneHz) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return Fail("the MPEG-4 encoder", AVERROR_ENCODER_NOT_FOUND);
    AVFormatContext* out = nullptr;
    int r = avformat_alloc_output_context2(&out, container, nullptr, path.c_str());
    if (r < 0) return Fail("the container's writer", r);
    out->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    Tone tone;
    auto done = [&](int status) {
        av_frame_free(&tone.frame);
        avcodec_free_context(&tone.codec);
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (out && !(out->oformat->flags & AVFMT_NOFILE)) avio_closep(&out->pb);
        avformat_free_context(out);
        return status;
    };
    if (!stream || !codec || !frame || !packet || !sws) return done(Fail("setting up", AVERROR(ENOMEM)));

    codec->width = kWidth;
    codec->height = kHeight;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, kFps};
    codec->framerate = AVRational{kFps, 1};
    codec->gop_size = kFps;  // a key frame a second: a seek decodes at most a second of frames
    codec->max_b_frames = 0;
    codec->thread_count = 1;
    codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    codec->global_quality = FF_QP2LAMBDA * kQuality;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(codec, encoder, nullptr);
    if (r < 0) return done(Fail("opening the encoder", r));
    r = avcodec_parameters_from_context(stream->codecpar, codec);
    if (r < 0) return done(Fail("the stream's parameters", r));
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    if (toneHz > 0) {
        r = OpenTone(tone, out);
        if (r < 0) return done(Fail("the sound track's encoder", r));
    }

    r = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) return done(Fail(path, r));
    r = avformat_write_header(out, nullptr);
    if (r < 0) return done(Fail("the container's header", r));

    frame->format = codec->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    r = av_frame_get_buffer(frame, 0);
    if (r < 0) return done(Fail("a frame", r));
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int i = 0; i < frames; ++i) {
        r = av_frame_make_writable(frame);
        if (r < 0) return done(Fail("a frame", r));
        Draw(i, rgb);
        const std::uint8_t* rows[1] = {rgb.data()};
        const int strides[1] = {kWidth * 3};
        sws_scale(sws, rows, strides, 0, kHeight, frame->data, frame->linesize);
        frame->pts = i;
        r = Encode(codec, frame, out, stream, packet);
        if (r < 0) return done(Fail("encoding frame " + std::to_string(i), r));
        if (tone.codec) {
            r = WriteTone(tone, toneHz, static_cast<std::int64_t>(i + 1) * kToneRate / kFps, out, packet);
            if (r < 0) return done(Fail("the sound track", r));
        }
    }
    r = Encode(codec, nullptr, out, stream, packet);
    if (r < 0) return done(Fail("the last frames", r));
    if (tone.codec) {
        r = Encode(tone.codec, nullptr, out, tone.stream, packet);
        if (r < 0) return done(Fail("the sound track's end", r));
    }
    r = av_write_trailer(out);
    if (r < 0) return done(Fail("the container's index", r));
    return done(0);
}

}  // namespace

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);
    int frames = kFrames;
    double toneHz = 0;
    std::string target;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 1 || n > kFrames) {
                std::fprintf(stderr, "videogen: --frames takes 1 to %d\n", kFrames);
                return 2;
            }
            frames = static_cast<int>(n);
        } else if (arg == "--tone" && i + 1 < argc) {
            char* end = nullptr;
            toneHz = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(toneHz >= 20 && toneHz <= 20000)) {
                std::fprintf(stderr, "videogen: --tone takes 20 to 20000 (Hz)\n");
                return 2;
            }
        } else if (target.empty() && !arg.empty() && arg[0] != '-') {
            target = arg;
        } else {
            target.clear();
            break;
        }
    }
    const AVOutputFormat* container = target.empty() ? nullptr : av_guess_format(nullptr, target.c_str(), nullptr);
    if (!container) {
        std::fprintf(stderr, "usage: videogen [--frames N] [--tone HZ] OUT.mp4|OUT.mkv|OUT.avi\n");
        return 2;
    }
    const std::string temporary = target + ".tmp";
    if (const int status = Generate(temporary, container, frames, toneHz); status != 0) {
        std::remove(temporary.c_str());
        return status;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "videogen: %s: %s\n", target.c_str(), error.message().c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    std::printf("videogen: %s: %d frames, %dx%d at %d fps\n", target.c_str(), frames, kWidth, kHeight, kFps);
    return 0;
}
