/*
 * Decodes one sound stream of a media file into float samples and hands them to a ring in small
 * passes. Open sets up the demuxer, decoder and resampler; Restart must follow, since it makes the
 * ring and seeks; Fill is then called again and again. Each turn of its loop first writes
 * converted samples still waiting, then asks the decoder for a frame, and reads a packet only when
 * the decoder wants more. End stops the track until the next Restart.
 */
#include "host/video/VideoAudioTrack.h"

#include <algorithm>
#include <cstdint>

#include "host/video/VideoDecoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "host/video/LibavStream.h"

namespace Host {

namespace {
// Bounds the ring too, since its length follows the rate: at most 96000 frames for half a second.
constexpr int kMaxFrequency = 192000;
}  // namespace

// Adds the resampler to the shared libav state; it is freed first, then the base destructor closes
// the rest.
struct VideoAudioTrack::Media : LibavStream {
    SwrContext* resampler = nullptr;

    ~Media() { swr_free(&resampler); }
};

VideoAudioTrack::VideoAudioTrack() = default;
VideoAudioTrack::~VideoAudioTrack() = default;

// Builds everything in a local Media, so an early return frees it, and media_ is set only once
// decoder and resampler are both ready.
bool VideoAudioTrack::Open(const std::string& path) {
    QuietLibav();
    auto media = std::make_unique<Media>();
    Media& m = *media;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", VideoDecoder::kContainerNames, 0);
    const int opened = avformat_open_input(&m.format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(m.format, nullptr) < 0) return false;
    if (!m.OpenDecoder(AVMEDIA_TYPE_AUDIO, "sound").empty()) return false;
    const AVCodecParameters* parameters = m.format->streams[m.stream]->codecpar;
    if (parameters->sample_rate < 1 || parameters->sample_rate > kMaxFrequency || parameters->ch_layout.nb_channels < 1)
        return false;
    // Mono stays mono; anything wider is mixed down to stereo.
    channels_ = std::min(parameters->ch_layout.nb_channels, 2);
    frequency_ = parameters->sample_rate;
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels_);
    const int set = swr_alloc_set_opts2(&m.resampler, &out, AV_SAMPLE_FMT_FLT, frequency_, &m.codec->ch_layout,
                                        m.codec->sample_fmt, m.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&out);
    if (set < 0 || swr_init(m.resampler) < 0) return false;
    media_ = std::move(media);
    return true;
}

bool VideoAudioTrack::Rewind(double seconds) {
    Media& m = *media_;
    const AVStream* stream = m.format->streams[m.stream];
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Seconds become stream units: with a time base of 1/48000 and a start time of 1024, 2.0 gives
    // 1024 + 96000 = 97024.
    const std::int64_t at = start + static_cast<std::int64_t>(seconds / av_q2d(stream->time_base));
    if (av_seek_frame(m.format, m.stream, at, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(m.codec);
    swr_init(m.resampler);  // drops what it held back
    pending_.clear();
    pendingFrom_ = 0;
    flushed_ = false;
    return true;
}

std::shared_ptr<SampleStream> VideoAudioTrack::Restart(double seconds) {
    if (!media_) return nullptr;
    ring_ = std::make_shared<SampleRing>(channels_, frequency_, static_cast<std::size_t>(frequency_ * kRingSeconds));
    // A failed seek still returns a stream, over a ring already finished; null means that nothing
    // is open.
    ended_ = !Rewind(seconds);
    if (ended_) ring_->Finish();
    return std::make_shared<RingStream>(ring_);
}

void VideoAudioTrack::End() {
    ended_ = true;
    ring_->Finish();
}

void VideoAudioTrack::Fill(bool looping) {
    if (!media_ || !ring_ || ended_) return;
    Media& m = *media_;
    bool roundWithoutSound = false;  // a loop that gave nothing: the track has no sound to repeat
    for (;;) {
        const std::size_t frames = pending_.size() / static_cast<std::size_t>(channels_);
        if (pendingFrom_ < frames) {
            // pendingFrom_ counts frames, not floats: if the ring takes 600 of 1024 stereo frames,
            // the next pass goes on at float 1200.
            pendingFrom_ += ring_->Write(pending_.data() + pendingFrom_ * channels_, frames - pendingFrom_);
            if (pendingFrom_ < frames) return;  // full: the rest goes on the next pass
        }
        int r = avcodec_receive_frame(m.codec, m.frame);
        if (r == 0) {
            // This is an upper bound, so pending_ is sized for it first and cut to what
            // swr_convert really gave afterwards.
            const int room = swr_get_out_samples(m.resampler, m.frame->nb_samples);
            if (room < 0) return End();
            pending_.resize(static_cast<std::size_t>(room) * channels_);
            auto* out = reinterpret_cast<std::uint8_t*>(pending_.data());
            const int got = swr_convert(m.resampler, &out, room,
                                        const_cast<const std::uint8_t**>(m.frame->extended_data), m.frame->nb_samples);
            if (got < 0) return End();
            pending_.resize(static_cast<std::size_t>(got) * channels_);
            pendingFrom_ = 0;
            if (got > 0) roundWithoutSound = false;
            continue;
        }
        if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && flushed_)) {
            // Rewinding twice with no samples in between ends the track; otherwise a silent stream
            // would keep this loop running forever.
            if (!looping || roundWithoutSound || !Rewind(0.0)) return End();
            roundWithoutSound = true;
            continue;
        }
        if (r != AVERROR(EAGAIN)) return End();
        r = av_read_frame(m.format, m.packet);
        if (r == AVERROR_EOF) {
            flushed_ = true;
            avcodec_send_packet(m.codec, nullptr);
            continue;
        }
        if (r < 0) return End();
        // Packets of other streams are dropped; r then still holds the successful read, so the
        // check below lets them pass.
        if (m.packet->stream_index == m.stream) r = avcodec_send_packet(m.codec, m.packet);
        av_packet_unref(m.packet);
        if (r < 0) return End();
    }
}

}  // namespace Host
