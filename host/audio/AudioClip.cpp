/*
 * Builds clips in two ways: Create fills one from code, while a clip read from content has its
 * reflected fields set first and then AfterLoad fetches the sound they name. Either way data_ ends
 * up holding the shared sound, or null for a clip that is silent.
 */
#include "host/audio/AudioClip.h"

#include "host/assets/ContentFile.h"
#include "host/audio/ClipLoader.h"
#include "host/base/Log.h"
#include "host/storage/Folders.h"

namespace Host {

const TypeRegistration AudioClip::reflection_ = RegisterType<AudioClip>("Host.AudioClip")
                                                    .Base<DataAsset>()
                                                    .Module("Host")
                                                    .Field("length", &AudioClip::length_)
                                                    .Field("file", &AudioClip::file_)
                                                    .Field("streamed", &AudioClip::streamed_)
                                                    .AfterLoad(&AudioClip::AfterLoad);

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->length_ = lengthSeconds;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::shared_ptr<const ClipData> data) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    // Length and streaming are read before data is moved away below. Null data gives a silent clip
    // of length 0; 96000 frames at 48000 per second give 2 seconds.
    clip->length_ = data ? data->length() : 0.0f;
    clip->streamed_ = data && data->streamed();
    clip->data_ = std::move(data);
    return clip;
}

void AudioClip::AfterLoad() {
    // Dropped first, so a failed load cannot leave an earlier sound behind.
    data_.reset();
    if (file_.empty()) return;
    std::string why;
    if (!ContentFile::IsInsidePath(file_)) {
        why = "the path leaves the Resources folder";
    } else {
        ClipLoader::Result r = ClipLoader::FromFile(Folders::Packaged() + "/Resources/" + file_, streamed_);
        why = std::move(r.error);
        data_ = std::move(r.clip);
    }
    if (!data_) {
        Log::Error("Cannot play the audio clip Resources/" + file_ + ": " + why);
        return;
    }
    // The sound's own length replaces the one from content, which stays in use only when there is
    // no file or it fails to load.
    length_ = data_->length();
}

}  // namespace Host
