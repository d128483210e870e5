/*
 * Puts an AudioChannel under a component's lifecycle. The source keeps its own copy of clip,
 * volume, pitch and loop, and each setter updates that copy and the channel together. Loading
 * through visit() fills only the copies, so Awake() has to pass them on before OnEnable() starts
 * the channel.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(AudioSource);

AudioSource::AudioSource() : channel_(std::make_unique<AudioChannel>()) {}

void AudioSource::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("clip", clip_);
    v.field("volume", volume_);
    v.field("pitch", pitch_);
    v.field("loop", loop_);
    v.field("playOnAwake", playOnAwake_);
    // The cast picks the Play overload without arguments.
    v.op("Play", this, static_cast<void (AudioSource::*)()>(&AudioSource::Play));
    v.op("Stop", this, &AudioSource::Stop);
}

void AudioSource::setVolume(float v) {
    // std::clamp would let NaN through, since its comparisons are all false, so the old volume
    // stays instead.
    if (std::isnan(v)) {
        Log::Warning("AUDIO: volume NaN refused on ", gameObject() ? gameObject()->path() : "?");
        return;
    }
    volume_ = std::clamp(v, 0.0f, 1.0f);
    channel_->setVolume(volume_);
}

void AudioSource::setPitch(float p) {
    if (std::isnan(p)) {
        Log::Warning("AUDIO: pitch NaN refused on ", gameObject() ? gameObject()->path() : "?");
        return;
    }
    pitch_ = std::clamp(p, 0.0f, AudioChannel::kMaxPitch);
    channel_->setPitch(pitch_);
}

void AudioSource::setLoop(bool l) {
    loop_ = l;
    channel_->setLoop(l);
}

void AudioSource::setClip(AudioClipPtr c) {
    clip_ = std::move(c);
    channel_->setClip(clip_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    channel_->Play();
}

// The clip and loop setting stay changed even when the source is inactive and Play() does nothing.
void AudioSource::Play(AudioClipPtr c, bool l) {
    setClip(std::move(c));
    setLoop(l);
    Play();
}

bool AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) {
        Log::Warning("AUDIO: one-shot without a clip on ", gameObject() ? gameObject()->path() : "?");
        return false;
    }
    // Checked after the clip, so a null clip is logged on an inactive source too.
    if (!isActiveAndEnabled()) return false;
    return channel_->PlayOneShot(c, volumeScale);
}

void AudioSource::Stop() {
    channel_->Stop();
}

void AudioSource::Awake() {
    // Fields may have come from a data file or a clone: hand them to the channel once.
    volume_ = std::isnan(volume_) ? 1.0f : std::clamp(volume_, 0.0f, 1.0f);
    // No earlier value exists to fall back on here, so NaN becomes the default 1 rather than being
    // refused as in setPitch().
    pitch_ = std::isnan(pitch_) ? 1.0f : std::clamp(pitch_, 0.0f, AudioChannel::kMaxPitch);
    channel_->setVolume(volume_);
    channel_->setPitch(pitch_);
    channel_->setLoop(loop_);
    channel_->setClip(clip_);
}

// Runs on every enable, so a source switched off and on again restarts its clip.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) channel_->Play();
}

// Ends one-shots as well; together with the active checks in the play methods this keeps a
// disabled source silent.
void AudioSource::OnDisable() {
    channel_->Stop();
}

}  // namespace zr
