#include "engine/audio/ScoreRenderer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/audio/SynthParts.h"

namespace zr {

namespace {
using B = Synth::Buffer;
using P = SynthParts;

std::atomic<int> gDefaultThreads{0};

// How long after its start an event still sounds, in seconds (what each instrument renders).
float Ring(const ScoreRenderer::Event& e) {
    using I = ScoreRenderer::Instrument;
    switch (e.instrument) {
        case I::Marimba:
            return e.extra > 0 ? e.extra + 0.06f : 3.2f;
        case I::Pluck:
            return 0.7f;
        case I::Piano:
        case I::Bass:
            return e.len + 0.06f;
        case I::Flute:
            return e.len + 0.15f;
        case I::Square:
            return e.len + 0.12f;
        case I::Kick:
            return 0.55f;
        case I::Snare:
        case I::Brush:
            return 0.3f;
        case I::Hat:
            return e.extra * 6;
        case I::Shaker:
            return 0.08f;
        case I::Clap:
            return 0.15f;
        case I::Pad:
            return 0.0f;
    }
    return 4.0f;
}

// A mallet on a wooden bar: the fundamental rings, the bar's high modes die at once. Damped
// after `hold` seconds, since a bar left ringing under the next notes adds only cost.
void Marimba(B& bus, float at, float f, float vel, float hold) {
    float tau = std::min(0.45f, 0.32f * std::pow(440.0f / f, 0.3f));
    P::AddModal(bus, at, {{f, 1.0f, tau}, {f * 3.99f, 0.22f, tau * 0.15f}, {f * 10.2f, 0.05f, 0.015f}}, vel,
                hold);
}

// A plucked string (Karplus-Strong): a burst of soft noise circulating in a damped delay line.
void Pluck(B& bus, float at, float f, float vel, Synth::Noise& n) {
    long start = std::lround(at * Synth::kRate);
    if (start < 0 || static_cast<size_t>(start) >= bus.size()) return;
    const size_t s0 = static_cast<size_t>(start);
    const size_t period = std::max<size_t>(2, static_cast<size_t>(Synth::kRate / f));
    std::vector<float> line(period);
    Synth::OnePole soft(2500);
    for (float& x : line) x = soft.Low(n.White());
    // 0.7 s of ring, the last 80 ms faded, so the string is damped rather than cut.
    const size_t len = std::min(bus.size() - s0, static_cast<size_t>(0.7f * Synth::kRate));
    const float fade = 0.08f * Synth::kRate;
    size_t p = 0;
    float last = 0;
    for (size_t i = 0; i < len; ++i) {
        size_t q = p + 1 == period ? 0 : p + 1;
        float cur = line[p];
        line[p] = 0.496f * (cur + line[q]);
        p = q;
        float env = std::min(1.0f, static_cast<float>(i) / 40.0f);
        env *= std::min(1.0f, static_cast<float>(len - i) / fade);
        bus[s0 + i] += (cur * 0.7f + last * 0.3f) * vel * env;
        last = cur;
    }
}

// Electric piano: a few harmonic partials, the upper ones fading fast (bright attack, mellow
// ring), damped when the note is released.
void Piano(B& bus, float at, float len, float f, float vel) {
    P::AddModal(
        bus, at,
        {{f, 1.0f, 1.1f}, {f * 2.0f, 0.3f, 0.3f}, {f * 3.0f, 0.12f, 0.12f}, {f * 7.02f, 0.05f, 0.03f}}, vel,
        len);
}

// A soft flute: a sine with a little second and third harmonic, breath, and vibrato that
// arrives once the note has settled.
void Flute(B& bus, float at, float len, float f, float vel, Synth::Noise& noise) {
    long start = std::lround(at * Synth::kRate);
    if (start < 0 || static_cast<size_t>(start) >= bus.size()) return;
    const size_t s0 = static_cast<size_t>(start);
    const size_t n = std::min(bus.size() - s0, static_cast<size_t>((len + 0.15f) * Synth::kRate));
    Synth::Osc osc, vib;
    Synth::Svf breath(f * 2.0f, 3.0f);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) * Synth::kDt;
        float depth = 0.005f * std::clamp((t - 0.15f) / 0.3f, 0.0f, 1.0f);
        float ff = f * (1.0f + depth * vib.Sine(5.2f));
        float ph = osc.phase;
        float v = osc.Sine(ff) + 0.18f * Synth::Sin01(ph * 2.0f) + 0.05f * Synth::Sin01(ph * 3.0f);
        v += 0.06f * breath.Band(noise.White());
        bus[s0 + i] += v * Synth::Adsr(t, 0.05f, 0.1f, 0.8f, 0.15f, len) * vel;
    }
}

// A mellow square lead whose filter opens with its envelope.
void Square(B& bus, float at, float len, float f, float vel) {
    long start = std::lround(at * Synth::kRate);
    if (start < 0 || static_cast<size_t>(start) >= bus.size()) return;
    const size_t s0 = static_cast<size_t>(start);
    const size_t n = std::min(bus.size() - s0, static_cast<size_t>((len + 0.12f) * Synth::kRate));
    Synth::Osc osc;
    Synth::Svf filt;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) * Synth::kDt;
        float env = Synth::Adsr(t, 0.008f, 0.12f, 0.6f, 0.12f, len);
        if (i % 32 == 0) filt.Set(900 + 2600 * env, 0.8f);
        bus[s0 + i] += filt.Low(osc.Square(f, 0.35f)) * env * vel;
    }
}

// A round, plucked bass: fundamental and two harmonics, released at the note's end.
void Bass(B& bus, float at, float len, float f, float vel) {
    P::AddModal(bus, at, {{f, 1.0f, 0.6f}, {f * 2.0f, 0.45f, 0.25f}, {f * 3.0f, 0.15f, 0.1f}}, vel, len);
}
}  // namespace

void ScoreRenderer::Play(const Event& e, B& bus, float offset) {
    Synth::Noise n(e.seed);
    // Whole samples relative to the bus, so a note lands on the same sample in any slice.
    const long start = std::lround(e.at * Synth::kRate) - std::lround(offset * Synth::kRate);
    const float at = static_cast<float>(start) / static_cast<float>(Synth::kRate);
    switch (e.instrument) {
        case Instrument::Marimba:
            Marimba(bus, at, e.hz, e.vel, e.extra);
            break;
        case Instrument::Pluck:
            Pluck(bus, at, e.hz, e.vel, n);
            break;
        case Instrument::Piano:
            Piano(bus, at, e.len, e.hz, e.vel);
            break;
        case Instrument::Flute:
            Flute(bus, at, e.len, e.hz, e.vel, n);
            break;
        case Instrument::Square:
            Square(bus, at, e.len, e.hz, e.vel);
            break;
        case Instrument::Bass:
            Bass(bus, at, e.len, e.hz, e.vel);
            break;
        case Instrument::Kick:
            P::AddThump(bus, at, 130, 48, 0.09f, e.vel);
            break;
        case Instrument::Snare:
            P::AddBurst(bus, at, 0.25f, 2200, 0.7f, 0.001f, 0.06f, e.vel, n);
            P::AddThump(bus, at, 200, 170, 0.03f, e.vel * 0.5f);
            break;
        case Instrument::Hat:
            P::AddBurst(bus, at, e.extra * 6, 8500, 0.8f, 0.0005f, e.extra, e.vel, n);
            break;
        case Instrument::Shaker:
            P::AddBurst(bus, at, 0.08f, 6500, 1.2f, 0.012f, 0.02f, e.vel, n);
            break;
        case Instrument::Clap:
            P::AddClap(bus, at, e.hz, e.vel, n);
            break;
        case Instrument::Brush:
            P::AddBurst(bus, at, 0.3f, 3000, 0.5f, 0.01f, 0.08f, e.vel, n);
            break;
        case Instrument::Pad:
            break;
    }
}

void ScoreRenderer::SetDefaultThreads(int threads) {
    gDefaultThreads = std::max(0, threads);
}

void ScoreRenderer::Render(const std::vector<Event>& events, int bus, B& out, int threads) {
    const float seconds = static_cast<float>(out.size()) / static_cast<float>(Synth::kRate);
    // Slices at least as long as the longest ring: then a slice's notes reach at most into the
    // next slice, so every other slice can write straight into the output at the same time.
    // The slicing depends only on the score, so the sums come out bit for bit the same anywhere.
    float ring = 0.1f;
    for (const Event& e : events)
        if (e.bus == bus && e.instrument != Instrument::Pad) ring = std::max(ring, Ring(e));
    const int slices = std::clamp(static_cast<int>(seconds / ring), 1, 16);
    const float span = seconds / static_cast<float>(slices);
    if (threads <= 0) threads = gDefaultThreads.load();
    // By default one core stays free for the frame loop, and a piece never takes more than four.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int workers = threads > 0 ? std::clamp(threads, 1, 8) : std::clamp(cores - 1, 1, 4);

    auto slice = [&](int s) {
        const float from = span * static_cast<float>(s);
        const float to = s == slices - 1 ? seconds + 1.0f : from + span;
        for (const Event& e : events)
            if (e.bus == bus && e.at >= from && e.at < to) Play(e, out, 0);
    };
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<int> todo;
        for (int s = parity; s < slices; s += 2) todo.push_back(s);
        // Slices go round the workers; the calling thread takes its share too.
        std::atomic<size_t> next{0};
        auto run = [&] {
            for (size_t k = next++; k < todo.size(); k = next++) slice(todo[k]);
        };
        std::vector<std::thread> pool;
        for (int w = 1; w < std::min<int>(workers, static_cast<int>(todo.size())); ++w)
            pool.emplace_back(run);
        run();
        for (auto& t : pool) t.join();
    }
}

}  // namespace zr
