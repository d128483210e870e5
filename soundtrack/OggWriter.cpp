/*
 * Encodes one channel of float samples with libvorbis and pages the packets through libogg into a
 * file. The three header packets go out first, then the samples in chunks, each drained before the
 * next, then an end mark. One flag gathers write failures while encoding runs on to the shared
 * clean-up.
 */
#include "soundtrack/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>

namespace zr {

bool OggWriter::Write(const std::string& path, const Synth::Buffer& samples, float quality,
                      const std::string& title) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "AUDIO: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, Synth::kRate, quality) != 0) {
        std::fprintf(stderr, "AUDIO: the Vorbis encoder refused quality %.2f\n", quality);
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed stream serial number, so the same music makes the same file.
    ogg_stream_init(&os, 0x5A52);

    bool ok = true;
    // After one failed write, ok short-circuits and no later page is written.
    auto put = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
                       static_cast<size_t>(page.header_len);
        ok = ok && std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) ==
                       static_cast<size_t>(page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing ends the header pages here, so the audio starts on a fresh page, as Ogg Vorbis
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) put(page);

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) put(page);
            }
        }
    };
    // For example, 10000 samples go in as 4096, 4096 and 1808.
    const size_t chunk = 4096;
    for (size_t at = 0; at < samples.size(); at += chunk) {
        const size_t n = std::min(chunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero samples marks the end of input; the drain after it takes out the blocks still held back
    // and the last page.
    vorbis_analysis_wrote(&vd, 0);
    drain();

    // Cleared in reverse order of set-up; vi goes last because vd points to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose stands first so that it runs even after a failed write; it also reports buffered data
    // that could not be flushed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "AUDIO: writing %s failed\n", path.c_str());
    return ok;
}

}  // namespace zr
