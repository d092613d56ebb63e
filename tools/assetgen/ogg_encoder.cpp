/*
 * Turns interleaved float samples into a complete Ogg Vorbis file in memory. Samples pass block by
 * block through the Vorbis analysis state, which yields packets; the Ogg stream gathers these into
 * pages, whose bytes are appended to the result. The three header packets go in before the audio,
 * and a zero-length write after the last block makes the encoder release its tail and mark the end
 * of the stream.
 */
#include "ogg_encoder.hpp"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kSerial = 0x53423031;
constexpr long kBlock = 1024;

void appendPage(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<unsigned char> encodeOgg(const Pcm& pcm, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.sampleRate, quality) != 0)
        throw std::runtime_error("vorbis encoder refused its settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "steel barrage assetgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::vector<unsigned char> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces out even a part-filled page, so audio starts on a fresh page, as Vorbis in
    // Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    const long frames = static_cast<long>(pcm.frames());
    long done = 0;
    bool finished = false;
    while (!finished) {
        // For 2500 frames n runs 1024, 1024, 452, then 0; empty input goes straight to 0.
        long n = std::min(kBlock, frames - done);
        if (n > 0) {
            // The encoder takes one array per channel: in stereo, frame 5 comes from samples 10
            // and 11.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = pcm.samples[static_cast<std::size_t>((done + i) * pcm.channels + c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page came out above, after writing what the
        // stream still holds.
        if (n <= 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
            finished = true;
        }
    }

    // The analysis state points to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace assetgen
