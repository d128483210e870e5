#include "engine/audio/SynthParts.h"

#include <cstdint>

namespace zr {

namespace {
// How many samples of a shape that starts at `at` and lasts `dur` seconds fit in b. A shape that
// runs past the end is cut there: the buffer's length is the recipe's decision.
size_t Span(const Synth::Buffer& b, float at, float dur) {
    long start = std::lround(at * Synth::kRate);
    if (start < 0 || static_cast<size_t>(start) >= b.size()) return 0;
    size_t count = static_cast<size_t>(Synth::Samples(dur));
    return std::min(count, b.size() - static_cast<size_t>(start));
}
size_t Start(float at) {
    return static_cast<size_t>(std::max(0L, std::lround(at * Synth::kRate)));
}
}  // namespace

void SynthParts::AddModal(Buffer& b, float at, const std::vector<Partial>& partials, float gain, float hold) {
    const size_t s0 = Start(at);
    const size_t attack = static_cast<size_t>(0.0005f * Synth::kRate);
    const float releaseSamples = 0.06f * Synth::kRate;
    const size_t held = hold > 0 ? static_cast<size_t>(hold * Synth::kRate) : SIZE_MAX;
    // Each partial is a damped two-pole resonator, amp * r^i * sin(w i), two multiplies a sample.
    // Up to eight run side by side in one loop: independent chains keep the processor busy where
    // one chain alone would wait on its own previous sample.
    constexpr int kMax = 8;
    float c[kMax] = {}, r2[kMax] = {}, prev[kMax] = {}, cur[kMax] = {};
    size_t end[kMax] = {};
    int count = 0;
    size_t longest = 0;
    for (const Partial& p : partials) {
        if (count == kMax) break;
        if (p.hz >= 0.45f * Synth::kRate || p.tau <= 0) continue;
        // A partial is done once it has decayed by 60 dB (or been released).
        float dur = p.tau * 6.9f;
        if (hold > 0) dur = std::min(dur, hold + 0.06f);
        const double w = 2.0 * 3.14159265358979 * p.hz / Synth::kRate;
        const double r = std::exp(-1.0 / (p.tau * Synth::kRate));
        c[count] = static_cast<float>(2.0 * r * std::cos(w));
        r2[count] = static_cast<float>(r * r);
        cur[count] = static_cast<float>(r * std::sin(w)) * p.amp * gain;
        end[count] = Span(b, at, dur);
        longest = std::max(longest, end[count]);
        ++count;
    }
    for (size_t i = 1; i < longest; ++i) {
        float sum = 0;
        for (int k = 0; k < count; ++k) {
            float live = i < end[k] ? 1.0f : 0.0f;
            sum += cur[k] * live;
            float next = c[k] * cur[k] - r2[k] * prev[k];
            prev[k] = cur[k];
            cur[k] = next;
        }
        float ramp = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        if (i > held) ramp = std::max(0.0f, 1.0f - static_cast<float>(i - held) / releaseSamples);
        b[s0 + i] += sum * ramp;
    }
}

void SynthParts::AddBurst(Buffer& b, float at, float dur, float hz, float q, float attack, float tau,
                          float gain, Synth::Noise& noise) {
    const size_t s0 = Start(at);
    const size_t n = Span(b, at, dur);
    // The last 3 ms fade out, so a burst cut short by its length does not click.
    const float fade = 0.003f * Synth::kRate;
    Synth::Svf f(hz, q);
    Synth::Decay decay(tau);
    const size_t rise = std::max<size_t>(1, static_cast<size_t>(std::max(attack, 1e-4f) * Synth::kRate));
    for (size_t i = 0; i < n; ++i) {
        float env = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : decay.Next();
        env *= std::min(1.0f, static_cast<float>(n - i) / fade);
        b[s0 + i] += f.Band(noise.White()) * env * gain;
    }
}

void SynthParts::AddGrains(Buffer& b, float from, float to, int count, float loHz, float hiHz, float gain,
                           Synth::Noise& noise) {
    for (int g = 0; g < count; ++g) {
        float at = noise.Range(from, to);
        float hz = noise.Range(loHz, hiHz);
        float amp = gain * noise.Range(0.3f, 1.0f);
        AddBurst(b, at, 0.02f, hz, 2.0f, 0.0002f, noise.Range(0.001f, 0.004f), amp, noise);
    }
}

void SynthParts::AddClap(Buffer& b, float at, float hz, float gain, Synth::Noise& noise) {
    // A clap is a few reflections of one smack in quick succession, then a short room tail.
    AddBurst(b, at, 0.01f, hz, 1.2f, 0.0003f, 0.002f, gain * 0.8f, noise);
    AddBurst(b, at + 0.008f, 0.01f, hz, 1.2f, 0.0003f, 0.002f, gain * 0.9f, noise);
    AddBurst(b, at + 0.016f, 0.12f, hz, 1.0f, 0.0003f, 0.018f, gain, noise);
}

void SynthParts::AddThump(Buffer& b, float at, float hz0, float hz1, float tau, float gain) {
    const size_t s0 = Start(at);
    const size_t n = Span(b, at, tau * 6.0f);
    const size_t rise = static_cast<size_t>(0.001f * Synth::kRate);
    Synth::Osc osc;
    Synth::Sweep hz(hz0, hz1, tau * 2.0f);
    Synth::Decay decay(tau);
    for (size_t i = 0; i < n; ++i) {
        float env = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : decay.Next();
        b[s0 + i] += osc.Sine(hz.Next()) * env * gain;
    }
}

}  // namespace zr
