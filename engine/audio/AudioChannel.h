#pragma once
// One playback channel: a clip played once or looping, plus any number of one-shots on top,
// sharing the channel's volume and pitch. The mixer renders every channel; the frame loop only
// changes its settings. Each channel also keeps a short record of what it was asked to play, so
// tests (and the headless game) can assert on sound without a device.

#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace zr {

// One request to play: the clip and the channel's settings at that moment.
struct PlayRecord {
    std::string clip;  // the clip's name ("" for none)
    float volume = 1;  // channel volume when it started
    float pitch = 1;
    float scale = 1;  // one-shot volume scale (1 for the channel's own clip)
    bool loop = false;
    bool oneShot = false;
};

class AudioChannel {
public:
    static constexpr float kMaxPitch = 3.0f;
    static constexpr int kMaxOneShots = 32;
    static constexpr size_t kHistory = 256;

    AudioChannel();
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // 0..1 (clamped; NaN is refused with a log line). Applies at once to everything playing.
    void setVolume(float volume);
    float volume() const;
    // Playback rate 0..3 (1 = as recorded). 0 holds the clip still, silent, where it is.
    void setPitch(float pitch);
    float pitch() const;
    void setLoop(bool loop);
    bool loop() const;
    // The channel's own clip (what Play starts). Setting another clip (or none) ends the one
    // playing; one-shots go on.
    void setClip(AudioClipPtr clip);
    AudioClipPtr clip() const;

    // Starts the channel's clip from its beginning (once, or looping). No clip: nothing plays.
    void Play();
    // Plays a clip once at volumeScale (0..1) × the channel volume, without changing the volume
    // or the channel's clip. Returns false for a null clip.
    bool PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Ends the channel's clip and every one-shot (with a few milliseconds' fade, never a click).
    void Stop();

    // The channel's own clip is playing (a held clip at pitch 0 counts as playing).
    bool isPlaying() const;
    // Seconds into the channel's clip (0 when not playing).
    float time() const;
    int oneShotsPlaying() const;

    // The latest requests, oldest first (at most kHistory).
    std::vector<PlayRecord> history() const;
    PlayRecord lastPlayed() const;
    void ClearHistory();

    // ---- Mixer side: adds `frames` mono samples at outRate into out. Caller holds the lock.
    // makeMissing false (the device thread): voices whose samples are not made yet wait silent.
    void MixLocked(float* out, int frames, int outRate, bool makeMissing = true);
    // Moves every voice on by `frames` output frames as MixLocked would, without making samples
    // (nobody listens: no device and no capture). Called with the mixer's lock held.
    void AdvanceLocked(int frames, int outRate);

private:
    struct Voice {
        AudioClipPtr clip;
        double pos = 0;  // in source frames
        float scale = 1;
        float fade = 1;  // 1 while live; decays after a stop
        bool loop = false;
        bool done = false;
    };
    void Record(const AudioClipPtr& clip, float scale, bool oneShot);
    // Adds one voice's samples; returns false when it has ended.
    bool MixVoice(Voice& v, float* out, int frames, int outRate, bool stopping, bool makeMissing);

    float volume_ = 1, pitch_ = 1;
    bool loop_ = false;
    AudioClipPtr clip_;
    bool hasMain_ = false;
    Voice main_;
    std::vector<Voice> shots_;
    std::vector<Voice> tails_;  // stopped voices fading out
    float gainNow_ = 1;         // smoothed volume actually applied
    std::deque<PlayRecord> history_;
};

}  // namespace zr
