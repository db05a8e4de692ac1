// Host::VideoClip: a video's entry, found by clip or by URL (content/README.md "Video entries"):
// the video file it names under the packaged folder, which a player decodes, or, without a file,
// a length, frame rate and picture size a player keeps time by with no pictures. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class VideoClip : public DataAsset {
public:
    // The entry for a URL: the video clip asset "Videos/<file name without extension>" of the
    // URL's path; none when there is no such entry.
    static std::shared_ptr<VideoClip> ForUrl(std::string_view url);

    // The video file under the packaged folder ("Videos/login_bg.mp4"); empty for an entry of
    // timing alone.
    const std::string& file() const { return file_; }
    double length() const { return length_; }
    double frameRate() const { return frameRate_; }
    std::uint64_t frameCount() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::string file_;
    double length_ = 0.0;  // seconds
    double frameRate_ = 30.0;
    int width_ = 0;
    int height_ = 0;
    HOST_REFLECTED;
};

}  // namespace Host
