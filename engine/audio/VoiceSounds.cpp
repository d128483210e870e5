#include "engine/audio/VoiceSounds.h"

#include <string>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SynthParts.h"

// A voice is a glottal buzz (a band-limited sawtooth at the pitch, with breath noise mixed in)
// through three band-pass resonators at the vowel's formant frequencies. An utterance is a list
// of syllables, each with an onset of breath ("h"), a pitch contour and a vowel that may glide
// into another (diphthongs: "hey", "oi", "ow"). Formants are scaled up for the small cartoon
// figures and more for the girl, which is what makes them sound like who they are.

namespace zr {

namespace {
using B = Synth::Buffer;
using P = SynthParts;
constexpr float kDt = Synth::kDt;

struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kA{800, 1200, 2500};
constexpr Vowel kE{550, 1850, 2550};
constexpr Vowel kI{300, 2300, 3000};
constexpr Vowel kO{480, 850, 2400};
constexpr Vowel kU{330, 800, 2300};
constexpr Vowel kUh{640, 1190, 2390};
constexpr Vowel kN{260, 1750, 2600};

Vowel Mix(Vowel a, Vowel b, float u) {
    return {a.f1 + (b.f1 - a.f1) * u, a.f2 + (b.f2 - a.f2) * u, a.f3 + (b.f3 - a.f3) * u};
}

struct Syllable {
    float start, breath, len;  // s: onset time, length of the "h", length of the voiced part
    float f0a, f0mid, f0b;     // pitch at the start, at 30 %, at the end (Hz)
    Vowel va, vmid, vb;        // vowel at the start, the middle, the end
    float amp = 1.0f;
    float rough = 0.0f;  // 0..1: growl (fast amplitude flutter)
};

// The state of the voice at time t: what the syllables ask for.
struct Frame {
    float f0 = 200, amp = 0, breath = 0, rough = 0;
    Vowel v = kA;
};

Frame At(const std::vector<Syllable>& syl, float t) {
    Frame fr;
    for (const Syllable& s : syl) {
        float u = t - s.start;
        if (u < 0 || u > s.breath + s.len) continue;
        fr.rough = s.rough;
        if (u < s.breath) {
            // Breath onset: noise through the first vowel's resonances, rising.
            fr.breath = 1.0f;
            fr.amp = s.amp * 0.45f * (u / s.breath);
            fr.v = s.va;
            fr.f0 = s.f0a;
            return fr;
        }
        float w = (u - s.breath) / s.len;
        fr.f0 = w < 0.3f ? s.f0a + (s.f0mid - s.f0a) * (w / 0.3f)
                         : s.f0mid + (s.f0b - s.f0mid) * ((w - 0.3f) / 0.7f);
        fr.v = w < 0.5f ? Mix(s.va, s.vmid, w / 0.5f) : Mix(s.vmid, s.vb, (w - 0.5f) / 0.5f);
        // Fast rise, gentle fall: how a spoken syllable swells.
        float rise = std::min(1.0f, w / 0.08f);
        float fall = w > 0.6f ? 1.0f - (w - 0.6f) / 0.4f : 1.0f;
        fr.amp = s.amp * rise * fall * fall;
        fr.breath = 0.12f;
        return fr;
    }
    return fr;
}

B Voice(float dur, const std::vector<Syllable>& syl, float formantScale, uint32_t seed) {
    B b = Synth::Make(dur);
    Synth::Noise n(seed);
    Synth::Osc glottis, vib, growl;
    Synth::Svf r1, r2, r3;
    Synth::OnePole smoothAmp(60), smoothF0(40), jitter(25);
    // A throat and mouth soften the buzz's top end; without this the voice sounds like a kazoo.
    Synth::Svf soften(4200, 0.6f);
    Frame fr;
    // Start the pitch smoother on the first syllable's pitch, so the voice does not swoop in.
    if (!syl.empty()) smoothF0.z = syl.front().f0a;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) {
            fr = At(syl, t);
            r1.Set(fr.v.f1 * formantScale, fr.v.f1 * formantScale / 90.0f);
            r2.Set(fr.v.f2 * formantScale, fr.v.f2 * formantScale / 110.0f);
            r3.Set(fr.v.f3 * formantScale, fr.v.f3 * formantScale / 160.0f);
        }
        float amp = smoothAmp.Low(fr.amp);
        float f0 = smoothF0.Low(fr.f0) * (1.0f + 0.012f * vib.Sine(5.5f) + 0.02f * jitter.Low(n.White()));
        float src = glottis.Saw(f0) * (1.0f - fr.breath) + n.White() * fr.breath * 0.8f;
        float v = r1.Band(src) + 0.55f * r2.Band(src) + 0.3f * r3.Band(src) + 0.04f * src;
        if (fr.rough > 0) v *= 1.0f - fr.rough * 0.5f * (1.0f + growl.Sine(32.0f + 6.0f * n.White()));
        b[i] = soften.Low(v) * amp;
    }
    return b;
}

// "Ha-ha-ha-ha-haa": a sly chuckle, pitch stepping down.
B Laugh() {
    std::vector<Syllable> s;
    for (int i = 0; i < 5; ++i) {
        float f = 235.0f - 12.0f * i;
        s.push_back(
            {0.02f + 0.15f * i, 0.035f, i == 4 ? 0.2f : 0.085f, f, f * 1.08f, f * 0.92f, kA, kA, kUh, 1.0f});
    }
    return Voice(1.0f, s, 1.15f, 301);
}

// "Hi-hi-hi-hi-hi-hiii": quick, high and breathy.
B GirlLaugh() {
    std::vector<Syllable> s;
    for (int i = 0; i < 6; ++i) {
        float f = 430.0f - 10.0f * i;
        s.push_back(
            {0.02f + 0.11f * i, 0.03f, i == 5 ? 0.18f : 0.065f, f, f * 1.1f, f * 0.95f, kI, kE, kI, 1.0f});
    }
    return Voice(0.95f, s, 1.3f, 302);
}

// "Uh-oh!": caught.
B CaughtThief() {
    std::vector<Syllable> s = {
        {0.02f, 0.0f, 0.17f, 265, 275, 255, kUh, kUh, kUh, 1.0f},
        {0.24f, 0.02f, 0.36f, 215, 225, 160, kO, kO, kU, 1.0f},
    };
    return Voice(0.72f, s, 1.15f, 303);
}

// "Ow!": a sharp cry that falls, ending in a breathy "ch".
B StickHurt() {
    std::vector<Syllable> s = {{0.01f, 0.015f, 0.32f, 360, 420, 230, kA, kA, kU, 1.0f, 0.15f}};
    B b = Voice(0.5f, s, 1.2f, 304);
    Synth::Noise n(305);
    P::AddBurst(b, 0.33f, 0.1f, 3800, 1.0f, 0.01f, 0.03f, 0.25f, n);
    return b;
}

// A wolf whistle: a quick rise, then a long swoop up and down.
B Whistle() {
    Synth::Osc osc;
    Synth::Noise n(306);
    Synth::Svf breath(2000, 4.0f);
    int k = 0;
    return P::Render(1.1f, [&](float t) {
        float f, env;
        if (t < 0.34f) {
            f = Synth::Glide(1100, 2300, t, 0.32f);
            env = Synth::Hump(t, 0.34f);
        } else if (t > 0.42f) {
            float u = t - 0.42f;
            f = u < 0.18f ? Synth::Glide(1500, 2500, u, 0.18f) : Synth::Glide(2500, 950, u - 0.18f, 0.48f);
            env = Synth::Hump(u, 0.66f);
        } else {
            f = 1500;
            env = 0;
        }
        if (k++ % 32 == 0) breath.Set(f, 4.0f);
        float v = osc.Sine(f) + 0.08f * Synth::Sin01(osc.phase * 2.0f) + 0.15f * breath.Band(n.White());
        return v * env;
    });
}

// Angry shouts: "hey!", "oi!" and a growled "argh!".
B StickAngry(int which) {
    std::vector<Syllable> s;
    if (which == 0) s = {{0.01f, 0.04f, 0.36f, 250, 330, 210, kE, kE, kI, 1.0f, 0.2f}};
    if (which == 1) s = {{0.01f, 0.0f, 0.36f, 235, 310, 200, kO, kO, kI, 1.0f, 0.2f}};
    if (which == 2) s = {{0.01f, 0.03f, 0.5f, 170, 200, 140, kA, kA, kUh, 1.0f, 0.6f}};
    return Voice(which == 2 ? 0.6f : 0.46f, s, 1.1f, 310 + static_cast<uint32_t>(which));
}

// Death cries: a falling scream, a wail, a drawn-out "nooo".
B DeathCry(int which) {
    std::vector<Syllable> s;
    if (which == 0) s = {{0.01f, 0.02f, 0.8f, 520, 560, 190, kA, kA, kA, 1.0f, 0.1f}};
    if (which == 1) s = {{0.01f, 0.0f, 0.8f, 430, 480, 210, kU, kA, kA, 1.0f, 0.1f}};
    if (which == 2) s = {{0.01f, 0.0f, 0.85f, 380, 420, 180, kN, kO, kU, 1.0f, 0.05f}};
    return Voice(0.92f, s, 1.15f, 320 + static_cast<uint32_t>(which));
}

// The end of a chapter: a little crowd shouting "yay!" over clapping.
B EndChapter() {
    B b = Synth::Make(1.6f);
    Synth::Noise n(330);
    const float bases[] = {210, 260, 300, 340, 390, 240};
    for (int i = 0; i < 6; ++i) {
        float f = bases[i] * n.Range(0.97f, 1.03f);
        std::vector<Syllable> s = {{n.Range(0.0f, 0.08f), 0.0f, n.Range(0.55f, 0.75f), f, f * 1.35f, f * 1.1f,
                                    kI, kE, kI, n.Range(0.7f, 1.0f)}};
        B voice = Voice(1.0f, s, n.Range(1.05f, 1.35f), 331 + static_cast<uint32_t>(i));
        Synth::MixInto(b, voice, 0, 0.45f);
    }
    for (int i = 0; i < 70; ++i)
        P::AddClap(b, n.Range(0.1f, 1.4f), n.Range(900, 2500), n.Range(0.1f, 0.3f), n);
    b.resize(static_cast<size_t>(Synth::Samples(1.6f)));
    return b;
}
}  // namespace

void VoiceSounds::Register() {
    using F = ClipLibrary::Finish;
    ClipLibrary::Add("stickAudio_0", 1.0f, Laugh, F{0.6f, 1.0f, 30.0f});
    ClipLibrary::Add("stickAudio_1", 0.72f, CaughtThief, F{0.6f, 1.0f, 30.0f});
    ClipLibrary::Add("stickAudio_2", 0.5f, StickHurt, F{0.6f, 1.0f, 30.0f});
    ClipLibrary::Add("stickAudio_3", 1.1f, Whistle, F{0.38f, 2.0f, 40.0f});
    for (int i = 0; i < 3; ++i)
        ClipLibrary::Add(
            "stickAngry_" + std::to_string(i), i == 2 ? 0.6f : 0.46f, [i] { return StickAngry(i); },
            F{0.65f, 1.0f, 30.0f});
    ClipLibrary::Add("girlLaugh", 0.95f, GirlLaugh, F{0.55f, 1.0f, 30.0f});
    ClipLibrary::Add("endChapter", 1.6f, EndChapter, F{0.6f, 3.0f, 120.0f});
    for (int i = 0; i < 3; ++i)
        ClipLibrary::Add(
            "deadSFXs_" + std::to_string(i), 0.92f, [i] { return DeathCry(i); }, F{0.6f, 1.0f, 80.0f});
}

}  // namespace zr
