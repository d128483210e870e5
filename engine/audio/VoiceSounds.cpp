#include "engine/audio/VoiceSounds.h"

#include <string>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SynthParts.h"

// A voice is a source-filter model. The source is the glottis: a smooth pulse of air once per
// period (its derivative is what the mouth radiates), each period a little longer or shorter and
// louder or softer than the last (jitter and shimmer: without them a voice sounds like a
// machine), with breath noise that rises while the folds are open. The filter is the vocal tract:
// five resonators in series at the vowel's formants, each with a bandwidth like a real throat's,
// so the formants keep their natural balance instead of being mixed by hand. An utterance is a
// list of syllables with an onset of breath ("h"), a pitch contour and a vowel that may glide
// into another ("hey", "oi", "ow"). A growl is period doubling (every other pulse weaker and
// late), which is how a rough, angry voice really breaks. Formants are scaled up for the small
// cartoon figures and more for the girl, which is what makes them sound like who they are.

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
    float rough = 0.0f;    // 0..1: growl (period doubling)
    float breathy = 0.1f;  // 0..1: breath noise in the voiced part
    bool voiced = true;    // false: all breath (a gasp, an inhalation)
};

// The state of the voice at time t: what the syllables ask for.
struct Frame {
    float f0 = 200, amp = 0, breath = 0, rough = 0;
    bool voiced = false;
    Vowel v = kA;
};

Frame At(const std::vector<Syllable>& syl, float t) {
    Frame fr;
    for (const Syllable& s : syl) {
        float u = t - s.start;
        if (u < 0 || u > s.breath + s.len) continue;
        fr.rough = s.rough;
        if (u < s.breath || !s.voiced) {
            // Breath: noise through the vowel's resonances, rising (an "h"), or a whole gasp.
            fr.breath = 1.0f;
            fr.amp = s.voiced ? s.amp * 0.5f * (u / s.breath) : s.amp * Synth::Hump(u, s.breath + s.len);
            fr.v = s.voiced ? s.va : Mix(s.va, s.vb, u / (s.breath + s.len));
            fr.f0 = s.f0a;
            return fr;
        }
        float w = (u - s.breath) / s.len;
        fr.voiced = true;
        fr.f0 = w < 0.3f ? s.f0a + (s.f0mid - s.f0a) * (w / 0.3f)
                         : s.f0mid + (s.f0b - s.f0mid) * ((w - 0.3f) / 0.7f);
        fr.v = w < 0.5f ? Mix(s.va, s.vmid, w / 0.5f) : Mix(s.vmid, s.vb, (w - 0.5f) / 0.5f);
        // Fast rise, gentle fall: how a spoken syllable swells.
        float rise = std::min(1.0f, w / 0.08f);
        float fall = w > 0.6f ? 1.0f - (w - 0.6f) / 0.4f : 1.0f;
        fr.amp = s.amp * rise * fall * fall;
        fr.breath = s.breathy;
        return fr;
    }
    return fr;
}

// One formant: a two-pole resonator with unity gain at 0 Hz (the cascade form), so a chain of
// them keeps the source's level and gives each formant its natural height.
struct Formant {
    float a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
    void Set(float hz, float bw) {
        hz = std::min(hz, 0.45f * Synth::kRate);
        const float r = std::exp(-Synth::kPi * bw * kDt);
        c = -r * r;
        b = 2.0f * r * std::cos(Synth::kTwoPi * hz * kDt);
        a = 1.0f - b - c;
    }
    float Run(float x) {
        const float y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Air flow through the glottis over one period (phase 0..1): it opens smoothly over most of the
// open part, closes faster, and stays shut for the rest (open quotient `open`).
float GlottalFlow(float phase, float open) {
    if (phase >= open) return 0.0f;
    const float opening = 0.62f * open;
    if (phase < opening) return 0.5f - 0.5f * std::cos(Synth::kPi * phase / opening);
    return std::cos(0.5f * Synth::kPi * (phase - opening) / (open - opening));
}

// Small gaussian-ish numbers (the sum of three uniforms) for jitter and shimmer.
float Wobble(Synth::Noise& n) {
    return (n.White() + n.White() + n.White()) * 0.577f;
}

B Voice(float dur, const std::vector<Syllable>& syl, float formantScale, uint32_t seed) {
    B b = Synth::Make(dur);
    Synth::Noise n(seed);
    Synth::Osc vib;
    Formant tract[5];
    // Voicing fades in and out (over a few milliseconds) rather than switching: a pulse cut
    // off or begun part-way would click.
    Synth::OnePole smoothAmp(60), smoothF0(40), smoothBreath(80), smoothVoicing(150), drift(3);
    // Breath noise is a little darker than white: air, not hiss.
    Synth::OnePole air(6000);
    // The series of resonators leaves little above the fifth formant; a real mouth lets some of
    // the source's top through (the edge of a voice, the hiss of breath), which this adds back.
    Synth::Svf presence(3800, 0.6f);
    Frame fr;
    // Start the pitch smoother on the first syllable's pitch, so the voice does not swoop in.
    if (!syl.empty()) smoothF0.z = syl.front().f0a;
    float phase = 0, prevFlow = 0, periodScale = 1, pulseGain = 1;
    bool odd = false;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) {
            fr = At(syl, t);
            const float s = formantScale;
            const float open = fr.breath;
            // Breathy voices have wider formants; the fourth and fifth sit above the third.
            const float widen = 1.0f + 0.8f * open;
            const float f3 = fr.v.f3 * s;
            tract[0].Set(fr.v.f1 * s, (60.0f + 0.05f * fr.v.f1) * widen);
            tract[1].Set(fr.v.f2 * s, (80.0f + 0.03f * fr.v.f2) * widen);
            tract[2].Set(f3, 140.0f * widen);
            tract[3].Set(std::max(3400.0f * s, f3 + 500.0f), 250.0f * widen);
            tract[4].Set(std::max(4300.0f * s, f3 + 1300.0f), 320.0f * widen);
        }
        const float amp = smoothAmp.Low(fr.amp);
        const float breath = smoothBreath.Low(fr.breath);
        // Vibrato and a slow wander of the pitch.
        const float f0 =
            smoothF0.Low(fr.f0) * (1.0f + 0.012f * vib.Sine(5.3f) + 0.04f * drift.Low(Wobble(n)));

        // The glottis: a new period starts when the phase wraps; it takes its own small change
        // of length and level, and a growl makes every other pulse late and weak.
        float step = f0 * kDt / periodScale;
        phase += step;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            odd = !odd;
            periodScale = 1.0f + 0.01f * Wobble(n) + (odd ? 0.12f * fr.rough : 0.0f);
            pulseGain = (1.0f + 0.08f * Wobble(n)) * (odd ? 1.0f - 0.55f * fr.rough : 1.0f);
        }
        // Pressed (shouting) folds close quickly and stay shut longer: a brighter voice.
        const float openQuotient = 0.72f - 0.2f * fr.rough + 0.15f * breath;
        const float voicing = smoothVoicing.Low(fr.voiced ? 1.0f : 0.0f);
        const float flow = GlottalFlow(phase, openQuotient) * pulseGain * voicing;
        // The mouth radiates the flow's change, which is what gives a voice its buzz.
        const float voice = (flow - prevFlow) * (Synth::kRate / std::max(f0, 60.0f)) * 0.25f;
        prevFlow = flow;
        // Breath noise, louder while the folds are open.
        const float noise = air.Low(n.White()) * breath * (1.2f - voicing * (0.85f - 0.9f * flow));
        const float source = voice * (1.0f - 0.6f * breath) + noise;
        float v = source;
        for (Formant& f : tract) v = f.Run(v);
        b[i] = (v + 0.07f * presence.High(source)) * amp;
    }
    return b;
}

// "Ha-ha-ha-ha-haa": a sly chuckle, pitch stepping down, each "ha" breathier and softer than the
// last, and the breath drawn in at the end.
B Laugh() {
    std::vector<Syllable> s;
    for (int i = 0; i < 5; ++i) {
        float f = 235.0f - 12.0f * i;
        Syllable ha{0.02f + 0.14f * i, 0.04f, i == 4 ? 0.18f : 0.08f, f, f * 1.1f, f * 0.9f, kA, kA, kUh,
                    1.0f - 0.1f * i};
        ha.breathy = 0.3f + 0.06f * i;
        s.push_back(ha);
    }
    Syllable in{0.8f, 0.17f, 0.0f, 200, 200, 200, kUh, kUh, kI, 0.3f};
    in.voiced = false;
    s.push_back(in);
    return Voice(1.0f, s, 1.15f, 301);
}

// "Hi-hi-hi-hi-hi-hiii": quick, high and breathy, with a gasp at the end.
B GirlLaugh() {
    std::vector<Syllable> s;
    for (int i = 0; i < 6; ++i) {
        float f = 430.0f - 10.0f * i;
        Syllable hi{0.02f + 0.11f * i, 0.03f, i == 5 ? 0.16f : 0.06f, f, f * 1.12f, f * 0.94f, kI, kE, kI,
                    1.0f - 0.07f * i};
        hi.breathy = 0.35f;
        s.push_back(hi);
    }
    Syllable in{0.79f, 0.14f, 0.0f, 400, 400, 400, kE, kE, kI, 0.28f};
    in.voiced = false;
    s.push_back(in);
    return Voice(0.95f, s, 1.3f, 302);
}

// "Uh-oh!": caught.
B CaughtThief() {
    std::vector<Syllable> s = {
        {0.02f, 0.0f, 0.17f, 265, 285, 250, kUh, kUh, kUh, 1.0f},
        {0.24f, 0.025f, 0.36f, 225, 235, 160, kO, kO, kU, 1.0f, 0.1f, 0.15f},
    };
    return Voice(0.72f, s, 1.15f, 303);
}

// "Ow!": a sharp cry that falls, ending in a breathy "ch".
B StickHurt() {
    std::vector<Syllable> s = {{0.01f, 0.015f, 0.32f, 360, 440, 230, kA, kA, kU, 1.0f, 0.3f}};
    B b = Voice(0.5f, s, 1.2f, 304);
    Synth::Noise n(305);
    P::AddBurst(b, 0.33f, 0.1f, 3800, 1.0f, 0.01f, 0.03f, 0.25f, n);
    return b;
}

// A wolf whistle through the lips: a quick rise, then a long swoop up and down. The tone is nearly
// pure, with the rush of air around it and a slight waver; it starts a little flat, as lips do.
B Whistle() {
    Synth::Osc osc, vib;
    Synth::Noise n(306);
    Synth::Svf breath(2000, 4.0f);
    Synth::OnePole waver(6);
    int k = 0;
    return P::Render(1.1f, [&](float t) {
        float f, env;
        if (t < 0.34f) {
            f = Synth::Glide(1050, 2300, t, 0.32f);
            env = Synth::Hump(t, 0.34f);
        } else if (t > 0.42f) {
            float u = t - 0.42f;
            f = u < 0.18f ? Synth::Glide(1450, 2500, u, 0.18f) : Synth::Glide(2500, 950, u - 0.18f, 0.48f);
            env = Synth::Hump(u, 0.66f);
        } else {
            f = 1500;
            env = 0;
        }
        f *= 1.0f + 0.004f * vib.Sine(6.0f) + 0.02f * waver.Low(n.White());
        if (k++ % 32 == 0) breath.Set(f, 3.0f);
        // Air is loudest where the whistle is softest: at its start and its end.
        float air = 0.1f + 0.15f * (1.0f - env);
        float v = osc.Sine(f) + 0.05f * Synth::Sin01(osc.phase * 2.0f) + air * breath.Band(n.White());
        return v * env;
    });
}

// Angry shouts: "hey!", "oi!" and a growled "argh!".
B StickAngry(int which) {
    std::vector<Syllable> s;
    if (which == 0) s = {{0.01f, 0.04f, 0.36f, 250, 340, 205, kE, kE, kI, 1.0f, 0.35f, 0.12f}};
    if (which == 1) s = {{0.01f, 0.0f, 0.36f, 235, 320, 195, kO, kO, kI, 1.0f, 0.35f, 0.12f}};
    if (which == 2) s = {{0.01f, 0.03f, 0.5f, 165, 200, 135, kA, kA, kUh, 1.0f, 0.8f, 0.2f}};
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
