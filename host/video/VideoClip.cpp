/*
 * Registers the video entry's fields for reflection, works out its frame count and turns a URL
 * into the name of the entry to load.
 */
#include "host/video/VideoClip.h"

#include <cmath>
#include <string>

#include "host/assets/Resources.h"

namespace Host {

const TypeRegistration VideoClip::reflection_ = RegisterType<VideoClip>("Host.VideoClip")
                                                    .Base<DataAsset>()
                                                    .Module("Host")
                                                    .Field("file", &VideoClip::file_)
                                                    .Field("length", &VideoClip::length_)
                                                    .Field("frameRate", &VideoClip::frameRate_)
                                                    .Field("width", &VideoClip::width_)
                                                    .Field("height", &VideoClip::height_);

std::uint64_t VideoClip::frameCount() const {
    // Written as negated comparisons so that NaN gives 0 as well; 2.5 seconds at 30 frames a
    // second give 75.
    if (!(length_ > 0.0) || !(frameRate_ > 0.0)) return 0;
    return static_cast<std::uint64_t>(std::llround(length_ * frameRate_));
}

std::shared_ptr<VideoClip> VideoClip::ForUrl(std::string_view url) {
    // The query goes before the search for a slash, as it may hold one: "clips/intro.mp4?from=a/b"
    // leaves "clips/intro.mp4", which loads "Videos/intro". With neither mark, npos keeps the
    // whole text.
    url = url.substr(0, std::min(url.find('?'), url.find('#')));
    const auto slash = url.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? url : url.substr(slash + 1);
    // Cuts at the last dot only, so "intro.v2.mp4" becomes "intro.v2"; a name without a dot stays
    // whole.
    file = file.substr(0, file.rfind('.'));
    // Only a plain file name leads into the entries: nothing of the URL can reach another folder.
    if (file.empty() || file == "." || file == "..") return nullptr;
    return Resources::Load<VideoClip>("Videos/" + std::string(file));
}

}  // namespace Host
