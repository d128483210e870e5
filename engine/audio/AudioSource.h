#pragma once
// A playback channel as a component, so a scene can place the music and effects channels and
// other components can reference them. Settings read back at once; the sound follows within a
// few milliseconds. A disabled or deactivated source falls silent.

#include <memory>

#include "engine/audio/AudioChannel.h"
#include "engine/scene/Component.h"

namespace zr {

class AudioSource : public Component {
    ZR_COMPONENT(AudioSource)
public:
    AudioSource();
    void visit(FieldVisitor& v) override;

    // 0..1; applies at once to what is playing, one-shots included.
    void setVolume(float v);
    float volume() const { return volume_; }
    // 0..3; 0 holds the clip still (silent) until the pitch rises again.
    void setPitch(float p);
    float pitch() const { return pitch_; }
    void setLoop(bool l);
    bool loop() const { return loop_; }
    void setClip(AudioClipPtr c);
    const AudioClipPtr& clip() const { return clip_; }

    // Plays the source's clip from its start (looping if loop is set).
    void Play();
    // Sets the clip and plays it; loop as given.
    void Play(AudioClipPtr c, bool loop);
    // Plays a clip once at volumeScale × volume without changing the volume or the clip.
    // False for a null clip (and nothing is played).
    bool PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
    // Ends the clip and every one-shot.
    void Stop();
    bool isPlaying() const { return channel_->isPlaying(); }
    // Seconds into the clip.
    float time() const { return channel_->time(); }
    int oneShotsPlaying() const { return channel_->oneShotsPlaying(); }

    // What this source was asked to play, oldest first (the latest AudioChannel::kHistory).
    std::vector<PlayRecord> history() const { return channel_->history(); }
    PlayRecord lastPlayed() const { return channel_->lastPlayed(); }
    void ClearHistory() { channel_->ClearHistory(); }
    AudioChannel& channel() { return *channel_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<AudioChannel> channel_;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
};

}  // namespace zr
