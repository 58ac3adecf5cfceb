/*
 * Signals go to disk and come back through libsndfile, as mono on writing and reduced to the first
 * channel on reading. Failures are reported as text, not exceptions, and each opened handle is
 * closed before its function returns.
 */
#include "tools/soundgen/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace soundgen {

namespace {
// Vorbis quality 0..1; 0.4 keeps the menu loop clean at a fraction of WAV size.
constexpr double VorbisQuality = 0.4;
}  // namespace

std::string WriteSound(const std::filesystem::path& file, const Signal& signal, FileKind kind) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = signal.rate();
    info.format = kind == FileKind::Wav16 ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    // With no handle to ask, a null argument fetches the error of the failed open.
    if (!f) return sf_strerror(nullptr);
    if (kind == FileKind::OggVorbis) {
        // The encoder takes its quality setting only before the first samples are written.
        double quality = VorbisQuality;
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // Clip rather than wrap if a recipe ever overshoots.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(signal.size());
    const sf_count_t written = sf_writef_float(f, signal.samples().data(), frames);
    // A short write counts as failure. The text is copied before closing, since closing frees the
    // handle it comes from.
    std::string error = written == frames ? "" : sf_strerror(f);
    sf_close(f);
    return error;
}

// On success `error` is left untouched, so pass it in empty. On failure the result is an empty
// Signal whose nonzero rate keeps seconds() valid.
Signal ReadSound(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return Signal(22050, 0.0);
    }
    std::vector<float> all;
    std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
    for (sf_count_t got; (got = sf_readf_float(f, chunk.data(), 4096)) > 0;) {
        // Frames are interleaved, so stepping by the channel count picks the first channel.
        for (sf_count_t i = 0; i < got; ++i) all.push_back(chunk[static_cast<std::size_t>(i * info.channels)]);
    }
    sf_close(f);
    Signal out(info.samplerate, static_cast<double>(all.size()) / info.samplerate);
    // The length passed through seconds and back, so the copy is bounded by both sizes.
    for (std::size_t i = 0; i < std::min(all.size(), out.size()); ++i) out[i] = all[i];
    return out;
}

}  // namespace soundgen
