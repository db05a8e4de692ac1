/*
 * Walks the chunks of a WAVE file held in memory and turns its samples into floats, channels
 * interleaved. Decode gathers the format, finds the sample bytes, checks the format against the
 * limits and then converts with Sample, which relies on those checks. `out` is written after the
 * last check, so a refused file leaves it as it was.
 */
#include "host/audio/WavReader.h"

#include <cstdint>
#include <cstring>

namespace Host::WavReader {

namespace {
// Low byte first whatever the host's order. The bytes are widened before the shift, since 0x80 or
// more moved up by 24 would overflow an int.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
// With this tag the real format stands further on in the chunk, where Decode fetches it.
constexpr std::uint16_t kExtensible = 0xFFFE;

// One sample as a float in [-1, 1].
float Sample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        std::uint32_t u = U32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        if (!(f == f)) return 0.0f;  // NaN
        return f < -1.0f ? -1.0f : f > 1.0f ? 1.0f : f;
    }
    switch (bits) {
        // Unsigned, with silence at 128: 0xC0 gives (192 - 128) / 128 = 0.5.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        // The three bytes fill the top of the word so that the sign bit lands in place: 00 00 80
        // becomes 0x80000000, which is -1.
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}
}  // namespace

bool Looks(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

std::string Decode(std::string_view bytes, ClipData& out) {
    if (bytes.empty()) return "the file is empty";
    if (!Looks(bytes)) return "not a RIFF WAVE file";
    const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 12;
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, align = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    while (at + 8 <= size) {
        const unsigned char* chunk = base + at;
        const std::uint32_t length = U32(chunk + 4);
        // The loop condition has made sure of the 8 header bytes, so this subtraction cannot wrap.
        if (length > size - at - 8) return "a chunk runs past the end of the file";
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return "the format chunk is too short";
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            align = U16(body + 12);
            bits = U16(body + 14);
            if (format == kExtensible) {
                if (length < 40) return "the extended format chunk is too short";
                format = U16(body + 24);  // the sub-format's first two bytes
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends at the samples, so a format chunk that follows them counts as missing.
            data = body;
            dataSize = length;
            break;
        }
        // Chunks start on even offsets: a length of 3 moves on by 8 + 3 + 1 = 12.
        at += 8 + static_cast<std::size_t>(length) + (length & 1u);
    }
    if (!haveFormat) return "no format chunk";
    if (!data) return "no data chunk";
    if (format != kPcm && format != kFloat) return "unsupported sample format " + std::to_string(format);
    const bool isFloat = format == kFloat;
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return "unsupported sample size of " + std::to_string(bits) + " bits";
    if (channels < 1 || channels > ClipLimits::kMaxChannels)
        return "unsupported channel count " + std::to_string(channels);
    if (rate < static_cast<std::uint32_t>(ClipLimits::kMinFrequency) ||
        rate > static_cast<std::uint32_t>(ClipLimits::kMaxFrequency))
        return "unsupported sample rate " + std::to_string(rate);
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8u);
    if (align != frameBytes) return "the block alignment does not match the sample size";
    // Neither factor of the divisor can be zero after the checks above. A partial last frame is
    // dropped: 7 bytes of 16-bit stereo are one frame.
    const std::size_t frames = dataSize / frameBytes;
    // Counts samples over both channels, and comes before the resize so that an oversized file
    // takes no memory.
    if (static_cast<std::int64_t>(frames * channels) > ClipLimits::kMaxDecodedSamples)
        return "too long to decode whole";

    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.frames = static_cast<std::int64_t>(frames);
    // A clip that held a file for streaming must not keep it beside the decoded samples.
    out.encoded.clear();
    out.samples.resize(frames * channels);
    const std::size_t step = bits / 8u;
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = Sample(data + i * step, bits, isFloat);
    return {};
}

}  // namespace Host::WavReader
