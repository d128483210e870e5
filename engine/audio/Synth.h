#pragma once
// The building blocks of the sound synthesiser: oscillators, noise, filters, envelopes and buffer
// helpers, all at 44.1 kHz mono float. Recipes (the game's clips and music) are written with them.
// Everything is deterministic: noise comes from its own seeded generator, never the game's.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zr {

class Synth {
public:
    static constexpr int kRate = 44100;
    static constexpr float kDt = 1.0f / static_cast<float>(kRate);
    static constexpr float kPi = 3.14159265358979f;
    static constexpr float kTwoPi = 6.28318530717959f;

    using Buffer = std::vector<float>;

    // Sine of a phase given in turns (0..1 is one cycle); a polynomial good to about -60 dB,
    // several times cheaper than std::sin, which is what the music's many voices need.
    static float Sin01(float phase) {
        float x = Wrap01(phase);
        // Map to [-1, 1) with sin(pi * y) wanted.
        float y = 2.0f * x - 1.0f;
        float p = 4.0f * y * (1.0f - std::fabs(y));
        p = 0.225f * (p * std::fabs(p) - p) + p;
        return -p;
    }
    // The fractional part, in [0, 1). A truncating cast, because std::floor is a library call on
    // the baseline x86-64 target and this runs for every sample of every voice.
    static float Wrap01(float x) {
        float f = x - static_cast<float>(static_cast<int>(x));
        return f < 0.0f ? f + 1.0f : f;
    }
    // Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend the pitch.
    static float Midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
    static int Samples(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }
    static Buffer Make(float seconds) { return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f); }

    // White noise in [-1, 1] from a small xorshift generator with its own seed.
    struct Noise {
        uint32_t state;
        explicit Noise(uint32_t seed = 0x9E3779B9u) : state(seed ? seed : 0x9E3779B9u) {}
        uint32_t Next() {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        }
        float White() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
        // Uniform in [lo, hi].
        float Range(float lo, float hi) {
            return lo + (hi - lo) * (static_cast<float>(Next() >> 8) / 16777216.0f);
        }
        int Int(int lo, int hiExclusive) {
            return hiExclusive <= lo
                       ? lo
                       : lo + static_cast<int>(Next() % static_cast<uint32_t>(hiExclusive - lo));
        }
    };

    // An oscillator with its own phase; the waveform is chosen per call so a voice can morph.
    // Saw and square are band-limited (polyBLEP) so bright tones do not alias.
    struct Osc {
        float phase = 0;
        explicit Osc(float startPhase = 0) : phase(startPhase) {}
        void Advance(float hz) { phase = Wrap01(phase + hz * kDt); }
        float Sine(float hz) {
            float v = Sin01(phase);
            Advance(hz);
            return v;
        }
        float Triangle(float hz) {
            float v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
            Advance(hz);
            return v;
        }
        float Saw(float hz) {
            float dt = std::clamp(hz * kDt, 1e-6f, 0.5f);
            float v = 2.0f * phase - 1.0f - Blep(phase, dt);
            Advance(hz);
            return v;
        }
        // duty in (0, 1): the part of the cycle spent high.
        float Square(float hz, float duty = 0.5f) {
            float dt = std::clamp(hz * kDt, 1e-6f, 0.5f);
            float v = phase < duty ? 1.0f : -1.0f;
            v += Blep(phase, dt);
            float shifted = Wrap01(phase - duty);
            v -= Blep(shifted, dt);
            Advance(hz);
            return v;
        }
        static float Blep(float t, float dt) {
            if (t < dt) {
                t /= dt;
                return t + t - t * t - 1.0f;
            }
            if (t > 1.0f - dt) {
                t = (t - 1.0f) / dt;
                return t * t + t + t + 1.0f;
            }
            return 0.0f;
        }
    };

    // One-pole smoothing filter: Low() for a gentle low-pass, High() for DC and rumble removal.
    struct OnePole {
        float a = 0, z = 0;
        explicit OnePole(float hz = 1000.0f) { Set(hz); }
        void Set(float hz) { a = 1.0f - std::exp(-kTwoPi * std::clamp(hz, 1.0f, 20000.0f) * kDt); }
        float Low(float x) { return z += a * (x - z); }
        float High(float x) { return x - Low(x); }
    };

    // State-variable filter (trapezoidal form): stable while its cutoff moves, so sweeps are
    // safe. Call Set when the cutoff changes (every few dozen samples is plenty).
    struct Svf {
        float g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
        float low = 0, band = 0, high = 0;
        Svf() { Set(1000.0f, 0.707f); }
        Svf(float hz, float q) { Set(hz, q); }
        void Set(float hz, float q) {
            hz = std::clamp(hz, 10.0f, 0.45f * kRate);
            g = std::tan(kPi * hz * kDt);
            k = 1.0f / std::max(q, 0.05f);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        void Process(float x) {
            float v3 = x - ic2;
            float v1 = a1 * ic1 + a2 * v3;
            float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            low = v2;
            band = v1;
            high = x - k * v1 - v2;
        }
        float Low(float x) { return Process(x), low; }
        float High(float x) { return Process(x), high; }
        // Band-pass normalised to unit gain at the centre.
        float Band(float x) { return Process(x), band * k; }
    };

    // Feedback delay (echo) for a sense of space in the music.
    struct Echo {
        std::vector<float> line;
        size_t pos = 0;
        float feedback, wet;
        OnePole damp{3500.0f};
        Echo(float seconds, float feedback_, float wet_)
            : line(static_cast<size_t>(std::max(1, Samples(seconds))), 0.0f),
              feedback(feedback_),
              wet(wet_) {}
        float Process(float x) {
            float d = line[pos];
            line[pos] = x + damp.Low(d) * feedback;
            if (++pos == line.size()) pos = 0;
            return x + d * wet;
        }
    };

    // An exponential decay advanced one sample at a time (one multiply, no exp per sample).
    struct Decay {
        float value = 1.0f, k;
        explicit Decay(float tau) : k(std::exp(-kDt / std::max(tau, 1e-5f))) {}
        float Next() {
            float v = value;
            value *= k;
            return v;
        }
    };
    // An exponential glide from a to b over `samples` samples, then b; one multiply a sample.
    struct Sweep {
        float value, end, k;
        Sweep(float a, float b, float seconds)
            : value(a), end(b), k(std::pow(b / a, 1.0f / std::max(1.0f, seconds * kRate))) {}
        float Next() {
            float v = value;
            if ((k > 1.0f && value < end) || (k < 1.0f && value > end)) value *= k;
            return v;
        }
    };

    // ---- Envelopes (t in seconds since the note began).
    // Linear attack, then exponential decay with time constant tau.
    static float Pluck(float t, float attack, float tau) {
        if (t < 0) return 0;
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / tau);
    }
    // Attack, decay to sustain level, hold until dur, then release; 0 outside.
    static float Adsr(float t, float a, float d, float s, float r, float dur) {
        if (t < 0 || t > dur + r) return 0;
        float level;
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1.0f - (1.0f - s) * (t - a) / d;
        else
            level = s;
        if (t > dur) {
            float atRelease = dur < a ? dur / a : (dur < a + d ? 1.0f - (1.0f - s) * (dur - a) / d : s);
            level = atRelease * (1.0f - (t - dur) / r);
        }
        return std::max(0.0f, level);
    }
    // Smooth 0 → 1 → 0 hump over [0, dur] (a raised cosine).
    static float Hump(float t, float dur) {
        if (t <= 0 || t >= dur) return 0;
        return 0.5f - 0.5f * std::cos(kTwoPi * t / dur);
    }
    // Exponential glide from a to b over dur seconds (then holds b).
    static float Glide(float a, float b, float t, float dur) {
        float u = std::clamp(t / std::max(dur, 1e-6f), 0.0f, 1.0f);
        return a * std::pow(b / a, u);
    }

    // ---- Buffers.
    // Adds src into dst starting at sample offset, scaled by gain (grows dst when needed).
    static void MixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
    // Raised-cosine fades over the first fadeInMs and the last fadeOutMs (each at most half the
    // clip): the first and last samples become exactly zero.
    static void FadeEnds(Buffer& b, float fadeInMs, float fadeOutMs);
    // Makes a clip clean: removes DC, fades the ends (ms) and scales the peak to `peak` (< 1).
    static void Finish(Buffer& b, float peak, float fadeInMs = 3.0f, float fadeOutMs = 12.0f);
    // Soft saturation that keeps |x| < 1.
    static float Soft(float x) { return x / (1.0f + std::fabs(x)); }
};

}  // namespace zr
