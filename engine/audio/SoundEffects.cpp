#include "engine/audio/SoundEffects.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SynthParts.h"

// Each recipe models what makes the real sound recognisable: a struck object is a few decaying
// partials (glass high and inharmonic, wood low and short), a splash is a noise burst with
// bubbles that rise in pitch, an explosion is a thump under noise whose brightness falls, and
// mechanical sounds are trains of tiny clicks. Every recipe seeds its own noise, so a clip is
// the same on every run and every machine.

namespace zr {

namespace {
using B = Synth::Buffer;
using P = SynthParts;
using Noise = Synth::Noise;
constexpr float kDt = Synth::kDt;

B Button() {
    B b = Synth::Make(0.08f);
    Noise n(11);
    P::AddModal(b, 0, {{1750, 1.0f, 0.010f}, {3100, 0.45f, 0.005f}, {520, 0.35f, 0.012f}}, 1.0f);
    P::AddBurst(b, 0, 0.006f, 4000, 0.8f, 0.0002f, 0.0012f, 0.5f, n);
    return b;
}

B BallCollision() {
    B b = Synth::Make(0.22f);
    Noise n(12);
    P::AddThump(b, 0, 170, 75, 0.045f, 1.0f);
    P::AddBurst(b, 0, 0.02f, 900, 0.7f, 0.0003f, 0.004f, 0.5f, n);
    return b;
}

B BallVBall() {
    B b = Synth::Make(0.16f);
    Noise n(13);
    P::AddModal(b, 0, {{540, 1.0f, 0.028f}, {1330, 0.4f, 0.012f}, {2210, 0.15f, 0.006f}}, 1.0f);
    P::AddBurst(b, 0, 0.01f, 2500, 0.8f, 0.0002f, 0.002f, 0.4f, n);
    return b;
}

// Glass: high, inharmonic, long-ringing partials.
B ObjVGlass() {
    B b = Synth::Make(0.45f);
    Noise n(14);
    P::AddModal(b, 0, {{2350, 1.0f, 0.11f}, {3890, 0.6f, 0.07f}, {5620, 0.38f, 0.045f}, {7150, 0.2f, 0.03f}},
                1.0f);
    P::AddBurst(b, 0, 0.01f, 6000, 1.0f, 0.0002f, 0.0015f, 0.5f, n);
    return b;
}

// Shatter: a crack, then shards ringing as they fall, thinning out over time.
B BreakGlass(uint32_t seed) {
    B b = Synth::Make(1.0f);
    Noise n(seed);
    P::AddBurst(b, 0, 0.25f, 3500, 0.6f, 0.0005f, 0.035f, 0.9f, n);
    P::AddBurst(b, 0.005f, 0.15f, 7500, 0.9f, 0.0005f, 0.03f, 0.6f, n);
    const int shards = 55 + n.Int(0, 20);
    for (int i = 0; i < shards; ++i) {
        // Exponentially distributed start times: most shards land early.
        float at = -0.18f * std::log(std::max(1e-4f, n.Range(0.0f, 1.0f)));
        if (at > 0.8f) continue;
        float hz = n.Range(2200, 9000);
        float amp = n.Range(0.15f, 0.45f) * std::exp(-at * 2.5f);
        P::AddModal(b, at, {{hz, 1.0f, n.Range(0.008f, 0.05f)}, {hz * n.Range(1.4f, 2.3f), 0.4f, 0.01f}},
                    amp);
    }
    P::AddGrains(b, 0.02f, 0.6f, 90, 4000, 10000, 0.25f, n);
    return b;
}

// A rising three-note chime with a sprinkle of sparkle.
B StarAppear() {
    B b = Synth::Make(1.0f);
    Noise n(15);
    const float notes[] = {Synth::Midi(88), Synth::Midi(92), Synth::Midi(95), Synth::Midi(100)};
    for (int i = 0; i < 4; ++i) {
        float f = notes[i];
        P::AddModal(b, 0.065f * i, {{f, 1.0f, 0.22f}, {f * 2.0f, 0.25f, 0.09f}, {f * 3.01f, 0.1f, 0.05f}},
                    0.5f + 0.1f * i);
    }
    for (int i = 0; i < 14; ++i)
        P::AddModal(b, n.Range(0.1f, 0.6f), {{n.Range(5000, 10000), 1.0f, n.Range(0.01f, 0.04f)}},
                    n.Range(0.05f, 0.15f));
    return b;
}

// The classic pick-up: a short low note, then a longer higher one. Each note is a bright
// pulse-like tone written as its harmonics, every one below 15 kHz: nothing folds back around the
// Nyquist frequency, so the coin rings clean instead of with the hard, inharmonic edge a naive
// square wave has at these pitches.
B Coin() {
    // Harmonic k of a 30 % pulse has amplitude |sin(pi k 0.3)| / k; above 5.5 kHz they roll off
    // as under the one-pole filter this replaces. Each harmonic is a rotating phasor (exact, and
    // a few multiplies a sample), and each note starts and stops over a millisecond or two, so
    // its edges do not splash noise across the spectrum either.
    auto note = [](B& b, float at, float len, float f, float tau) {
        const size_t s0 = static_cast<size_t>(at * Synth::kRate);
        const size_t n = std::min(b.size() - s0, static_cast<size_t>(len * Synth::kRate));
        struct Harmonic {
            float amp, c, s, dc, ds;
        };
        std::vector<Harmonic> hs;
        for (int k = 1; k * f < 15000.0f; ++k) {
            const double hz = k * static_cast<double>(f);
            float amp = 0.6f * std::fabs(std::sin(Synth::kPi * static_cast<float>(k) * 0.3f)) /
                        static_cast<float>(k) * 4.0f / Synth::kPi;
            if (k == 1) amp += 0.4f;
            amp /= std::sqrt(1.0f + static_cast<float>((hz / 5500.0) * (hz / 5500.0)));
            const double w = 2.0 * 3.14159265358979 * hz / Synth::kRate;
            hs.push_back({amp, 1.0f, 0.0f, static_cast<float>(std::cos(w)), static_cast<float>(std::sin(w))});
        }
        const float attack = 0.001f * Synth::kRate, release = 0.002f * Synth::kRate;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) * kDt;
            float env = tau > 0 ? std::exp(-t / tau) : 1.0f;
            env *= std::min(1.0f, static_cast<float>(i) / attack) *
                   std::min(1.0f, static_cast<float>(n - i) / release);
            float v = 0;
            for (Harmonic& h : hs) {
                v += h.amp * h.s;
                const float c = h.c * h.dc - h.s * h.ds;
                h.s = h.s * h.dc + h.c * h.ds;
                h.c = c;
            }
            b[s0 + i] += v * env;
        }
    };
    B b = Synth::Make(0.42f);
    note(b, 0.0f, 0.072f, 988.0f, 0.0f);
    note(b, 0.07f, 0.35f, 1319.0f, 0.11f);
    return b;
}

// Wood on wood: low partials, very short.
B ObjVObj() {
    B b = Synth::Make(0.25f);
    Noise n(16);
    P::AddModal(b, 0, {{205, 1.0f, 0.05f}, {560, 0.55f, 0.025f}, {1230, 0.3f, 0.012f}, {2100, 0.12f, 0.006f}},
                1.0f);
    P::AddBurst(b, 0, 0.03f, 1200, 0.7f, 0.0003f, 0.006f, 0.6f, n);
    return b;
}

// Boing: a tone whose pitch wobbles fast and settles as the spring rings down.
B Spring() {
    Synth::Osc osc, wob;
    return P::Render(0.75f, [&](float t) {
        float base = Synth::Glide(170, 260, t, 0.5f);
        float f = base * (1.0f + 0.45f * wob.Sine(11.0f) * std::exp(-t / 0.22f));
        float v = 0.7f * osc.Triangle(f) + 0.3f * Synth::Sin01(osc.phase * 2.0f);
        return v * Synth::Pluck(t, 0.004f, 0.22f);
    });
}

// Balloon bump: a soft rubbery thump with a little squeak of the skin.
B ObjVBallon() {
    B b = Synth::Make(0.28f);
    Noise n(17);
    P::AddThump(b, 0, 140, 95, 0.06f, 1.0f);
    P::AddBurst(b, 0.005f, 0.08f, 950, 6.0f, 0.004f, 0.02f, 0.35f, n);
    return b;
}

// A shimmering rising sweep (frequency modulation, tremolo).
B Teleport() {
    Synth::Osc car, mod, trem;
    Noise n(18);
    Synth::Svf air(6000, 0.8f);
    return P::Render(0.85f, [&](float t) {
        float f = Synth::Glide(260, 2300, t, 0.7f);
        float index = 2.5f * std::exp(-t / 0.4f) + 0.3f;
        float m = mod.Sine(f * 1.5f) * index;
        car.phase += m * 0.02f;
        float v = car.Sine(f);
        float tr = 0.75f + 0.25f * trem.Sine(16.0f);
        float sparkle = air.Band(n.White()) * 0.25f * t;
        return (v * tr + sparkle) * Synth::Hump(t, 0.85f);
    });
}

// Splash into water: the splash itself, then bubbles rising in pitch.
B Water() {
    B b = Synth::Make(0.75f);
    Noise n(19);
    P::AddBurst(b, 0, 0.5f, 1400, 0.7f, 0.006f, 0.1f, 0.9f, n);
    P::AddBurst(b, 0, 0.2f, 4500, 0.9f, 0.003f, 0.05f, 0.4f, n);
    P::AddThump(b, 0, 120, 70, 0.05f, 0.4f);
    for (int i = 0; i < 11; ++i) {
        float at = n.Range(0.04f, 0.5f);
        float f0 = n.Range(450, 1300);
        size_t s0 = static_cast<size_t>(at * Synth::kRate);
        Synth::Osc osc;
        float amp = n.Range(0.15f, 0.35f);
        for (size_t k = 0; k < static_cast<size_t>(0.06f * Synth::kRate) && s0 + k < b.size(); ++k) {
            float t = static_cast<float>(k) * kDt;
            b[s0 + k] += osc.Sine(f0 * (1.0f + 6.0f * t)) * Synth::Pluck(t, 0.002f, 0.018f) * amp;
        }
    }
    return b;
}

// A single drop: a short upward "plink" and its faint echo.
B WaterDrop() {
    Synth::Osc a, c;
    return P::Render(0.32f, [&](float t) {
        float v = a.Sine(Synth::Glide(650, 1700, t, 0.035f)) * Synth::Pluck(t, 0.001f, 0.035f);
        float t2 = t - 0.11f;
        if (t2 > 0) v += 0.3f * c.Sine(Synth::Glide(900, 2000, t2, 0.03f)) * Synth::Pluck(t2, 0.001f, 0.025f);
        return v;
    });
}

// Filling a glass: a resonance rises as the air column above the water gets shorter.
B WaterFilling() {
    Noise n(20), wobble(21);
    Synth::Svf body, hiss(5000, 0.7f);
    Synth::OnePole gurgle(7.0f);
    int k = 0;
    return P::Render(2.5f, [&](float t) {
        if (k++ % 32 == 0) body.Set(Synth::Glide(480, 1900, t, 2.5f), 7.0f);
        float g = 0.6f + 3.0f * std::fabs(gurgle.Low(wobble.White()));
        float v = body.Band(n.White()) * g + hiss.Band(n.White()) * 0.12f;
        float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (2.5f - t) / 0.25f);
        return v * env;
    });
}

// Balloon pop / ball burst: a sharp snap with a low kick.
B BallExplose() {
    B b = Synth::Make(0.3f);
    Noise n(22);
    P::AddBurst(b, 0, 0.2f, 1600, 0.6f, 0.0003f, 0.025f, 1.0f, n);
    P::AddBurst(b, 0, 0.05f, 5000, 0.8f, 0.0002f, 0.006f, 0.5f, n);
    P::AddThump(b, 0, 110, 60, 0.03f, 0.5f);
    return b;
}

// Explosion: a deep thump under a roar whose brightness falls, plus debris crackle.
B Explosion(uint32_t seed, float dur, float size) {
    B b = Synth::Make(dur);
    Noise n(seed);
    P::AddThump(b, 0, 75 / size, 32, 0.28f * size, 1.0f);
    Synth::Svf roar;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) roar.Set(Synth::Glide(3500, 180, t, 0.9f * size), 0.6f);
        b[i] += roar.Low(n.White()) * Synth::Pluck(t, 0.004f, 0.32f * size) * 1.1f;
    }
    P::AddGrains(b, 0.05f, 0.9f * dur, static_cast<int>(70 * size), 800, 4000, 0.25f, n);
    return b;
}

// Firework: a short launch hiss, the burst, then a long sparkling crackle.
B FireWork() {
    B b = Synth::Make(1.7f);
    Noise n(23);
    Synth::Svf hiss;
    for (size_t i = 0; i < static_cast<size_t>(0.35f * Synth::kRate); ++i) {
        float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) hiss.Set(Synth::Glide(1500, 5000, t, 0.35f), 1.5f);
        b[i] += hiss.Band(n.White()) * Synth::Hump(t, 0.35f) * 0.35f;
    }
    P::AddThump(b, 0.36f, 90, 40, 0.12f, 0.9f);
    P::AddBurst(b, 0.36f, 0.8f, 900, 0.5f, 0.002f, 0.12f, 1.0f, n);
    P::AddGrains(b, 0.45f, 1.55f, 160, 2000, 8000, 0.3f, n);
    return b;
}

B FireWorkFly() {
    Synth::Osc whistle, vib;
    Noise n(24);
    Synth::Svf hiss(4500, 0.8f);
    return P::Render(1.1f, [&](float t) {
        float f = Synth::Glide(700, 2300, t, 1.0f) * (1.0f + 0.01f * vib.Sine(9.0f));
        float v = 0.6f * whistle.Sine(f) + 0.5f * hiss.Band(n.White());
        return v * Synth::Hump(t, 1.1f);
    });
}

B FireWorkActive() {
    B b = Synth::Make(1.5f);
    Noise n(25);
    P::AddThump(b, 0, 85, 38, 0.1f, 0.9f);
    P::AddBurst(b, 0, 0.5f, 1200, 0.5f, 0.001f, 0.07f, 1.0f, n);
    P::AddGrains(b, 0.12f, 1.35f, 220, 2500, 9000, 0.35f, n);
    return b;
}

// A snore: a rattling breath in, then a softer breath out. The rattle is the soft palate
// flapping in the air stream, 25 to 32 times a second and never quite regularly: each flap is a
// puff of pressure that starts sharply and dies away, heard through the throat's and the nose's
// resonances, with the low thud of the flaps themselves under it.
B Snoring() {
    Noise n(39);
    Synth::Svf throat(480, 3.0f), nose(1100, 2.5f), upper(2600, 2.0f), out(900, 1.2f);
    Synth::OnePole dark(1400), thud(140);
    float flap = 0, rate = 26;
    return P::Render(2.4f, [&](float t) {
        float v = 0;
        if (t < 1.3f) {
            const float env = Synth::Hump(t, 1.3f);
            flap += rate * kDt;
            if (flap >= 1.0f) {
                flap -= 1.0f;
                rate = (25.0f + 7.0f * env) * (1.0f + 0.12f * n.White());
            }
            // The puff of one flap: sharp start, gone before the next.
            const float puff = std::exp(-7.0f * flap);
            const float src = dark.Low(n.White()) * (0.15f + puff);
            v = (throat.Band(src) + 0.6f * nose.Band(src) + 0.2f * upper.Band(src) +
                 1.2f * thud.Low(puff - 0.14f)) *
                env;
        } else if (t > 1.5f) {
            v = out.Band(n.White()) * Synth::Hump(t - 1.5f, 0.85f) * 0.3f;
        }
        return v;
    });
}

// Chewing: a few bites, each a crunch of grit over a soft wet squelch.
B Chew(uint32_t seed, int bites, float gap) {
    B b = Synth::Make(bites * gap + 0.2f);
    Noise n(seed);
    for (int i = 0; i < bites; ++i) {
        float at = 0.02f + i * gap + n.Range(-0.02f, 0.02f);
        P::AddGrains(b, at, at + 0.09f, 40, 1200, 3200, 0.5f, n);
        P::AddBurst(b, at + 0.02f, 0.15f, 450, 1.5f, 0.03f, 0.04f, 0.5f, n);
    }
    return b;
}

// Biting an apple: a crisp loud crack, then chewing crunches.
B AnTao(uint32_t seed, int chews) {
    B b = Synth::Make(0.35f + chews * 0.2f);
    Noise n(seed);
    P::AddBurst(b, 0.01f, 0.06f, 3200, 0.7f, 0.0005f, 0.01f, 0.8f, n);
    P::AddGrains(b, 0.01f, 0.11f, 70, 2500, 5000, 0.8f, n);
    P::AddBurst(b, 0.03f, 0.2f, 900, 1.2f, 0.01f, 0.05f, 0.4f, n);
    for (int i = 0; i < chews; ++i) {
        float at = 0.3f + i * 0.2f;
        P::AddGrains(b, at, at + 0.07f, 30, 1800, 4000, 0.45f, n);
        P::AddBurst(b, at, 0.12f, 700, 1.5f, 0.02f, 0.03f, 0.3f, n);
    }
    return b;
}

// Falling: the cartoon whistle that drops in pitch.
B Falling() {
    Synth::Osc osc, vib;
    return P::Render(1.3f, [&](float t) {
        float f = Synth::Glide(1800, 380, t, 1.25f) * (1.0f + 0.008f * vib.Sine(6.0f));
        float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (1.3f - t) / 0.15f);
        return (osc.Sine(f) + 0.15f * Synth::Sin01(osc.phase * 2.0f)) * env;
    });
}

// A burglar alarm: two tones swapping four times a second.
B Alarm() {
    Synth::Osc osc;
    Synth::OnePole lp(3000), glide(60);
    glide.z = 880.0f;
    return P::Render(1.6f, [&](float t) {
        int step = static_cast<int>(t / 0.25f);
        float f = glide.Low(step % 2 == 0 ? 880.0f : 660.0f);
        return lp.Low(osc.Square(f, 0.5f) * 0.7f + osc.Triangle(f) * 0.3f);
    });
}

B Slap() {
    B b = Synth::Make(0.16f);
    Noise n(26);
    P::AddBurst(b, 0, 0.1f, 2300, 0.8f, 0.0003f, 0.015f, 1.0f, n);
    P::AddBurst(b, 0, 0.1f, 6000, 0.8f, 0.0002f, 0.006f, 0.4f, n);
    P::AddThump(b, 0, 320, 200, 0.014f, 0.6f);
    return b;
}

// A china cup on the floor: bright ring, a thud, and a smaller second bounce.
B CupDrop() {
    B b = Synth::Make(0.5f);
    Noise n(27);
    std::vector<P::Partial> ring = {
        {1850, 1.0f, 0.09f}, {3120, 0.7f, 0.06f}, {4630, 0.4f, 0.04f}, {6900, 0.2f, 0.02f}};
    P::AddModal(b, 0, ring, 0.8f);
    P::AddThump(b, 0, 190, 120, 0.02f, 0.6f);
    P::AddBurst(b, 0, 0.02f, 3000, 0.8f, 0.0002f, 0.003f, 0.5f, n);
    P::AddModal(b, 0.13f, ring, 0.3f);
    return b;
}

// A plastic cup: dull, short, hollow.
B CupDrop2() {
    B b = Synth::Make(0.4f);
    Noise n(28);
    std::vector<P::Partial> body = {{620, 1.0f, 0.045f}, {1430, 0.5f, 0.025f}, {2450, 0.2f, 0.012f}};
    P::AddModal(b, 0, body, 0.9f);
    P::AddBurst(b, 0, 0.04f, 1800, 0.7f, 0.0003f, 0.01f, 0.6f, n);
    P::AddModal(b, 0.11f, body, 0.4f);
    P::AddModal(b, 0.19f, body, 0.15f);
    return b;
}

// Sad trombone: four falling notes, the last one long with vibrato; the filter opens on each.
B GameOver() {
    Synth::Osc osc, vib;
    Synth::Svf filt;
    const float notes[] = {Synth::Midi(67), Synth::Midi(66), Synth::Midi(65), Synth::Midi(64)};
    const float starts[] = {0.0f, 0.42f, 0.84f, 1.26f};
    const float lens[] = {0.38f, 0.38f, 0.38f, 1.2f};
    int k = 0;
    return P::Render(2.6f, [&](float t) {
        int i = t < starts[1] ? 0 : t < starts[2] ? 1 : t < starts[3] ? 2 : 3;
        float u = t - starts[i];
        float env = Synth::Adsr(u, 0.04f, 0.1f, 0.8f, 0.06f, lens[i]);
        float depth = i == 3 ? 0.025f * std::min(1.0f, u / 0.3f) : 0.0f;
        float f =
            notes[i] * (1.0f + depth * vib.Sine(5.0f)) * (i == 3 ? Synth::Glide(1.0f, 0.94f, u, 1.2f) : 1.0f);
        if (k++ % 32 == 0) filt.Set(350 + 1600 * std::min(1.0f, env), 1.4f);
        return filt.Low(osc.Saw(f)) * env;
    });
}

// A mosquito passing by: a thin, jittery buzz that swells and fades.
B TiengMuoi() {
    Synth::Osc osc, drift, wing;
    Noise n(29);
    Synth::Svf nasal(1300, 2.0f);
    Synth::OnePole jitter(30);
    return P::Render(1.6f, [&](float t) {
        float f = 590.0f + 35.0f * drift.Sine(0.9f) + 60.0f * jitter.Low(n.White());
        float v = nasal.Band(osc.Saw(f)) * (0.8f + 0.2f * wing.Sine(42.0f));
        return v * Synth::Hump(t, 1.6f);
    });
}

// Footsteps on grass: each step a rustle of blades over a soft thud.
B DiTrenCo() {
    B b = Synth::Make(1.6f);
    Noise n(30);
    for (int i = 0; i < 4; ++i) {
        float at = 0.03f + i * 0.38f + n.Range(-0.02f, 0.02f);
        P::AddThump(b, at, 130, 80, 0.025f, 0.5f);
        P::AddGrains(b, at, at + 0.16f, 70, 2500, 6000, 0.35f, n);
        P::AddBurst(b, at, 0.2f, 3500, 0.6f, 0.03f, 0.05f, 0.35f, n);
    }
    return b;
}

// A sandal thrown: the whoosh through the air, then the slap when it lands.
B NemDep() {
    B b = Synth::Make(0.65f);
    Noise n(31);
    Synth::Svf air;
    for (size_t i = 0; i < static_cast<size_t>(0.32f * Synth::kRate); ++i) {
        float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) air.Set(400 + 1200 * Synth::Hump(t, 0.32f), 1.2f);
        b[i] += air.Band(n.White()) * Synth::Hump(t, 0.32f) * 0.7f;
    }
    P::AddBurst(b, 0.33f, 0.12f, 2000, 0.8f, 0.0003f, 0.018f, 1.0f, n);
    P::AddThump(b, 0.33f, 260, 150, 0.02f, 0.6f);
    return b;
}

// Rope whoosh: band noise that sweeps up and down as the rope cuts the air.
B FastWhoosh() {
    Noise n(32);
    Synth::Svf a, c;
    int k = 0;
    return P::Render(0.4f, [&](float t) {
        float u = t / 0.4f;
        float shape = u < 0.4f ? u / 0.4f : 1.0f - (u - 0.4f) / 0.6f;
        if (k++ % 32 == 0) {
            a.Set(300 + 1200 * shape, 1.8f);
            c.Set(150 + 500 * shape, 1.2f);
        }
        float x = n.White();
        return (a.Band(x) + 0.6f * c.Band(x)) * shape * shape;
    });
}

// A strap pulled through its buckle (a fast train of ticks), ending in a click.
B Strap() {
    B b = Synth::Make(0.42f);
    Noise n(33);
    float t = 0.01f;
    while (t < 0.27f) {
        float rate = 60.0f + 500.0f * t;
        P::AddBurst(b, t, 0.01f, 2600, 1.5f, 0.0002f, 0.0015f, 0.35f + t, n);
        t += 1.0f / rate;
    }
    P::AddModal(b, 0.29f, {{3200, 1.0f, 0.015f}, {4900, 0.6f, 0.01f}, {1500, 0.4f, 0.01f}}, 0.8f);
    return b;
}

// A buckle snapping shut: clack, then click.
B Strap2() {
    B b = Synth::Make(0.28f);
    Noise n(34);
    P::AddModal(b, 0.005f, {{2700, 1.0f, 0.018f}, {4100, 0.6f, 0.012f}, {6300, 0.3f, 0.006f}}, 0.9f);
    P::AddBurst(b, 0.005f, 0.02f, 3000, 0.8f, 0.0002f, 0.002f, 0.5f, n);
    P::AddModal(b, 0.07f, {{3300, 1.0f, 0.012f}, {5200, 0.5f, 0.008f}}, 0.7f);
    P::AddBurst(b, 0.07f, 0.02f, 4000, 0.8f, 0.0002f, 0.0015f, 0.4f, n);
    return b;
}

// Unbuckling: a click, the strap sliding out (ticks slowing down), a small twang.
B Unbuckle() {
    B b = Synth::Make(0.48f);
    Noise n(35);
    P::AddModal(b, 0.005f, {{3000, 1.0f, 0.015f}, {4700, 0.5f, 0.01f}}, 0.8f);
    P::AddModal(b, 0.01f, {{820, 1.0f, 0.08f}, {1650, 0.3f, 0.04f}}, 0.25f);
    float t = 0.06f;
    while (t < 0.42f) {
        float rate = 170.0f - 300.0f * (t - 0.06f);
        P::AddBurst(b, t, 0.01f, 2300, 1.5f, 0.0002f, 0.0015f, 0.45f - 0.8f * (t - 0.06f), n);
        t += 1.0f / std::max(40.0f, rate);
    }
    return b;
}

// The pulley setting off down the rope: a whirr with a rising whine and a rattle.
B Slide() {
    Noise n(36);
    Synth::Svf band, whine;
    Synth::Osc osc, rattle;
    int k = 0;
    return P::Render(0.7f, [&](float t) {
        if (k++ % 32 == 0) {
            band.Set(1500 + 900 * t, 2.0f);
            whine.Set(900, 0.8f);
        }
        float f = Synth::Glide(300, 520, t, 0.6f);
        float v = band.Band(n.White()) * 0.6f + whine.Low(osc.Saw(f)) * 0.35f;
        v *= 0.75f + 0.25f * rattle.Sine(45.0f);
        return v * Synth::Adsr(t, 0.03f, 0.1f, 0.8f, 0.3f, 0.35f);
    });
}

// Arrival "ting": a small bell (bell partial ratios).
B Ting() {
    B b = Synth::Make(0.9f);
    const float f = 1760.0f;
    P::AddModal(
        b, 0, {{f, 1.0f, 0.3f}, {f * 2.76f, 0.45f, 0.12f}, {f * 5.4f, 0.2f, 0.05f}, {f * 0.5f, 0.15f, 0.2f}},
        1.0f);
    return b;
}

// Ambulance: a two-tone siren, high and low, with short glides between.
B Siren() {
    Synth::Osc osc, vib;
    Synth::OnePole lp(3200), glide(25);
    glide.z = 960;
    return P::Render(2.0f, [&](float t) {
        int step = static_cast<int>(t / 0.5f);
        float f = glide.Low(step % 2 == 0 ? 960.0f : 770.0f) * (1.0f + 0.004f * vib.Sine(6.0f));
        float v = lp.Low(0.55f * osc.Square(f, 0.4f) + 0.45f * osc.Triangle(f));
        return v * std::min(1.0f, t / 0.06f) * std::min(1.0f, (2.0f - t) / 0.1f);
    });
}

// Win fanfare: a quick rising arpeggio into a held major chord, brass-like, with sparkle.
B Win() {
    B b = Synth::Make(2.1f);
    struct N {
        float at, midi, len, gain;
    };
    const N notes[] = {{0.0f, 67, 0.13f, 0.7f},  {0.13f, 72, 0.13f, 0.7f}, {0.26f, 76, 0.13f, 0.7f},
                       {0.39f, 79, 0.3f, 0.8f},  {0.62f, 76, 0.12f, 0.6f}, {0.75f, 72, 1.1f, 0.55f},
                       {0.75f, 76, 1.1f, 0.55f}, {0.75f, 79, 1.1f, 0.55f}, {0.75f, 84, 1.1f, 0.7f}};
    for (const N& note : notes) {
        Synth::Osc osc, vib;
        Synth::Svf filt;
        float f = Synth::Midi(note.midi);
        size_t s0 = static_cast<size_t>(note.at * Synth::kRate);
        size_t len = static_cast<size_t>((note.len + 0.25f) * Synth::kRate);
        for (size_t k = 0; k < len && s0 + k < b.size(); ++k) {
            float t = static_cast<float>(k) * kDt;
            float env = Synth::Adsr(t, 0.02f, 0.08f, 0.75f, 0.22f, note.len);
            if (k % 32 == 0) filt.Set(600 + 3500 * env, 0.9f);
            float vibrato = 1.0f + 0.006f * std::min(1.0f, t / 0.3f) * vib.Sine(5.5f);
            b[s0 + k] += filt.Low(osc.Saw(f * vibrato)) * env * note.gain;
        }
    }
    Noise n(37);
    for (int i = 0; i < 16; ++i)
        P::AddModal(b, n.Range(0.7f, 1.5f), {{n.Range(4000, 9000), 1.0f, n.Range(0.02f, 0.08f)}},
                    n.Range(0.05f, 0.12f));
    return b;
}

// Applause: hundreds of separate claps, swelling and dying away.
B Clapping() {
    B b = Synth::Make(2.8f);
    Noise n(38);
    for (int i = 0; i < 360; ++i) {
        // Start times drawn from the swell: rejection against a hump that peaks early.
        float at = n.Range(0.0f, 2.55f);
        float density = Synth::Pluck(at, 0.35f, 0.9f);
        if (n.Range(0.0f, 1.0f) > density) continue;
        P::AddClap(b, at, n.Range(900, 2600), n.Range(0.25f, 0.6f), n);
    }
    P::AddBurst(b, 0.0f, 2.8f, 1500, 0.5f, 0.4f, 0.9f, 0.12f, n);
    return b;
}

// A short bright jingle (the advertisement sting).
B Ads() {
    B b = Synth::Make(1.7f);
    const float notes[] = {72, 76, 79, 84, 79, 84};
    const float at[] = {0.0f, 0.12f, 0.24f, 0.36f, 0.6f, 0.72f};
    for (int i = 0; i < 6; ++i) {
        float f = Synth::Midi(notes[i]);
        P::AddModal(b, at[i], {{f, 1.0f, 0.25f}, {f * 3.93f, 0.25f, 0.05f}, {f * 2.0f, 0.2f, 0.12f}}, 0.6f);
    }
    P::AddModal(b, 0.72f,
                {{Synth::Midi(60), 1.0f, 0.4f}, {Synth::Midi(64), 0.8f, 0.4f}, {Synth::Midi(67), 0.8f, 0.4f}},
                0.35f);
    return b;
}
}  // namespace

std::vector<float> SoundEffects::WinJingle() {
    return Win();
}
std::vector<float> SoundEffects::LoseJingle() {
    return GameOver();
}

void SoundEffects::Register() {
    using F = ClipLibrary::Finish;
    ClipLibrary::Add("button", 0.08f, Button, F{0.55f, 0.3f, 5.0f});
    ClipLibrary::Add("ballCollision", 0.22f, BallCollision, F{0.7f, 0.5f, 10.0f});
    ClipLibrary::Add("ballVBall", 0.16f, BallVBall, F{0.6f, 0.3f, 10.0f});
    ClipLibrary::Add("objVGlass", 0.45f, ObjVGlass, F{0.5f, 0.3f, 20.0f});
    for (int i = 0; i < 3; ++i)
        ClipLibrary::Add(
            "breakGlass_" + std::to_string(i), 1.0f, [i] { return BreakGlass(100 + 17 * i); },
            F{0.65f, 0.3f, 40.0f});
    ClipLibrary::Add("starAppear", 1.0f, StarAppear, F{0.55f, 0.5f, 40.0f});
    ClipLibrary::Add("coin", 0.42f, Coin, F{0.45f, 0.5f, 20.0f});
    ClipLibrary::Add("objVObj", 0.25f, ObjVObj, F{0.7f, 0.3f, 10.0f});
    ClipLibrary::Add("spring", 0.75f, Spring, F{0.6f, 1.0f, 30.0f});
    ClipLibrary::Add("objVBallon", 0.28f, ObjVBallon, F{0.6f, 0.5f, 15.0f});
    ClipLibrary::Add("teleport", 0.85f, Teleport, F{0.55f, 2.0f, 30.0f});
    ClipLibrary::Add("water", 0.75f, Water, F{0.65f, 1.0f, 40.0f});
    ClipLibrary::Add("ads", 1.7f, Ads, F{0.55f, 0.5f, 60.0f});
    ClipLibrary::Add("ballExplose", 0.3f, BallExplose, F{0.75f, 0.2f, 15.0f});
    ClipLibrary::Add("snoring", 2.4f, Snoring, F{0.6f, 20.0f, 60.0f});
    ClipLibrary::Add("fireWork", 1.7f, FireWork, F{0.75f, 2.0f, 60.0f});
    ClipLibrary::Add(
        "chew", 2 * 0.24f + 0.2f, [] { return Chew(200, 2, 0.24f); }, F{0.75f, 1.0f, 30.0f});
    ClipLibrary::Add(
        "chew2", 3 * 0.2f + 0.2f, [] { return Chew(201, 3, 0.2f); }, F{0.75f, 1.0f, 30.0f});
    ClipLibrary::Add(
        "chew3", 2 * 0.3f + 0.2f, [] { return Chew(202, 2, 0.3f); }, F{0.75f, 1.0f, 30.0f});
    ClipLibrary::Add("falling", 1.3f, Falling, F{0.3f, 2.0f, 40.0f});
    ClipLibrary::Add(
        "boom", 1.6f, [] { return Explosion(210, 1.6f, 1.0f); }, F{0.85f, 0.5f, 80.0f});
    ClipLibrary::Add("alarm", 1.6f, Alarm, F{0.3f, 3.0f, 40.0f});
    ClipLibrary::Add("slap", 0.16f, Slap, F{0.75f, 0.2f, 15.0f});
    ClipLibrary::Add("fireWorkFly", 1.1f, FireWorkFly, F{0.5f, 5.0f, 40.0f});
    ClipLibrary::Add("fireWorkAcive", 1.5f, FireWorkActive, F{0.75f, 0.5f, 60.0f});
    ClipLibrary::Add("cupDrop", 0.5f, CupDrop, F{0.6f, 0.3f, 30.0f});
    ClipLibrary::Add("cupdrop2", 0.4f, CupDrop2, F{0.6f, 0.3f, 20.0f});
    ClipLibrary::Add("waterDrop", 0.32f, WaterDrop, F{0.55f, 0.5f, 20.0f});
    ClipLibrary::Add("water_filling", 2.5f, WaterFilling, F{0.5f, 40.0f, 100.0f});
    // gameOver and winSFX: music, registered with it.
    ClipLibrary::Add("tiengmuoi", 1.6f, TiengMuoi, F{0.4f, 20.0f, 60.0f});
    ClipLibrary::Add("ditrenco", 1.6f, DiTrenCo, F{0.55f, 1.0f, 40.0f});
    for (int i = 0; i < 3; ++i)
        ClipLibrary::Add(
            "antao_" + std::to_string(i), 0.35f + i * 0.2f, [i] { return AnTao(220 + i, i); },
            F{0.8f, 0.5f, 30.0f});
    ClipLibrary::Add("nemdep", 0.65f, NemDep, F{0.7f, 3.0f, 20.0f});
    ClipLibrary::Add("fastWhooshSFX", 0.4f, FastWhoosh, F{0.55f, 5.0f, 30.0f});
    ClipLibrary::Add("strapSFX", 0.42f, Strap, F{0.8f, 0.5f, 15.0f});
    ClipLibrary::Add("strap2SFX", 0.28f, Strap2, F{0.6f, 0.5f, 15.0f});
    ClipLibrary::Add("unbuckleSFX", 0.48f, Unbuckle, F{0.75f, 0.5f, 20.0f});
    ClipLibrary::Add("slideSFX", 0.7f, Slide, F{0.5f, 3.0f, 40.0f});
    ClipLibrary::Add("tingSFX", 0.9f, Ting, F{0.5f, 0.3f, 60.0f});
    ClipLibrary::Add("ambulanceSFX", 2.0f, Siren, F{0.32f, 5.0f, 60.0f});
    ClipLibrary::Add("clapSFX", 2.8f, Clapping, F{0.8f, 5.0f, 120.0f});
    ClipLibrary::Add(
        "explodeSFX", 1.1f, [] { return Explosion(230, 1.1f, 0.75f); }, F{0.85f, 0.5f, 60.0f});
}

}  // namespace zr
