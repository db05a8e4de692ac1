// soundgen: makes the game's sounds from app/soundgen/sounds.json: every clip and music loop
// synthesised, encoded as mono Ogg Vorbis and written with its clip entry under the given
// Resources folder (Audio/<name>.ogg and Audio/<name>.json). Run by hand when a description
// changes; its output is committed.
//   soundgen <sounds.json> <Resources folder>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GeneratedFile.h"
#include "app/soundgen/OggWriter.h"
#include "app/soundgen/Synth.h"
#include "host/storage/AtomicFile.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    return Brask::App::WriteGenerated("soundgen", path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen <sounds.json> <Resources folder>\n");
        return 2;
    }
    std::string error;
    const auto text = Host::ReadWholeFile(argv[1], 1u << 20, &error);
    if (!text) {
        std::fprintf(stderr, "soundgen: cannot read %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        std::fprintf(stderr, "soundgen: %s is not a JSON object\n", argv[1]);
        return 1;
    }
    const int rate = doc.value("rate", 22050);
    const float quality = doc.value("quality", 0.0f);
    const std::string folder = std::string(argv[2]) + "/Audio/";
    std::size_t bytes = 0;
    int made = 0;
    auto make = [&](const nlohmann::json& item, bool music) {
        const std::string name = item.value("name", std::string());
        const std::vector<float> samples =
            music ? Brask::SoundGen::RenderMusic(item, rate, error) : Brask::SoundGen::RenderClip(item, rate, error);
        if (samples.empty()) {
            std::fprintf(stderr, "soundgen: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        const std::string ogg = Brask::SoundGen::EncodeVorbis(samples, rate, quality, error);
        if (ogg.empty()) {
            std::fprintf(stderr, "soundgen: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        // Music is long: it decodes as it plays rather than all at once.
        const std::string entry = R"({"asset": "Host.AudioClip", "fields": {"file": )" +
                                  nlohmann::json("Audio/" + name + ".ogg").dump() +
                                  (music ? R"(, "streamed": true}})" : "}}") + "\n";
        if (!Write(folder + name + ".ogg", ogg) || !Write(folder + name + ".json", entry)) return false;
        bytes += ogg.size();
        ++made;
        return true;
    };
    for (const auto& clip : doc.value("clips", nlohmann::json::array()))
        if (!make(clip, false)) return 1;
    for (const auto& music : doc.value("music", nlohmann::json::array()))
        if (!make(music, true)) return 1;
    std::printf("soundgen: %d sounds, %zu bytes\n", made, bytes);
    return 0;
}
