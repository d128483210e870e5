#include "soundtrack/FluidRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>

// Every piece gets a fresh set of channels (programs, levels, reverb sends) but the one loaded
// sound font. Notes are applied at their own sample: the synthesiser is run up to each event's
// time, then the event is given, so timing does not depend on any block size.

namespace zr {

namespace {
struct Timed {
    long sample;
    int order;  // at the same sample: controls, then note-offs, then note-ons
    int channel, a, b;
    enum Kind { Control, Off, On } kind;
};
}  // namespace

FluidRender::FluidRender(const std::string& soundFont) {
    // FluidSynth's own chatter (the sound font's sample notes) stays out of the build's output.
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", Synth::kRate);
    fluid_settings_setint(settings_, "synth.polyphony", 256);
    fluid_settings_setnum(settings_, "synth.gain", 0.5);
    fluid_settings_setint(settings_, "synth.reverb.active", 1);
    fluid_settings_setint(settings_, "synth.chorus.active", 1);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        std::fprintf(stderr, "AUDIO: FluidSynth did not start\n");
        return;
    }
    if (fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "AUDIO: cannot load the sound font %s\n", soundFont.c_str());
        delete_fluid_synth(synth_);
        synth_ = nullptr;
        return;
    }
    // A small, warm room: the music sits behind the game.
    fluid_synth_set_reverb_group_roomsize(synth_, -1, 0.45);
    fluid_synth_set_reverb_group_damp(synth_, -1, 0.5);
    fluid_synth_set_reverb_group_width(synth_, -1, 0.8);
    fluid_synth_set_reverb_group_level(synth_, -1, 0.6);
    fluid_synth_set_chorus_group_level(synth_, -1, 0.6);
}

FluidRender::~FluidRender() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

Synth::Buffer FluidRender::Render(const MidiScore& score) {
    if (!synth_) return {};
    fluid_synth_system_reset(synth_);
    for (const MidiScore::Channel& c : score.channels) {
        if (c.channel == MidiScore::kDrums) {
            fluid_synth_bank_select(synth_, c.channel, 128);
        } else {
            fluid_synth_bank_select(synth_, c.channel, 0);
        }
        fluid_synth_program_change(synth_, c.channel, c.program);
        fluid_synth_cc(synth_, c.channel, 7, c.volume);
        fluid_synth_cc(synth_, c.channel, 10, c.pan);
        fluid_synth_cc(synth_, c.channel, 91, c.reverb);
        fluid_synth_cc(synth_, c.channel, 93, 20);
        fluid_synth_pitch_wheel_sens(synth_, c.channel, 2);
    }

    auto at = [](float seconds) { return std::max(0L, std::lround(seconds * Synth::kRate)); };
    std::vector<Timed> events;
    for (const MidiScore::Note& n : score.notes) {
        events.push_back({at(n.at), 2, n.channel, n.key, n.velocity, Timed::On});
        events.push_back({at(n.at + n.len), 1, n.channel, n.key, 0, Timed::Off});
    }
    for (const MidiScore::Control& c : score.controls)
        events.push_back({at(c.at), 0, c.channel, c.cc, c.value, Timed::Control});
    std::stable_sort(events.begin(), events.end(), [](const Timed& x, const Timed& y) {
        return x.sample != y.sample ? x.sample < y.sample : x.order < y.order;
    });

    const size_t length = static_cast<size_t>(Synth::Samples(score.seconds));
    if (length == 0) return {};
    // A loop renders a second more, whose sound is folded back onto its start.
    const size_t total = length + (score.loop ? static_cast<size_t>(Synth::kRate) : 0);
    std::vector<float> left(total, 0.0f), right(total, 0.0f);
    size_t done = 0;
    auto runTo = [&](size_t end) {
        end = std::min(end, total);
        while (done < end) {
            const int n = static_cast<int>(std::min<size_t>(end - done, 4096));
            fluid_synth_write_float(synth_, n, left.data() + done, 0, 1, right.data() + done, 0, 1);
            done += static_cast<size_t>(n);
        }
    };
    for (const Timed& e : events) {
        runTo(static_cast<size_t>(e.sample));
        switch (e.kind) {
            case Timed::On:
                fluid_synth_noteon(synth_, e.channel, e.a, e.b);
                break;
            case Timed::Off:
                fluid_synth_noteoff(synth_, e.channel, e.a);
                break;
            case Timed::Control:
                if (e.a == MidiScore::kPitchBend)
                    fluid_synth_pitch_bend(synth_, e.channel, e.b);
                else
                    fluid_synth_cc(synth_, e.channel, e.a, e.b);
                break;
        }
    }
    runTo(total);
    fluid_synth_all_sounds_off(synth_, -1);

    Synth::Buffer mono(length, 0.0f);
    for (size_t i = 0; i < total; ++i) mono[i % length] += 0.5f * (left[i] + right[i]);
    return mono;
}

}  // namespace zr
