/*
 * Turns a sound file into shared, read-only ClipData. FromFile looks in the cache, then checks the
 * file's size, reads it and hands the bytes to FromBytes, which picks a decoder and reports
 * failure as text. g_mutex guards g_cache and is held only around the map, so a long decode does
 * not block other loads.
 */
#include "host/audio/ClipLoader.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "host/assets/ContentFile.h"
#include "host/audio/VorbisReader.h"
#include "host/audio/WavReader.h"
#include "host/storage/AtomicFile.h"

namespace Host::ClipLoader {

namespace {
std::mutex g_mutex;
// Weak entries do not keep a clip alive. The key is the path as given, so two spellings of one
// file are two entries.
std::map<std::string, std::weak_ptr<const ClipData>> g_cache;
}  // namespace

Result FromBytes(std::string bytes, bool streamed) {
    auto clip = std::make_shared<ClipData>();
    std::string why;
    if (bytes.empty())
        why = "the file is empty";
    else if (WavReader::Looks(bytes))
        why = WavReader::Decode(bytes, *clip);
    else if (VorbisReader::Looks(bytes))
        why = streamed ? VorbisReader::Probe(std::move(bytes), *clip) : VorbisReader::Decode(bytes, *clip);
    else
        why = "neither a WAVE nor an Ogg file";
    if (!why.empty()) return {nullptr, why};
    if (clip->frames == 0) return {nullptr, "it holds no sound"};
    return {std::move(clip), {}};
}

Result FromFile(const std::string& path, bool streamed) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_cache.find(path); it != g_cache.end()) {
            if (auto clip = it->second.lock()) return {std::move(clip), {}};
            g_cache.erase(it);
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, "the file is missing"};
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, ec.message()};
    if (size > ContentFile::kMaxBytes)
        return {nullptr, std::to_string(size) + " bytes is more than the " + std::to_string(ContentFile::kMaxBytes) +
                             " a clip may hold"};
    auto bytes = ReadWholeFile(path, ContentFile::kMaxBytes);
    if (!bytes) return {nullptr, "the file cannot be read"};
    Result r = FromBytes(std::move(*bytes), streamed);
    // Failures are not cached, so a later call tries the file again. Two threads loading one path
    // at once each get a valid clip, and the later store stays in the cache.
    if (r.clip) {
        std::lock_guard lock(g_mutex);
        // Files nothing holds any more leave the cache as new ones come in.
        std::erase_if(g_cache, [](const auto& entry) { return entry.second.expired(); });
        g_cache[path] = r.clip;
    }
    return r;
}

}  // namespace Host::ClipLoader
