// Host::VideoDecoder: a video file's picture stream, read through libavformat and libavcodec and
// converted to RGBA with libswscale. Opening reads every packet's timestamp (so the frame count
// and the timestamps are the stream's own); frames are then decoded on demand by index. Owned by
// one player on the main thread; any thread may use one that no other thread touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/base/Color.h"

namespace Host {

class VideoDecoder {
public:
    // The bounds of outside input: bytes of a file, pixels on either side, frames of a stream.
    static constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxFrames = 1u << 20;
    // The containers a packaged or downloaded video comes in (libavformat's names); no other is
    // probed.
    static constexpr const char* kContainerNames = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi";

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file at `path` (at most `maxBytes`); empty when it holds a video stream with at
    // least one frame, else the reason ("empty file", "no video stream", libav's own words...),
    // and then nothing is open.
    std::string Open(const std::string& path, std::uint64_t maxBytes = kMaxFileBytes);
    // The same over bytes in memory, which must outlive the decoder.
    std::string Open(std::span<const std::uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    double frameRate() const { return frameRate_; }
    std::uint64_t frameCount() const { return pts_.size(); }
    // frameCount / frameRate: the time at which the last frame has been shown for its span.
    double length() const;
    // Seconds from the first frame's timestamp to frame `index`'s (presentation order).
    double FrameTime(std::uint64_t index) const;

    // Decodes frame `index` (clamped to the stream) unless it is the one decoded last; empty when
    // a picture came, else the reason. A gap in the stream gives the next frame that decodes.
    std::string Decode(std::int64_t index);
    // The index of the frame decoded last; -1 before the first.
    std::int64_t decodedFrame() const { return current_; }
    // Converts the decoded frame into `out`, `width` x `height` RGBA pixels scaled to fill, the
    // bottom row first (as textures keep them); false (nothing written) without a decoded frame.
    bool Convert(int width, int height, std::span<Color32> out);

private:
    struct Media;
    std::string OpenMedia();
    // Closes the decoder when `error` says the opening failed; returns it.
    std::string Refuse(std::string error);
    // Back to knowing nothing of a stream.
    void Forget();
    std::string Seek(std::size_t key);
    std::string DecodeTo(std::int64_t index);
    std::uint64_t IndexOf(std::int64_t pts) const;

    std::unique_ptr<Media> media_;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 0.0;
    double timeBase_ = 0.0;
    std::vector<std::int64_t> pts_;  // presentation order
    std::vector<std::size_t> keys_;  // indices of the frames decoding can start from, ascending
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    std::int64_t current_ = -1;
    std::uint64_t asked_ = kNone;  // the index asked for last, when a gap gave a later frame
    std::uint64_t next_ = 0;       // the index the decoder delivers next
    bool flushed_ = false;         // the end of the stream was sent to the codec
};

}  // namespace Host
