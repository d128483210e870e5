#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

// Design notes. A channel is touched by two threads: the frame loop changes its settings and the
// sound device pulls samples. Every member is guarded by the mixer's one mutex, held briefly on
// both sides; the device side never allocates clips or logs. Samples are made on the clip
// library's workers when a clip is played with a device open; a voice whose samples are not
// there yet waits at its start, silent, so a sound begins late by its synthesis rather than
// losing its attack. Without a device nothing is made: voices run on the declared lengths. Changes that would
// jump the waveform (a new volume, pitch 0, a stop, a restart) are smoothed over a few milliseconds so
// nothing clicks, while the values the game reads change at once.

namespace zr {

namespace {
// Time constants of the de-click smoothing, in seconds.
constexpr float kGainGlide = 0.002f;
constexpr float kStopFade = 0.0015f;
constexpr int kChunk = 256;

float GlideCoefficient(float seconds, int rate) {
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(rate)));
}
}  // namespace

AudioChannel::AudioChannel() {
    AudioMixer::Attach(this);
}

AudioChannel::~AudioChannel() {
    AudioMixer::Detach(this);
}

void AudioChannel::setVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warning("AUDIO: volume NaN refused");
        return;
    }
    std::lock_guard lock(AudioMixer::Mutex());
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioChannel::volume() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return volume_;
}

void AudioChannel::setPitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::Warning("AUDIO: pitch NaN refused");
        return;
    }
    std::lock_guard lock(AudioMixer::Mutex());
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
}

float AudioChannel::pitch() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return pitch_;
}

void AudioChannel::setLoop(bool loop) {
    std::lock_guard lock(AudioMixer::Mutex());
    loop_ = loop;
    if (hasMain_) main_.loop = loop;
}

bool AudioChannel::loop() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return loop_;
}

namespace {
// Only a listener needs the samples; they are made off the frame loop.
void Request(const AudioClipPtr& clip) {
    if (clip && AudioMixer::DeviceOpen()) clip->PrepareAsync();
}
}  // namespace

void AudioChannel::setClip(AudioClipPtr clip) {
    Request(clip);
    std::lock_guard lock(AudioMixer::Mutex());
    // The channel's own clip playing is the one set: another clip (or none) ends it.
    if (hasMain_ && main_.clip != clip) {
        tails_.push_back(main_);
        hasMain_ = false;
    }
    clip_ = std::move(clip);
}

AudioClipPtr AudioChannel::clip() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return clip_;
}

void AudioChannel::Play() {
    std::lock_guard lock(AudioMixer::Mutex());
    if (hasMain_) {
        main_.done = false;
        tails_.push_back(main_);
        hasMain_ = false;
    }
    Record(clip_, 1.0f, false);
    if (!clip_ || clip_->samples() == 0) return;
    main_ = Voice{clip_, 0.0, 1.0f, 1.0f, loop_, false};
    hasMain_ = true;
}

bool AudioChannel::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (std::isnan(volumeScale)) volumeScale = 1.0f;
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    Request(clip);
    std::lock_guard lock(AudioMixer::Mutex());
    Record(clip, volumeScale, true);
    if (!clip || clip->samples() == 0) return clip != nullptr;
    if (static_cast<int>(shots_.size()) >= kMaxOneShots) {
        tails_.push_back(shots_.front());
        shots_.erase(shots_.begin());
    }
    shots_.push_back(Voice{clip, 0.0, volumeScale, 1.0f, false, false});
    return true;
}

void AudioChannel::Stop() {
    std::lock_guard lock(AudioMixer::Mutex());
    if (hasMain_) tails_.push_back(main_);
    hasMain_ = false;
    for (auto& s : shots_) tails_.push_back(s);
    shots_.clear();
}

bool AudioChannel::isPlaying() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return hasMain_;
}

float AudioChannel::time() const {
    std::lock_guard lock(AudioMixer::Mutex());
    if (!hasMain_) return 0.0f;
    return static_cast<float>(main_.pos / main_.clip->frequency());
}

int AudioChannel::oneShotsPlaying() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return static_cast<int>(shots_.size());
}

std::vector<PlayRecord> AudioChannel::history() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return {history_.begin(), history_.end()};
}

PlayRecord AudioChannel::lastPlayed() const {
    std::lock_guard lock(AudioMixer::Mutex());
    return history_.empty() ? PlayRecord{} : history_.back();
}

void AudioChannel::ClearHistory() {
    std::lock_guard lock(AudioMixer::Mutex());
    history_.clear();
}

void AudioChannel::Record(const AudioClipPtr& clip, float scale, bool oneShot) {
    history_.push_back(PlayRecord{clip ? clip->name() : std::string(), volume_, pitch_, scale,
                                  oneShot ? false : loop_, oneShot});
    if (history_.size() > kHistory) history_.pop_front();
}

bool AudioChannel::MixVoice(Voice& v, float* out, int frames, int outRate, bool stopping, bool makeMissing) {
    // The device thread never makes samples: a voice waits at its start until they exist.
    if (!makeMissing && !v.clip->ready()) return !stopping;
    const std::vector<float>& d = v.clip->data();
    const size_t n = d.size();
    if (n == 0) return false;
    const double step = static_cast<double>(v.clip->frequency()) / outRate * pitch_;
    const float fadeMul = 1.0f - GlideCoefficient(kStopFade, outRate);
    for (int i = 0; i < frames; ++i) {
        size_t idx = static_cast<size_t>(v.pos);
        float frac = static_cast<float>(v.pos - static_cast<double>(idx));
        float a = d[idx];
        float b = idx + 1 < n ? d[idx + 1] : (v.loop ? d[0] : 0.0f);
        out[i] += (a + (b - a) * frac) * v.scale * v.fade;
        if (stopping) {
            v.fade *= fadeMul;
            if (v.fade < 1e-3f) return false;
        }
        v.pos += step;
        if (v.pos >= static_cast<double>(n)) {
            if (!v.loop) return false;
            v.pos = std::fmod(v.pos, static_cast<double>(n));
        }
    }
    return true;
}

void AudioChannel::MixLocked(float* out, int frames, int outRate, bool makeMissing) {
    const float target = pitch_ > 0.0f ? volume_ : 0.0f;
    if (!hasMain_ && shots_.empty() && tails_.empty()) {
        // Nothing sounds; the gain still follows the volume so the next clip starts at its level.
        gainNow_ = target;
        return;
    }
    const float glide = GlideCoefficient(kGainGlide, outRate);
    float voice[kChunk];
    for (int start = 0; start < frames; start += kChunk) {
        int len = std::min(kChunk, frames - start);
        std::fill(voice, voice + len, 0.0f);
        if (hasMain_ && !MixVoice(main_, voice, len, outRate, false, makeMissing)) hasMain_ = false;
        std::erase_if(shots_,
                      [&](Voice& v) { return !MixVoice(v, voice, len, outRate, false, makeMissing); });
        std::erase_if(tails_, [&](Voice& v) { return !MixVoice(v, voice, len, outRate, true, makeMissing); });
        for (int i = 0; i < len; ++i) {
            gainNow_ += (target - gainNow_) * glide;
            out[start + i] += voice[i] * gainNow_;
        }
    }
}

void AudioChannel::AdvanceLocked(int frames, int outRate) {
    const float target = pitch_ > 0.0f ? volume_ : 0.0f;
    if (frames <= 0) return;
    const float glide = GlideCoefficient(kGainGlide, outRate);
    gainNow_ = target + (gainNow_ - target) * std::pow(1.0f - glide, static_cast<float>(frames));
    const float fadeMul = 1.0f - GlideCoefficient(kStopFade, outRate);
    auto advance = [&](Voice& v, bool stopping) {
        // The declared length: moving on needs no samples.
        const size_t n = v.clip ? static_cast<size_t>(v.clip->samples()) : 0;
        if (n == 0) return false;
        if (stopping) {
            v.fade *= std::pow(fadeMul, static_cast<float>(frames));
            if (v.fade < 1e-3f) return false;
        }
        v.pos += static_cast<double>(v.clip->frequency()) / outRate * pitch_ * frames;
        if (v.pos >= static_cast<double>(n)) {
            if (!v.loop) return false;
            v.pos = std::fmod(v.pos, static_cast<double>(n));
        }
        return true;
    };
    if (hasMain_ && !advance(main_, false)) hasMain_ = false;
    std::erase_if(shots_, [&](Voice& v) { return !advance(v, false); });
    std::erase_if(tails_, [&](Voice& v) { return !advance(v, true); });
}

}  // namespace zr
