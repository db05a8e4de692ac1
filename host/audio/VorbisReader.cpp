/*
 * Decodes Ogg Vorbis held in memory through libvorbisfile, whose callbacks read, seek and tell
 * within a byte view. DecoderFile opens the bytes and checks the format for each path: Decode
 * fills a ClipData with all samples, Probe stores just the format and the encoded bytes, and
 * OpenStream later turns such a clip into a Stream that decodes as it is read. Failures come back
 * as text, or as null from OpenStream.
 */
#include "host/audio/VorbisReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Host::VorbisReader {

namespace {
// The file being read, for libvorbisfile's callbacks.
struct Memory {
    std::string_view bytes;
    std::size_t at = 0;
};

std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    // Whole items only, as with fread: 10 bytes left, size 4 and count 5 give 2 items and move on
    // 8 bytes. At the end n is 0.
    const std::size_t n = std::min(count, (m->bytes.size() - m->at) / size);
    std::memcpy(into, m->bytes.data() + m->at, n * size);
    m->at += n * size;
    return n;
}
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes.size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m->at);
    if (whence == SEEK_END) to += size;
    // The end itself is a valid place, and a refused seek leaves the old one.
    if (to < 0 || to > size) return -1;
    m->at = static_cast<std::size_t>(to);
    return 0;
}
long TellBytes(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->at);
}
// No close callback: the bytes belong to the caller.
const ov_callbacks kCallbacks{ReadBytes, SeekBytes, nullptr, TellBytes};

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not a Vorbis stream";
        case OV_EVERSION: return "an unsupported Vorbis version";
        case OV_EBADHEADER: return "a malformed Vorbis header";
        case OV_EREAD: return "a read error";
        default: return "a malformed Ogg file";
    }
}

// An opened file with its format checked; closes on destruction.
struct DecoderFile {
    // libvorbisfile keeps a pointer to this member, so the object must not move once opened, and
    // the bytes it views must outlive its use.
    Memory memory;
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;

    std::string Open(std::string_view bytes) {
        if (bytes.empty()) return "the file is empty";
        if (!Looks(bytes)) return "not an Ogg file";
        memory = {bytes, 0};
        if (const int code = ov_open_callbacks(&memory, &file, nullptr, 0, kCallbacks); code != 0)
            return OpenError(code);
        // Set before the checks below, so that a file refused by one of them is still cleared by
        // the destructor.
        open = true;
        const vorbis_info* info = ov_info(&file, -1);
        if (!info) return "no stream information";
        if (info->channels < 1 || info->channels > ClipLimits::kMaxChannels)
            return "unsupported channel count " + std::to_string(info->channels);
        if (info->rate < ClipLimits::kMinFrequency || info->rate > ClipLimits::kMaxFrequency)
            return "unsupported sample rate " + std::to_string(info->rate);
        // With one logical stream the channels and rate read above hold to the end, which the
        // readers rely on.
        if (ov_streams(&file) != 1) return "more than one logical stream";
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        if (total < 0) return "no length";
        channels = info->channels;
        frequency = static_cast<int>(info->rate);
        frames = total;
        return {};
    }
    ~DecoderFile() {
        if (open) ov_clear(&file);
    }
};

class Stream final : public SampleStream {
public:
    Stream(std::shared_ptr<const ClipData> clip, std::unique_ptr<DecoderFile> opened)
        : clip_(std::move(clip)), opened_(std::move(opened)) {}
    int channels() const override { return opened_->channels; }
    int frequency() const override { return opened_->frequency; }
    int Read(float* out, int frames) override {
        int done = 0;
        while (done < frames && !ended_) {
            float** pcm = nullptr;
            int section = 0;
            // One call may give fewer frames than asked, hence the loop. pcm holds one array per
            // channel, and these are interleaved below.
            const long n = ov_read_float(&opened_->file, &pcm, frames - done, &section);
            if (n <= 0) {
                // The end, or a damaged page past the headers: either way nothing more plays.
                ended_ = true;
                break;
            }
            const int c = opened_->channels;
            for (long i = 0; i < n; ++i)
                for (int ch = 0; ch < c; ++ch) out[(done + i) * c + ch] = pcm[ch][i];
            done += static_cast<int>(n);
        }
        return done;
    }
    bool Ended() const override { return ended_; }
    bool Seek(long long frame) override {
        if (ov_pcm_seek(&opened_->file, frame) != 0) return false;
        // Clearing this lets a stream that reached its end play again, which is how the mixer
        // loops it.
        ended_ = false;
        return true;
    }

private:
    std::shared_ptr<const ClipData> clip_;  // owns the bytes the decoder reads
    // Declared after clip_, so it is destroyed first, while the bytes still exist.
    std::unique_ptr<DecoderFile> opened_;
    bool ended_ = false;
};
}  // namespace

bool Looks(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == "OggS";
}

std::string Decode(std::string_view bytes, ClipData& out) {
    DecoderFile o;
    if (std::string why = o.Open(bytes); !why.empty()) return why;
    // Checked before the buffer is made, so the length a file claims cannot ask for more than the
    // limit.
    if (o.frames * o.channels > ClipLimits::kMaxDecodedSamples) return "too long to decode whole";
    std::vector<float> samples(static_cast<std::size_t>(o.frames * o.channels));
    std::int64_t done = 0;
    while (done < o.frames) {
        float** pcm = nullptr;
        int section = 0;
        const long n =
            ov_read_float(&o.file, &pcm, static_cast<int>(std::min<std::int64_t>(o.frames - done, 4096)), &section);
        if (n == OV_HOLE) continue;  // a gap in the data: the decoder goes on after it
        if (n < 0) return "damaged audio data";
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int ch = 0; ch < o.channels; ++ch)
                samples[static_cast<std::size_t>((done + i) * o.channels + ch)] = std::clamp(pcm[ch][i], -1.0f, 1.0f);
        done += n;
    }
    if (done < o.frames) return "the file ends early";
    // out is written only from here on, so a failed decode leaves it as it was.
    out.channels = o.channels;
    out.frequency = o.frequency;
    out.frames = o.frames;
    out.samples = std::move(samples);
    out.encoded.clear();
    return {};
}

std::string Probe(std::string bytes, ClipData& out) {
    DecoderFile o;
    if (std::string why = o.Open(bytes); !why.empty()) return why;
    out.channels = o.channels;
    out.frequency = o.frequency;
    out.frames = o.frames;
    out.samples.clear();
    // Moved last, since o reads through a view of these bytes until then.
    out.encoded = std::move(bytes);
    return {};
}

std::unique_ptr<SampleStream> OpenStream(std::shared_ptr<const ClipData> clip) {
    if (!clip || !clip->streamed()) return nullptr;
    auto opened = std::make_unique<DecoderFile>();
    // The view points into the ClipData, which the Stream then shares; moving the pointer leaves
    // the bytes in place.
    if (!opened->Open(clip->encoded).empty()) return nullptr;
    return std::make_unique<Stream>(std::move(clip), std::move(opened));
}

}  // namespace Host::VorbisReader
