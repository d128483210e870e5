#pragma once
// A sound as mono float PCM (-1..1) at its own sample rate, shared by every channel that plays it.
// A clip is either built from samples or from a generator that runs once, on first use, so a clip
// library can hand out every clip at once and pay for synthesis only for those that are played.
// A generated clip may declare its length, so playback without a listener (no sound device) can
// run its course without ever making the samples.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace zr {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int kDefaultRate = 44100;
    using Generator = std::function<std::vector<float>()>;

    // A clip holding the given samples. rate in Hz (clamped to 1000..192000).
    AudioClip(std::string name, std::vector<float> samples, int rate = kDefaultRate);
    // A clip whose samples the generator makes the first time they are needed (from any thread).
    // frames: the length the generator will make (its output is cut or padded to it), or -1 when
    // only running it tells.
    AudioClip(std::string name, Generator generator, int rate = kDefaultRate, int frames = -1);

    const std::string& name() const { return name_; }
    int frequency() const { return rate_; }
    // Sample frames (mono): the declared length, else runs the generator if it has not run yet.
    int samples() const { return frames_ >= 0 ? frames_ : static_cast<int>(data().size()); }
    // Length in seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(rate_); }
    const std::vector<float>& data() const;
    // True once the samples exist (the generator has run).
    bool ready() const;
    // Makes the samples now (for preloading off the frame loop); cheap when already made.
    void Prepare() const { data(); }
    // Has the samples made on a worker thread (ClipLibrary's pool) unless they exist or are on
    // their way; returns at once. The frame loop calls this instead of Prepare.
    void PrepareAsync() const;

    // Measures of the signal, for checks and the export report.
    struct Stats {
        float peak = 0;  // largest |sample|
        float mean = 0;  // DC offset
        float rms = 0;
        float edgeIn = 0;   // largest |sample| in the first 2 ms
        float edgeOut = 0;  // largest |sample| in the last 2 ms
    };
    Stats Measure() const;

    // Writes 16-bit mono PCM WAV; false (with an "AUDIO:" log line) when the file cannot be written.
    bool WriteWav(const std::string& path) const;
    // Reads a WAV file of any format SDL understands, mixed down to mono float at its own rate;
    // null (with a log line) when it cannot be read.
    static AudioClipPtr LoadWav(const std::string& path, const std::string& name);

private:
    std::string name_;
    int rate_;
    int frames_ = -1;
    mutable std::vector<float> samples_;
    mutable Generator generator_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
    mutable std::atomic<bool> requested_{false};
};

// A clip field in a data file is the clip's library name ("button"), or null for none.
template <>
struct FieldTraits<AudioClipPtr> {
    static constexpr const char* kKind = "clip";
    static bool Read(AudioClipPtr& v, const Json& j, LoadContext& ctx);
    static Json Write(const AudioClipPtr& v, const DumpContext&) {
        return v ? Json(v->name()) : Json(nullptr);
    }
};

}  // namespace zr
