#include "engine/audio/MusicComposer.h"

#include <string>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ScoreRenderer.h"
#include "engine/audio/SoundEffects.h"

// How a piece is written. Each piece has a major key, a tempo and two four-bar chord
// progressions (A and B). The melody of A is a two-bar motif (a rhythm pattern and a mostly
// stepwise line that lands on chord tones on the strong beats) followed by its sequence: the same
// shape moved with the chords. The form is intro, A, A' (A with a closing last bar), B, A', and a
// two-bar cadence to the tonic. Bass, accompaniment and drums follow fixed patterns per style.
// Everything is in a major key with consonant chords, soft attacks and a little echo: light,
// friendly music that sits behind the game.

namespace zr {

namespace {
using B = Synth::Buffer;
using Note = MusicComposer::Note;
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

enum class Lead { Marimba, Flute, Square };
enum class Accomp { Pluck, Piano, Marimba };
enum class Kit { Light, Brush, Full };

// The General MIDI instruments of a piece's parts (programs 0..127; the kit on the drum
// channel), and each part's channel volume.
struct Orchestra {
    int lead, accomp, bass, pad, kit;
    int leadVol = 108, accompVol = 84, bassVol = 100, padVol = 56, kitVol = 92;
};

struct Style {
    int tonic;  // MIDI pitch of the melody's tonic
    float bpm;
    int a[4], b[4];  // chord per bar, as the scale degree of its root (0 = I)
    Lead lead;
    Accomp accomp;
    Kit kit;
    uint32_t seed;
    int rhythmA, rhythmB;
    Orchestra gm;
};

// The dance loop: four bars at 124 bpm.
constexpr float kDanceLoopSeconds = 16 * (60.0f / 124.0f);

// One mood each. General MIDI programs: 9 glockenspiel, 11 vibraphone, 12 marimba, 4 electric
// piano, 24 nylon guitar, 32 acoustic bass, 33 finger bass, 35 fretless, 45 pizzicato, 46 harp,
// 48 strings, 56 trumpet, 71 clarinet, 73 flute, 79 ocarina, 88 and 89 pads; kits 0 standard,
// 8 room, 40 brushes.
const Style kStyles[MusicComposer::kPieces] = {
    // Home: bright and welcoming, a marimba tune over a strummed guitar.
    {72,
     104,
     {0, 4, 5, 3},
     {5, 3, 0, 4},
     Lead::Marimba,
     Accomp::Pluck,
     Kit::Light,
     4101,
     0,
     2,
     {12, 24, 32, 89, 0}},
    // Calm play: a flute over electric piano and brushes, for thinking a level through.
    {79,
     90,
     {0, 5, 1, 4},
     {3, 4, 2, 5},
     Lead::Flute,
     Accomp::Piano,
     Kit::Brush,
     4202,
     1,
     3,
     {73, 4, 35, 48, 40, 100, 80, 96, 50, 84}},
    // Busy play: a clarinet bouncing over marimba and a full kit.
    {77,
     120,
     {0, 3, 5, 4},
     {1, 4, 0, 4},
     Lead::Square,
     Accomp::Marimba,
     Kit::Full,
     4303,
     3,
     0,
     {71, 12, 33, 48, 0, 104, 80, 100, 44, 92}},
    // Mischief: pizzicato strings tiptoeing over a harp, for the traps and the thieves.
    {74,
     112,
     {0, 1, 4, 0},
     {3, 4, 5, 4},
     Lead::Marimba,
     Accomp::Pluck,
     Kit::Light,
     4404,
     2,
     1,
     {45, 46, 32, 48, 8, 112, 78, 100, 40, 84}},
    // Adventure: a trumpet over vibraphone and a full kit, for the later chapters.
    {70,
     116,
     {0, 5, 3, 4},
     {5, 4, 3, 4},
     Lead::Flute,
     Accomp::Marimba,
     Kit::Full,
     4505,
     0,
     3,
     {56, 11, 33, 88, 0, 96, 80, 100, 52, 92}},
};

// Two-bar melody rhythms: (onset, length) in eighth notes.
struct Slot {
    int at, len;
};
const std::vector<Slot> kRhythms[4] = {
    {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 3}, {11, 1}, {12, 4}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
    {{0, 3}, {3, 1}, {4, 2}, {6, 2}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 4}},
    {{0, 2}, {2, 2}, {4, 3}, {7, 1}, {8, 2}, {10, 1}, {11, 1}, {12, 3}, {15, 1}},
};

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int Mod7(int d) {
    return ((d % 7) + 7) % 7;
}
// MIDI pitch of scale degree d (0 = the tonic, 7 = an octave up, negative below).
int Pitch(int tonic, int d) {
    return tonic + kMajor[Mod7(d)] + 12 * FloorDiv(d, 7);
}
bool InChord(int d, int root) {
    int r = Mod7(d - root);
    return r == 0 || r == 2 || r == 4;
}
// The chord tone nearest to d (ties go down, which keeps lines from creeping upward).
int SnapToChord(int d, int root) {
    for (int k = 0; k < 4; ++k) {
        if (InChord(d - k, root)) return d - k;
        if (InChord(d + k, root)) return d + k;
    }
    return d;
}
int Reflect(int d, int lo, int hi) {
    if (d < lo) return lo + (lo - d);
    if (d > hi) return hi - (d - hi);
    return d;
}

// The degree nearest to `from` that is endDeg in some octave and a tone of the chord on `root`;
// the nearest chord tone when endDeg is not in that chord.
int NearestOnDegree(int from, int endDeg, int root, int lo, int hi) {
    for (int k = 0; k < 8; ++k)
        for (int c : {from - k, from + k})
            if (Mod7(c - endDeg) == 0 && c >= lo - 1 && c <= hi + 1 && InChord(c, root)) return c;
    return SnapToChord(from, root);
}

struct MelodyNote {
    int slot, len, deg;  // eighths from the phrase start; scale degree
};

// The four-bar phrase over `chords`: the motif in bars 1-2, its sequence in bars 3-4, and a long
// last note that lands on `endDeg` when it is a chord tone there (the tonic for cadences).
std::vector<MelodyNote> Phrase(const int chords[4], int rhythm, int startDeg, int endDeg, Synth::Noise& n) {
    const int lo = -3, hi = 7;
    std::vector<MelodyNote> out;
    int prev = SnapToChord(startDeg, chords[0]);
    int dir = 1;
    for (size_t k = 0; k < kRhythms[rhythm].size(); ++k) {
        const Slot& s = kRhythms[rhythm][k];
        int root = chords[s.at / 8];
        int d = prev;
        if (k > 0) {
            float r = n.Range(0.0f, 1.0f);
            if (n.Range(0.0f, 1.0f) < 0.3f) dir = -dir;
            int step = r < 0.6f ? 1 : (r < 0.88f ? 2 : 3);
            d = Reflect(prev + dir * step, lo, hi);
            if (d == lo || d == hi) dir = -dir;
        }
        // Beats 1 and 3 of each bar carry chord tones; the others may pass between them.
        if (s.at % 4 == 0) d = SnapToChord(d, root);
        out.push_back({s.at, s.len, d});
        prev = d;
    }
    // The sequence: the motif moved by the distance between the chords' roots.
    int shift = chords[2] - chords[0];
    while (shift > 3) shift -= 7;
    while (shift < -3) shift += 7;
    const size_t motif = out.size();
    for (size_t k = 0; k < motif; ++k) {
        const MelodyNote m = out[k];
        if (m.slot >= 12) break;
        int root = chords[2 + (m.slot / 8)];
        int d = Reflect(m.deg + shift, lo, hi);
        if (m.slot % 4 == 0) d = SnapToChord(d, root);
        out.push_back({16 + m.slot, m.len, d});
        prev = d;
    }
    // The cadence note: half a bar long, on the last bar's third beat.
    int target = NearestOnDegree(prev, endDeg, chords[3], lo, hi);
    // Drop anything that would overlap the cadence note.
    std::erase_if(out, [](const MelodyNote& m) { return m.slot >= 28; });
    for (auto& m : out) m.len = std::min(m.len, 28 - m.slot);
    out.push_back({28, 4, target});
    return out;
}

// Semitones from a chord's root to its third (4 major, 3 minor) in the major scale.
int Third(int root) {
    return (kMajor[Mod7(root + 2)] - kMajor[Mod7(root)] + 12) % 12;
}

// The chord of each bar of the whole piece.
struct Form {
    std::vector<int> chords;
    int bars = 0;
};
// Intro (two bars of A's chords), A, A' (A closing on the tonic chord), B, A', cadence V-I.
Form MakeForm(const Style& st) {
    Form f;
    auto add = [&](const int* c, int n) { f.chords.insert(f.chords.end(), c, c + n); };
    const int closing[4] = {st.a[0], st.a[1], st.a[2], 0};
    const int cadence[2] = {4, 0};
    add(st.a, 2);
    add(st.a, 4);
    add(closing, 4);
    add(st.b, 4);
    add(closing, 4);
    add(cadence, 2);
    f.bars = static_cast<int>(f.chords.size());
    return f;
}

std::vector<Note> Compose(const Style& st) {
    Synth::Noise n(st.seed);
    std::vector<Note> notes;
    auto place = [&](const std::vector<MelodyNote>& phrase, int bar) {
        for (const auto& m : phrase)
            notes.push_back({bar * 4.0f + m.slot * 0.5f, m.len * 0.5f, Pitch(st.tonic, m.deg),
                             (m.slot % 4 == 0 ? 0.95f : 0.8f) * n.Range(0.9f, 1.0f)});
    };
    std::vector<MelodyNote> a = Phrase(st.a, st.rhythmA, 2, 4, n);
    // A' is A again, its last note moved to the tonic over the tonic chord.
    std::vector<MelodyNote> closing = a;
    if (closing.size() >= 2)
        closing.back().deg = NearestOnDegree(closing[closing.size() - 2].deg, 0, 0, -3, 7);
    std::vector<MelodyNote> b = Phrase(st.b, st.rhythmB, 4, 4, n);
    place(a, 2);
    place(closing, 6);
    place(b, 10);
    place(closing, 14);
    // The cadence: down the dominant seventh chord, then the tonic, held.
    const int down[4] = {4, 3, 1, -1};
    for (int k = 0; k < 4; ++k) notes.push_back({18 * 4.0f + k, 1.0f, Pitch(st.tonic, down[k]), 0.8f});
    notes.push_back({19 * 4.0f, 4.0f, Pitch(st.tonic, 0), 0.9f});
    return notes;
}

using I = ScoreRenderer::Instrument;
using Event = ScoreRenderer::Event;
// The melodic parts go through the echo; bass and drums stay dry.
enum Bus { kMelody = 0, kAccomp = 0, kLow = 1 };
// The MIDI channel of each part.
enum Part { kLeadPart = 0, kAccompPart = 1, kBassPart = 2, kPadPart = 3, kDrumPart = MidiScore::kDrums };

Part PartOf(I instrument) {
    switch (instrument) {
        case I::Bass:
            return kBassPart;
        case I::Kick:
        case I::Snare:
        case I::Hat:
        case I::Shaker:
        case I::Clap:
        case I::Brush:
            return kDrumPart;
        case I::Pad:
            return kPadPart;
        default:
            return kAccompPart;
    }
}

// Collects a piece's notes, giving each its own noise seed. Pads take none: the built-in
// synthesiser does not play them, and every other note keeps the seed it always had.
struct Score {
    std::vector<Event> events;
    uint32_t seed;
    void Add(I instrument, int bus, float at, float len, float hz, float vel, float extra = 0) {
        AddTo(PartOf(instrument), instrument, bus, at, len, hz, vel, extra);
    }
    void AddTo(int part, I instrument, int bus, float at, float len, float hz, float vel, float extra = 0) {
        const uint32_t s = instrument == I::Pad ? 0u : seed++;
        events.push_back({instrument, bus, std::max(0.0f, at), len, hz, vel, extra, s, part});
    }
};

float Hz(int midi) {
    return Synth::Midi(static_cast<float>(midi));
}

// The piece's length: its bars, and two seconds for the last notes and the echo to ring out.
float PieceSeconds(const Style& st, const Form& form) {
    return form.bars * 4 * (60.0f / st.bpm) + 2.0f;
}

std::vector<Event> PieceEvents(const Style& st) {
    const Form form = MakeForm(st);
    const float beat = 60.0f / st.bpm;
    Score score{{}, st.seed * 7919u};
    Synth::Noise n(st.seed ^ 0xA5A5u);
    auto humanize = [&](float t) { return t + n.Range(-0.006f, 0.006f); };

    for (const Note& note : Compose(st)) {
        float at = humanize(note.beat * beat), len = note.len * beat;
        switch (st.lead) {
            case Lead::Marimba:
                score.AddTo(kLeadPart, I::Marimba, kMelody, at, len, Hz(note.midi), 0.55f * note.vel,
                            len + 0.4f);
                break;
            case Lead::Flute:
                score.AddTo(kLeadPart, I::Flute, kMelody, at, len * 0.95f, Hz(note.midi), 0.4f * note.vel);
                break;
            case Lead::Square:
                score.AddTo(kLeadPart, I::Square, kMelody, at, len * 0.85f, Hz(note.midi), 0.3f * note.vel);
                break;
        }
    }

    const int accompBase = st.tonic - 12;
    const int bassBase = st.tonic - 24;
    const I accompInstrument =
        st.accomp == Accomp::Piano ? I::Piano : (st.accomp == Accomp::Marimba ? I::Marimba : I::Pluck);
    for (int bar = 0; bar < form.bars; ++bar) {
        const int root = form.chords[static_cast<size_t>(bar)];
        const bool last = bar == form.bars - 1;
        const float t0 = bar * 4 * beat;
        int r = accompBase + kMajor[Mod7(root)];
        if (r > accompBase + 7) r -= 12;
        const int third = Third(root);
        const int tones[4] = {r, r + 7, r + 12, r + 12 + third};
        // The pad holds each bar's chord (root, third, fifth) from the first A on.
        if (bar >= 2)
            for (int v : {r + 12, r + 12 + third, r + 19})
                score.Add(I::Pad, kAccomp, t0, (last ? 3.5f : 3.9f) * beat, Hz(v), 0.5f);
        // Accompaniment: the last bar is the final chord, rolled.
        if (last) {
            for (int k = 0; k < 4; ++k)
                score.Add(accompInstrument, kAccomp, t0 + k * 0.04f, 3.5f * beat, Hz(tones[k]),
                          st.accomp == Accomp::Piano ? 0.18f : 0.24f);
        } else if (st.accomp == Accomp::Piano) {
            // A gently syncopated comp: on the one, and on the "and" of two.
            for (int v : {r + 12, r + 12 + third, r + 19}) {
                score.Add(I::Piano, kAccomp, humanize(t0), 1.4f * beat, Hz(v), 0.13f);
                score.Add(I::Piano, kAccomp, humanize(t0 + 1.5f * beat), 2.3f * beat, Hz(v), 0.1f);
            }
        } else {
            const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int k = 0; k < 8; ++k) {
                // The accompaniment sits a little under the melody (0.8 of its level).
                float vel = (k % 2 == 0 ? 0.24f : 0.18f) * (st.accomp == Accomp::Marimba ? 0.8f : 1.0f);
                score.Add(accompInstrument, kAccomp, humanize(t0 + k * 0.5f * beat), 0.5f * beat,
                          Hz(tones[pattern[k]]), vel, 2 * beat);
            }
        }
        // Bass: root and fifth, with a step towards the next bar's root in the busier styles.
        int br = bassBase + kMajor[Mod7(root)];
        if (br > bassBase + 7) br -= 12;
        if (last) {
            score.Add(I::Bass, kLow, t0, 3.5f * beat, Hz(br), 0.5f);
        } else if (st.kit == Kit::Brush) {
            score.Add(I::Bass, kLow, t0, 1.9f * beat, Hz(br), 0.45f);
            score.Add(I::Bass, kLow, t0 + 2 * beat, 1.9f * beat, Hz(br + 7), 0.4f);
        } else {
            int next = bassBase + kMajor[Mod7(form.chords[static_cast<size_t>(bar + 1)])];
            if (next > bassBase + 7) next -= 12;
            score.Add(I::Bass, kLow, t0, 1.4f * beat, Hz(br), 0.45f);
            score.Add(I::Bass, kLow, t0 + 1.5f * beat, 0.45f * beat, Hz(br), 0.35f);
            score.Add(I::Bass, kLow, t0 + 2 * beat, 0.9f * beat, Hz(br + 7), 0.4f);
            score.Add(I::Bass, kLow, t0 + 3 * beat, 0.45f * beat, Hz(br), 0.35f);
            score.Add(I::Bass, kLow, t0 + 3.5f * beat, 0.45f * beat, Hz(next + (next > br ? -1 : 1)), 0.3f);
        }
        // Drums: the intro keeps to the shaker or hats; the last bar is one soft hit.
        if (last) {
            score.Add(I::Kick, kLow, t0, 0, 0, 0.5f);
            score.Add(I::Hat, kLow, t0, 0, 0, 0.12f, 0.25f);
            continue;
        }
        for (int e = 0; e < 8; ++e) {
            float at = humanize(t0 + e * 0.5f * beat);
            if (st.kit == Kit::Brush)
                score.Add(I::Hat, kLow, at, 0, 0, e % 2 ? 0.05f : 0.07f, 0.03f);
            else if (st.kit == Kit::Light)
                score.Add(I::Shaker, kLow, at, 0, 0, e % 2 ? 0.1f : 0.06f);
            else
                score.Add(I::Hat, kLow, at, 0, 0, e % 2 ? 0.08f : 0.05f, e == 7 ? 0.08f : 0.02f);
        }
        if (bar < 2) continue;
        if (st.kit == Kit::Brush) {
            score.Add(I::Kick, kLow, t0, 0, 0, 0.35f);
            score.Add(I::Kick, kLow, t0 + 2.5f * beat, 0, 0, 0.25f);
            score.Add(I::Brush, kLow, t0 + beat, 0, 0, 0.08f);
            score.Add(I::Brush, kLow, t0 + 3 * beat, 0, 0, 0.08f);
        } else if (st.kit == Kit::Light) {
            score.Add(I::Kick, kLow, t0, 0, 0, 0.45f);
            score.Add(I::Kick, kLow, t0 + 2 * beat, 0, 0, 0.4f);
            score.Add(I::Clap, kLow, t0 + beat, 0, 1500, 0.12f);
            score.Add(I::Clap, kLow, t0 + 3 * beat, 0, 1500, 0.12f);
        } else {
            score.Add(I::Kick, kLow, t0, 0, 0, 0.5f);
            score.Add(I::Kick, kLow, t0 + 1.5f * beat, 0, 0, 0.35f);
            score.Add(I::Kick, kLow, t0 + 2 * beat, 0, 0, 0.45f);
            score.Add(I::Snare, kLow, t0 + beat, 0, 0, 0.18f);
            score.Add(I::Snare, kLow, t0 + 3 * beat, 0, 0, 0.18f);
        }
    }

    return score.events;
}

B RenderPiece(const Style& st) {
    const float beat = 60.0f / st.bpm;
    const std::vector<Event> events = PieceEvents(st);
    // One buffer: the melodic parts, then a dotted-eighth echo over them (it gives them room),
    // then the dry bass and drums on top. Fresh memory is slow to touch, so there is no second.
    B mix = Synth::Make(PieceSeconds(st, MakeForm(st)));
    ScoreRenderer::Render(events, kMelody, mix);
    Synth::Echo echo(0.75f * beat, 0.3f, 0.22f);
    for (float& x : mix) x = echo.Process(x);
    ScoreRenderer::Render(events, kLow, mix);
    return mix;
}

// The dance groove: 124 bpm, four bars of vi-IV-I-V in C: four-on-the-floor, claps, off-beat
// hats, a bouncing octave bass, chord stabs and a little riff answering them.
std::vector<Event> DanceEvents() {
    const float beat = 60.0f / 124.0f;
    Score score{{}, 4404};
    const int chords[4] = {5, 3, 0, 4};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        const int root = chords[bar];
        int br = 36 + kMajor[root];
        if (br > 43) br -= 12;
        for (int q = 0; q < 4; ++q) {
            score.Add(I::Kick, 0, t0 + q * beat, 0, 0, 0.6f);
            score.Add(I::Hat, 0, t0 + (q + 0.5f) * beat, 0, 0, 0.12f, 0.05f);
            score.Add(I::Hat, 0, t0 + (q + 0.25f) * beat, 0, 0, 0.04f, 0.015f);
            score.Add(I::Hat, 0, t0 + (q + 0.75f) * beat, 0, 0, 0.04f, 0.015f);
        }
        score.Add(I::Clap, 0, t0 + beat, 0, 1600, 0.3f);
        score.Add(I::Clap, 0, t0 + 3 * beat, 0, 1600, 0.3f);
        for (int e = 0; e < 8; ++e)
            score.Add(I::Bass, 0, t0 + e * 0.5f * beat, 0.4f * beat, Hz(br + (e % 2 ? 12 : 0)), 0.4f);
        int r = 60 + kMajor[root];
        if (r > 67) r -= 12;
        const int third = Third(root);
        for (float at : {1.5f, 3.5f})
            for (int v : {r, r + third, r + 7})
                score.Add(I::Square, 0, t0 + at * beat, 0.35f * beat, Hz(v + 12), 0.12f);
        const int riff[4] = {r + 12, r + 7 + 12, r + 12 + third, r + 7};
        for (int k = 0; k < 4; ++k)
            score.AddTo(kLeadPart, I::Pluck, 0, t0 + (2.0f + k * 0.25f) * beat, 0, Hz(riff[k] + 12), 0.2f);
    }
    return score.events;
}
// Dance: synth bass, brass stabs, a kalimba riff, the electronic kit.
const Orchestra kDanceOrchestra{108, 62, 38, 89, 24, 100, 92, 104, 56, 80};

// How each piece's clip is finished (peak, fades in ms): the build's rendering is finished so,
// and our own synthesiser's performance too. A loop has the shortest fades, so its seam stays
// inaudible; the background pieces fade out slowly.
ClipLibrary::Finish FinishOf(const std::string& name) {
    if (name == "dance") return {0.75f, 1.0f, 2.0f};
    if (name == "winSFX") return {0.6f, 2.0f, 80.0f};
    if (name == "gameOver") return {0.42f, 3.0f, 60.0f};
    return {0.6f, 5.0f, 400.0f};
}

// ---- The General MIDI form.

int Key(float hz) {
    return std::clamp(static_cast<int>(std::lround(69.0 + 12.0 * std::log2(hz / 440.0))), 0, 127);
}
// The level each instrument's loudest notes are written at: that plays at full velocity.
float Loudest(I instrument) {
    switch (instrument) {
        case I::Marimba:
        case I::Bass:
            return 0.55f;
        case I::Flute:
            return 0.4f;
        case I::Square:
            return 0.3f;
        case I::Piano:
            return 0.18f;
        case I::Pluck:
            return 0.26f;
        case I::Kick:
            return 0.6f;
        case I::Snare:
        case I::Clap:
            return 0.3f;
        case I::Hat:
            return 0.14f;
        case I::Shaker:
            return 0.11f;
        case I::Brush:
            return 0.09f;
        case I::Pad:
            return 0.7f;
    }
    return 1.0f;
}
// General MIDI drum keys: kick 36, snare 38, clap 39, closed and open hats 42 and 46, maracas 70;
// a brush is the snare of the brush kit.
int DrumKey(const Event& e) {
    switch (e.instrument) {
        case I::Kick:
            return 36;
        case I::Snare:
        case I::Brush:
            return 38;
        case I::Clap:
            return 39;
        case I::Hat:
            return e.extra > 0.06f ? 46 : 42;
        case I::Shaker:
            return 70;
        default:
            return 42;
    }
}

MidiScore ToMidi(const std::string& name, const std::vector<Event>& events, const Orchestra& o, float seconds,
                 bool loop) {
    MidiScore m;
    m.name = name;
    m.seconds = seconds;
    m.loop = loop;
    m.channels = {{kLeadPart, o.lead, o.leadVol, 58, 48},
                  {kAccompPart, o.accomp, o.accompVol, 74, 44},
                  {kBassPart, o.bass, o.bassVol, 64, 12},
                  {kPadPart, o.pad, o.padVol, 64, 70},
                  {kDrumPart, o.kit, o.kitVol, 64, 24}};
    for (const Event& e : events) {
        const float level = std::clamp(e.vel / Loudest(e.instrument), 0.0f, 1.0f);
        const int velocity =
            std::clamp(static_cast<int>(std::lround(127.0f * std::pow(level, 0.7f))), 1, 127);
        if (e.part == kDrumPart)
            m.notes.push_back({e.at, 0.1f, kDrumPart, DrumKey(e), velocity});
        else
            m.notes.push_back({e.at, std::max(e.len, 0.25f), e.part, Key(e.hz), velocity});
    }
    // Only the parts that play are set up.
    std::erase_if(m.channels, [&](const MidiScore::Channel& c) {
        return std::none_of(m.notes.begin(), m.notes.end(),
                            [&](const MidiScore::Note& n) { return n.channel == c.channel; });
    });
    return m;
}

// The win: a trumpet runs up to a held chord of brass and strings, timpani and a cymbal under
// it, a glockenspiel sparkling on top (the notes of the built-in jingle).
MidiScore WinScore() {
    MidiScore m;
    m.name = "winSFX";
    m.seconds = MusicComposer::kWinSeconds;
    m.channels = {{0, 56, 112, 60, 50}, {1, 61, 92, 70, 50}, {2, 47, 100, 64, 30},
                  {3, 48, 80, 64, 70},  {4, 9, 70, 80, 60},  {MidiScore::kDrums, 0, 90, 64, 40}};
    const struct {
        float at, len;
        int key, vel;
    } run[] = {{0.0f, 0.12f, 67, 96},   {0.13f, 0.12f, 72, 100}, {0.26f, 0.12f, 76, 104},
               {0.39f, 0.28f, 79, 118}, {0.62f, 0.11f, 76, 96},  {0.75f, 1.05f, 84, 120}};
    for (const auto& n : run) m.notes.push_back({n.at, n.len, 0, n.key, n.vel});
    for (int k : {72, 76, 79}) m.notes.push_back({0.75f, 1.05f, 1, k, 104});
    for (int k : {60, 64, 67, 72}) m.notes.push_back({0.75f, 1.1f, 3, k, 90});
    for (float at : {0.5f, 0.56f, 0.62f, 0.68f}) m.notes.push_back({at, 0.06f, 2, 43, 60});
    m.notes.push_back({0.75f, 0.6f, 2, 48, 120});
    m.notes.push_back({0.75f, 0.5f, MidiScore::kDrums, 49, 96});
    const int sparkle[4] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) m.notes.push_back({0.85f + 0.09f * k, 0.5f, 4, sparkle[k], 72});
    return m;
}

// The loss: a trombone sighs down four semitones and droops on the last, held note, a bassoon
// an octave under it.
MidiScore LoseScore() {
    MidiScore m;
    m.name = "gameOver";
    m.seconds = MusicComposer::kLoseSeconds;
    m.channels = {{0, 57, 112, 60, 45}, {1, 70, 70, 70, 45}, {2, 47, 80, 64, 30}};
    const float starts[] = {0.0f, 0.42f, 0.84f, 1.26f};
    const float lens[] = {0.38f, 0.38f, 0.38f, 1.2f};
    for (int i = 0; i < 4; ++i) {
        m.notes.push_back({starts[i], lens[i], 0, 55 - i, 100});
        m.notes.push_back({starts[i], lens[i], 1, 43 - i, 80});
    }
    m.notes.push_back({1.26f, 1.0f, 2, 40, 70});
    // The droop: about a semitone down over the last note (the bend's range is two semitones),
    // with vibrato coming in.
    for (int k = 0; k <= 24; ++k) {
        const float u = static_cast<float>(k) / 24.0f;
        const int bend = 8192 - static_cast<int>(4300.0f * u * u);
        m.controls.push_back({1.3f + 1.1f * u, 0, MidiScore::kPitchBend, bend});
        m.controls.push_back({1.3f + 1.1f * u, 0, 1, static_cast<int>(70.0f * u)});
    }
    return m;
}
}  // namespace

std::vector<Note> MusicComposer::Melody(int piece) {
    return Compose(kStyles[std::clamp(piece, 0, kPieces - 1)]);
}

Synth::Buffer MusicComposer::Render(int piece) {
    return RenderPiece(kStyles[std::clamp(piece, 0, kPieces - 1)]);
}

Synth::Buffer MusicComposer::RenderDance() {
    // Notes that ring past the end are folded back onto the start, so the loop joins without a gap.
    const float loop = kDanceLoopSeconds;
    B bus = Synth::Make(loop + 1.0f);
    ScoreRenderer::Render(DanceEvents(), 0, bus);
    const size_t len = static_cast<size_t>(Synth::Samples(loop));
    for (size_t i = len; i < bus.size(); ++i) bus[i - len] += bus[i];
    bus.resize(len);
    return bus;
}

std::vector<std::string> MusicComposer::ScoredPieces() {
    std::vector<std::string> names;
    for (int i = 0; i < kPieces; ++i) names.push_back("bg_" + std::to_string(i));
    names.insert(names.end(), {"dance", "winSFX", "gameOver"});
    return names;
}

MidiScore MusicComposer::Score(const std::string& name) {
    MidiScore score = Written(name);
    const ClipLibrary::Finish finish = FinishOf(name);
    score.peak = finish.peak;
    score.fadeInMs = finish.fadeInMs;
    score.fadeOutMs = finish.fadeOutMs;
    return score;
}

MidiScore MusicComposer::Written(const std::string& name) {
    for (int i = 0; i < kPieces; ++i)
        if (name == "bg_" + std::to_string(i))
            return ToMidi(name, PieceEvents(kStyles[i]), kStyles[i].gm,
                          PieceSeconds(kStyles[i], MakeForm(kStyles[i])), false);
    if (name == "dance") return ToMidi(name, DanceEvents(), kDanceOrchestra, kDanceLoopSeconds, true);
    if (name == "winSFX") return WinScore();
    if (name == "gameOver") return LoseScore();
    return {};
}

void MusicComposer::Register() {
    for (int i = 0; i < kPieces; ++i) {
        const Style& st = kStyles[i];
        const std::string name = "bg_" + std::to_string(i);
        ClipLibrary::AddMusic(
            name, PieceSeconds(st, MakeForm(st)), [i] { return Render(i); }, FinishOf(name));
    }
    ClipLibrary::AddMusic("dance", kDanceLoopSeconds, RenderDance, FinishOf("dance"));
    // The jingles take the places the effects gave them, their recipes as the fallback.
    ClipLibrary::AddMusic("winSFX", kWinSeconds, SoundEffects::WinJingle, FinishOf("winSFX"));
    ClipLibrary::AddMusic("gameOver", kLoseSeconds, SoundEffects::LoseJingle, FinishOf("gameOver"));
}

}  // namespace zr
