/*
 * Opens a video from a file or from memory, indexes its frames by timestamp and decodes them one
 * at a time on request. Both Open methods fill a Media and run OpenMedia, which reads through the
 * stream to build pts_ and keys_, seeks back and decodes frame 0; Refuse drops everything if a
 * step failed. Decode seeks when it has to, then decodes forward until the picture asked for is in
 * the shared AVFrame, from which Convert scales it. next_, current_ and asked_ describe where the
 * decoder stands, so code that moves the decoder must update them too.
 */
#include "host/video/VideoDecoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include "host/video/LibavStream.h"

namespace Host {

static_assert(sizeof(Color32) == 4, "RGBA pixels are written straight into Color32 rows");

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr double kMaxFrameRate = 1000.0;

}  // namespace

// The I/O context keeps a raw pointer to this object for Read and Seek, so its address must not
// change while it is open; media_ holds it on the heap for that.
struct VideoDecoder::Media : LibavStream {
    // The bytes come from a file or from memory.
    std::FILE* file = nullptr;
    std::span<const std::uint8_t> bytes;
    std::uint64_t size = 0;
    // The offset of the next byte to read; for a file it is kept equal to the FILE's own offset.
    std::uint64_t position = 0;

    AVIOContext* io = nullptr;

    // The five numbers are the cache key: a context serves one source size and format and one
    // output size.
    struct Scaler {
        SwsContext* context;
        int fromWidth, fromHeight, fromFormat, width, height;
    };
    std::vector<Scaler> scalers;

    ~Media() {
        for (Scaler& s : scalers) sws_freeContext(s.context);
        // The format context first: with custom I/O it leaves the I/O context to its owner.
        Close();
        if (io) {
            // Frees io->buffer, not the pointer first allocated in OpenMedia, because libavformat
            // may have put another buffer in its place.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        // Closed last, since Read and Seek use it for as long as the format context lives.
        if (file) std::fclose(file);
    }

    // Never goes past size: with 10 bytes left and 4096 asked for it gives 10, and the next call
    // reports the end. A file may give fewer than asked, so position moves by what really came.
    static int Read(void* opaque, std::uint8_t* into, int count) {
        auto* m = static_cast<Media*>(opaque);
        if (count <= 0 || m->position >= m->size) return AVERROR_EOF;
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), m->size - m->position));
        std::size_t got = n;
        if (m->file) {
            got = std::fread(into, 1, n, m->file);
            if (got == 0) return std::ferror(m->file) ? AVERROR(EIO) : AVERROR_EOF;
        } else {
            std::memcpy(into, m->bytes.data() + m->position, n);
        }
        m->position += got;
        return static_cast<int>(got);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* m = static_cast<Media*>(opaque);
        // AVSEEK_SIZE only asks for the length: the answer is size, and nothing moves.
        if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(m->size);
        whence &= ~AVSEEK_FORCE;
        std::int64_t to = offset;
        if (whence == SEEK_CUR)
            to = static_cast<std::int64_t>(m->position) + offset;
        else if (whence == SEEK_END)
            to = static_cast<std::int64_t>(m->size) + offset;
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        // The end itself is a valid target, where the next Read reports the end of the file.
        // position changes only after fseeko has worked, so the two stay in step.
        if (to < 0 || static_cast<std::uint64_t>(to) > m->size) return AVERROR(EINVAL);
        if (m->file && ::fseeko(m->file, static_cast<off_t>(to), SEEK_SET) != 0) return AVERROR(errno);
        m->position = static_cast<std::uint64_t>(to);
        return to;
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

std::string VideoDecoder::Open(const std::string& path, std::uint64_t maxBytes) {
    media_ = std::make_unique<Media>();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Refuse(std::strerror(errno));
    // Media owns the FILE from here, so each Refuse below closes it too.
    media_->file = file;
    struct stat info {};
    // Asks the open handle rather than the path, so the size and kind checked belong to the very
    // file that is read.
    if (::fstat(::fileno(file), &info) != 0) return Refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Refuse("not a file");
    media_->size = static_cast<std::uint64_t>(info.st_size);
    if (media_->size > maxBytes)
        return Refuse("too large (" + std::to_string(media_->size) + " bytes; at most " + std::to_string(maxBytes) +
                      ")");
    return Refuse(OpenMedia());
}

std::string VideoDecoder::Open(std::span<const std::uint8_t> bytes) {
    media_ = std::make_unique<Media>();
    media_->bytes = bytes;
    media_->size = bytes.size();
    if (media_->size > kMaxFileBytes) return Refuse("too large");
    return Refuse(OpenMedia());
}

// An empty error passes through with the video left open, which lets both Open methods end in
// Refuse(OpenMedia()).
std::string VideoDecoder::Refuse(std::string error) {
    if (error.empty()) return error;
    media_.reset();
    Forget();
    return error;
}

void VideoDecoder::Forget() {
    width_ = height_ = 0;
    frameRate_ = timeBase_ = 0.0;
    pts_.clear();
    keys_.clear();
    current_ = -1;
    asked_ = kNone;
    next_ = 0;
    flushed_ = false;
}

std::string VideoDecoder::OpenMedia() {
    QuietLibav();
    Forget();
    Media& m = *media_;
    if (m.size == 0) return "empty file";

    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer) return "out of memory";
    m.io = avio_alloc_context(buffer, kIoBufferBytes, 0, &m, &Media::Read, nullptr, &Media::Seek);
    if (!m.io) {
        // No context owns the buffer yet, so it is freed by hand; once m.io is set, ~Media frees
        // both.
        av_free(buffer);
        return "out of memory";
    }
    m.format = avformat_alloc_context();
    if (!m.format) return "out of memory";
    m.format->pb = m.io;
    m.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainerNames, 0);
    int r = avformat_open_input(&m.format, nullptr, nullptr, &options);  // frees the context on failure
    av_dict_free(&options);
    if (r < 0) return "not a video file (" + LibavError(r) + ")";
    r = avformat_find_stream_info(m.format, nullptr);
    if (r < 0) return "cannot read its streams (" + LibavError(r) + ")";
    if (std::string e = m.OpenDecoder(AVMEDIA_TYPE_VIDEO, "video"); !e.empty()) return e;
    const AVStream* stream = m.format->streams[m.stream];
    width_ = stream->codecpar->width;
    height_ = stream->codecpar->height;
    if (width_ < 1 || height_ < 1 || width_ > kMaxSide || height_ > kMaxSide)
        return "picture size " + std::to_string(width_) + "x" + std::to_string(height_) + " outside 1 to " +
               std::to_string(kMaxSide);
    const AVRational rate = av_guess_frame_rate(m.format, const_cast<AVStream*>(stream), nullptr);
    // The rate must be above zero because length() divides by it.
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > kMaxFrameRate) return "no frame rate";
    frameRate_ = av_q2d(rate);
    if (stream->time_base.num <= 0 || stream->time_base.den <= 0) return "no time base";
    timeBase_ = av_q2d(stream->time_base);

    // Every packet's timestamp, for the frame count and the frames to seek to.
    struct Entry {
        std::int64_t pts;
        bool key;
    };
    std::vector<Entry> entries;
    while ((r = av_read_frame(m.format, m.packet)) >= 0) {
        if (m.packet->stream_index == m.stream) {
            // A packet without a presentation timestamp counts by its decoding one. Both values
            // are copied before av_packet_unref, which resets the packet's fields.
            const std::int64_t t = m.packet->pts != AV_NOPTS_VALUE ? m.packet->pts : m.packet->dts;
            const bool key = (m.packet->flags & AV_PKT_FLAG_KEY) != 0;
            av_packet_unref(m.packet);
            if (t == AV_NOPTS_VALUE) return "a frame without a timestamp";
            if (entries.size() >= kMaxFrames) return "more than " + std::to_string(kMaxFrames) + " frames";
            entries.push_back({t, key});
        } else {
            av_packet_unref(m.packet);
        }
    }
    if (r != AVERROR_EOF) return "cannot read its frames (" + LibavError(r) + ")";
    if (entries.empty()) return "no frames";
    // Packets come in decoding order, which differs from the order shown when frames refer to
    // later ones: 0, 1536, 512, 1024 becomes 0, 512, 1024, 1536. The place in this order is the
    // frame index used everywhere else.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.pts < b.pts; });
    for (const Entry& e : entries) {
        // Packets that share a timestamp count as one frame; the stable sort makes the first one
        // read the one that stays.
        if (!pts_.empty() && pts_.back() == e.pts) continue;
        // The first frame is entered even without the key flag, so keys_ starts with 0 and
        // DecodeTo finds an entry at or before whatever index it is given.
        if (e.key || pts_.empty()) keys_.push_back(pts_.size());
        pts_.push_back(e.pts);
    }
    // Back to the start; the first frame shows once opened, so a stream whose first picture does
    // not decode is refused.
    if (std::string e = Seek(0); !e.empty()) return e;
    // Seek(0) has left next_ at 0, so this decodes straight on without a second seek.
    if (std::string e = Decode(0); !e.empty()) return e;
    return {};
}

double VideoDecoder::length() const {
    return frameRate_ > 0.0 ? static_cast<double>(pts_.size()) / frameRate_ : 0.0;
}

double VideoDecoder::FrameTime(std::uint64_t index) const {
    if (index >= pts_.size()) return length();
    // Measured from the first frame, which need not be at zero: with timestamps 512 and 1024 and a
    // time base of 1/15360, frame 1 is at 512 / 15360, a thirtieth of a second. An index past the
    // end gives length() instead.
    return static_cast<double>(pts_[index] - pts_.front()) * timeBase_;
}

// Finds the first frame at or after pts, held to the last one: among 0, 512, 1024, a pts of 600
// gives 2, and so does 2000. pts_ must not be empty.
std::uint64_t VideoDecoder::IndexOf(std::int64_t pts) const {
    const auto at = std::lower_bound(pts_.begin(), pts_.end(), pts);
    return std::min(static_cast<std::uint64_t>(at - pts_.begin()), static_cast<std::uint64_t>(pts_.size() - 1));
}

std::string VideoDecoder::Seek(std::size_t key) {
    Media& m = *media_;
    // Frames the codec still holds belong to the old position; flushing also lets it take packets
    // again after it was sent the end of the stream.
    avcodec_flush_buffers(m.codec);
    flushed_ = false;
    const int r = av_seek_frame(m.format, m.stream, pts_[key], AVSEEK_FLAG_BACKWARD);
    if (r < 0) return "cannot seek to frame " + std::to_string(key) + " (" + LibavError(r) + ")";
    next_ = key;
    return {};
}

std::string VideoDecoder::Decode(std::int64_t asked) {
    if (!media_ || !media_->codec || pts_.empty()) return "no video open";
    std::string error = DecodeTo(asked);
    // After a failure the next frame asked for starts over from its key frame, so that it meets
    // the same damage and gives the same answer whatever was asked in between.
    if (!error.empty()) {
        current_ = -1;
        next_ = pts_.size();
    }
    return error;
}

std::string VideoDecoder::DecodeTo(std::int64_t asked) {
    const auto index =
        static_cast<std::uint64_t>(std::clamp<std::int64_t>(asked, 0, static_cast<std::int64_t>(pts_.size()) - 1));
    // The picture is already there. If frame 7 was missing and 8 came in its place, asked_ is 7
    // and current_ is 8, so asking for either again decodes nothing.
    if (current_ >= 0 && (static_cast<std::uint64_t>(current_) == index || asked_ == index)) return {};
    Media& m = *media_;
    const std::string which = "frame " + std::to_string(index);
    // Decoding starts over from the key frame at or before the one asked for when that is ahead
    // of where the decoder stands, or when the frame asked for lies behind it.
    const std::size_t key = *(std::upper_bound(keys_.begin(), keys_.end(), index) - 1);
    // Cleared before decoding because receiving a frame overwrites the shared AVFrame; on a
    // failure Convert must find no current picture.
    current_ = -1;
    asked_ = kNone;
    if (index < next_ || key > next_) {
        if (std::string e = Seek(key); !e.empty()) return e;
    }
    for (;;) {
        int r = avcodec_receive_frame(m.codec, m.frame);
        if (r == 0) {
            if (m.frame->decode_error_flags != 0 || (m.frame->flags & AV_FRAME_FLAG_CORRUPT))
                return which + " is damaged";
            if (m.frame->width < 1 || m.frame->height < 1 || m.frame->width > kMaxSide || m.frame->height > kMaxSide)
                return which + " has a picture size outside 1 to " + std::to_string(kMaxSide);
            std::int64_t t = m.frame->best_effort_timestamp;
            if (t == AV_NOPTS_VALUE) t = m.frame->pts;
            // Held to at least next_, so that between seeks the index climbs with each picture;
            // one without a timestamp simply takes the next index.
            const std::uint64_t at = std::max(t == AV_NOPTS_VALUE ? next_ : IndexOf(t), next_);
            next_ = at + 1;
            // Earlier pictures are decoded only because later ones may depend on them. A later
            // index than the one asked for is accepted: that is how a gap gives the next frame.
            if (at >= index) {
                asked_ = index;
                current_ = static_cast<std::int64_t>(std::min<std::uint64_t>(at, pts_.size() - 1));
                return {};
            }
            continue;
        }
        // Once the end has been sent, a decoder asking for more input has nothing left to give, so
        // EAGAIN counts as the end too.
        if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && flushed_)) {
            next_ = pts_.size();
            return "the stream ends before " + which;
        }
        if (r != AVERROR(EAGAIN)) return "cannot decode " + which + " (" + LibavError(r) + ")";
        r = av_read_frame(m.format, m.packet);
        if (r == AVERROR_EOF) {
            // The end: the decoder gives out the frames it still holds.
            flushed_ = true;
            r = avcodec_send_packet(m.codec, nullptr);
            // AVERROR_EOF only says that the codec already knew of the end; the frames it holds
            // can still be received.
            if (r < 0 && r != AVERROR_EOF) return "cannot decode " + which + " (" + LibavError(r) + ")";
            continue;
        }
        if (r < 0) return "cannot read " + which + " (" + LibavError(r) + ")";
        if (m.packet->stream_index != m.stream) {
            av_packet_unref(m.packet);
            continue;
        }
        r = avcodec_send_packet(m.codec, m.packet);
        av_packet_unref(m.packet);
        if (r < 0) return "cannot decode " + which + " (" + LibavError(r) + ")";
    }
}

bool VideoDecoder::Convert(int width, int height, std::span<Color32> out) {
    // out may be larger than the picture; only the first width x height pixels are written.
    if (!media_ || current_ < 0 || width < 1 || height < 1 ||
        out.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    Media& m = *media_;
    const AVFrame* f = m.frame;
    auto scaler = std::find_if(m.scalers.begin(), m.scalers.end(), [&](const Media::Scaler& s) {
        return s.fromWidth == f->width && s.fromHeight == f->height && s.fromFormat == f->format && s.width == width &&
               s.height == height;
    });
    if (scaler == m.scalers.end()) {
        SwsContext* context = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                             AV_PIX_FMT_RGBA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        if (!context) return false;
        // A player converts into its own picture and a target: two sizes at most stay.
        if (m.scalers.size() >= 2) {
            // The front is the context made first, so a third combination of sizes and format
            // pushes out the oldest.
            sws_freeContext(m.scalers.front().context);
            m.scalers.erase(m.scalers.begin());
        }
        m.scalers.push_back({context, f->width, f->height, f->format, width, height});
        scaler = m.scalers.end() - 1;
    }
    // The top row goes last: a negative stride turns the picture over.
    std::uint8_t* rows[4] = {
        reinterpret_cast<std::uint8_t*>(out.data() + static_cast<std::size_t>(height - 1) * width)};
    // In bytes, four to a pixel: for 4 x 3 pixels the first row goes to pixel 8 and each following
    // one starts 16 bytes earlier, so the last lands at pixel 0.
    int strides[4] = {-4 * width};
    sws_scale(scaler->context, f->data, f->linesize, 0, f->height, rows, strides);
    return true;
}

}  // namespace Host
