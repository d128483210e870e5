#include "engine/audio/Synth.h"

namespace zr {

void Synth::MixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
    if (offset < 0) offset = 0;
    size_t need = static_cast<size_t>(offset) + src.size();
    if (dst.size() < need) dst.resize(need, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(offset) + i] += src[i] * gain;
}

namespace {
// How many samples a fade of `ms` takes in a clip of n samples (at most half of it).
size_t FadeSamples(float ms, size_t n) {
    return std::min(n / 2, static_cast<size_t>(ms * 0.001f * Synth::kRate) + 1);
}
// Raised-cosine ramps: the first and last samples are exactly zero, so a clip never clicks.
float Ramp(size_t i, size_t len) {
    return 0.5f - 0.5f * std::cos(Synth::kPi * static_cast<float>(i) / static_cast<float>(len));
}
}  // namespace

void Synth::FadeEnds(Buffer& b, float fadeInMs, float fadeOutMs) {
    const size_t n = b.size();
    const size_t in = FadeSamples(fadeInMs, n), out = FadeSamples(fadeOutMs, n);
    for (size_t i = 0; i < in; ++i) b[i] *= Ramp(i, in);
    for (size_t i = 0; i < out; ++i) b[n - 1 - i] *= Ramp(i, out);
}

void Synth::Finish(Buffer& b, float peak, float fadeInMs, float fadeOutMs) {
    if (b.empty()) return;
    // Remove DC and sub-audible rumble that a recipe's envelopes or glides leave behind.
    OnePole hp(18.0f);
    for (float& s : b) s = hp.High(s);

    const size_t n = b.size();
    const size_t in = FadeSamples(fadeInMs, n), out = FadeSamples(fadeOutMs, n);
    FadeEnds(b, fadeInMs, fadeOutMs);
    // Whatever offset is left goes out in the shape of the window, which keeps the ends at zero.
    // Four running sums, so the additions do not wait on each other.
    double part[4] = {0, 0, 0, 0};
    size_t i4 = 0;
    for (; i4 + 4 <= n; i4 += 4)
        for (int k = 0; k < 4; ++k) part[k] += b[i4 + static_cast<size_t>(k)];
    for (; i4 < n; ++i4) part[0] += b[i4];
    double sum = part[0] + part[1] + part[2] + part[3];
    double wsum = static_cast<double>(n - in - out);
    for (size_t i = 0; i < in; ++i) wsum += Ramp(i, in);
    for (size_t i = 0; i < out; ++i) wsum += Ramp(i, out);
    if (wsum > 0) {
        float k = static_cast<float>(sum / wsum);
        for (size_t i = 0; i < in; ++i) b[i] -= k * Ramp(i, in);
        for (size_t i = in; i + out < n; ++i) b[i] -= k;
        for (size_t i = 0; i < out; ++i) b[n - 1 - i] -= k * Ramp(i, out);
    }
    float peaks[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < n; ++i) peaks[i & 3] = std::max(peaks[i & 3], std::fabs(b[i]));
    float p = std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
    if (p > 1e-9f) {
        float g = std::clamp(peak, 0.01f, 0.98f) / p;
        for (float& s : b) s *= g;
    }
}

}  // namespace zr
