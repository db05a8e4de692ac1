/*
 * Encodes in a single pass: it sets up the encoder, writes the three header packets, feeds the
 * samples in blocks and drains finished packets after each block. Samples go into the analysis
 * state, come out as packets, and the Ogg stream gathers these into pages that Append adds to one
 * string in memory.
 */
#include "app/soundgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace Brask::SoundGen {

namespace {
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}
}  // namespace

std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality, std::string& error) {
    vorbis_info info;
    vorbis_info_init(&info);
    // The 1 is the channel count. Only `info` exists at this point, so it alone is cleared on
    // refusal.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the encoder refuses a rate of " + std::to_string(rate) + " at that quality";
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "brask soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x42524153);  // fixed: the same input gives the same file

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers out even if their page is not full, so that the audio begins on
    // a fresh page, as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    constexpr std::size_t kBlock = 1024;
    // The loop has no bound of its own because it needs one turn past the samples to signal the
    // end: 2500 samples go in as 1024, 1024, 452 and then 0.
    for (std::size_t at = 0;; at += kBlock) {
        const std::size_t n = at < samples.size() ? std::min(kBlock, samples.size() - at) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            // The buffer belongs to libvorbis, with one array per channel.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                      samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        bool ended = false;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Unlike a flush, this gives out a page only once enough has gathered, so packets
                // may wait here for later blocks.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0 || ended) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Torn down in reverse order of setup: `dsp` refers to `info`, which must outlive it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace Brask::SoundGen
