#pragma once
// A piece written out for a General MIDI synthesiser: the instrument each channel plays, its
// level, and timed notes and controller moves. The music is composed once; the build plays
// this form through a sampled-instrument synthesiser, the game's own synthesiser the other.

#include <string>
#include <vector>

namespace zr {

struct MidiScore {
    // A channel's set-up: General MIDI program 0..127 (for drums the kit, on channel 9),
    // volume, pan and reverb send 0..127.
    struct Channel {
        int channel, program;
        int volume = 100, pan = 64, reverb = 40;
    };
    // A note: start and held length in seconds, MIDI key, velocity 1..127.
    struct Note {
        float at, len;
        int channel, key, velocity;
    };
    // A controller change at `at` seconds: cc 0..127, or kPitchBend with value 0..16383.
    struct Control {
        float at;
        int channel, cc, value;
    };
    static constexpr int kPitchBend = -1;
    static constexpr int kDrums = 9;

    std::string name;
    // The clip's length in seconds: what is rendered.
    float seconds = 0;
    // True for a loop: what rings past the end is folded back onto the start.
    bool loop = false;
    // How the clip is finished (Synth::Finish): its peak and the fades at its ends, in ms.
    float peak = 0.6f, fadeInMs = 3.0f, fadeOutMs = 12.0f;
    std::vector<Channel> channels;
    std::vector<Note> notes;
    std::vector<Control> controls;
};

}  // namespace zr
