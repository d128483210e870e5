#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/audio/MusicComposer.h"
#include "engine/audio/RenderedMusic.h"
#include "engine/audio/SoundEffects.h"
#include "engine/audio/VoiceSounds.h"
#include "engine/base/Log.h"

namespace zr {

namespace {
struct LibraryState {
    std::vector<AudioClipPtr> clips;
    std::unordered_map<std::string, size_t> index;
    bool built = false;
};

// A few threads that make clips on request, started on first use. Never destroyed and never
// joined: at exit a worker is either waiting or making a clip it holds a share of, and the
// process ending stops it (nothing it does outlives the process).
class WorkerPool {
public:
    static WorkerPool& Get() {
        static WorkerPool* pool = new WorkerPool();
        return *pool;
    }
    static int Size() {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        return std::clamp(cores - 1, 1, 2);
    }
    void Push(AudioClipPtr clip) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(clip));
            while (static_cast<int>(threads_) < Size() && threads_ < queue_.size() + busy_) {
                ++threads_;
                std::thread([this] { Run(); }).detach();
            }
        }
        wake_.notify_one();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            AudioClipPtr clip = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            clip->Prepare();
            clip.reset();
            lock.lock();
            --busy_;
            if (queue_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<AudioClipPtr> queue_;
    size_t threads_ = 0, busy_ = 0;
};

// Makes every clip of the list on up to `threads` threads (the caller's among them).
void PrepareList(std::vector<AudioClipPtr> todo, int threads) {
    // Longest first (the music pieces are added last), so one long piece does not finish alone.
    std::reverse(todo.begin(), todo.end());
    int n = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    n = std::min<int>(n, static_cast<int>(todo.size()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) todo[i]->Prepare();
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < n; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

std::vector<AudioClipPtr> Unmade(const LibraryState& s) {
    std::vector<AudioClipPtr> todo;
    for (const auto& c : s.clips)
        if (!c->ready()) todo.push_back(c);
    return todo;
}

LibraryState& State() {
    static LibraryState s;
    return s;
}

// The built-in recipes register themselves the first time the library is used.
void EnsureBuilt() {
    LibraryState& s = State();
    if (s.built) return;
    s.built = true;
    SoundEffects::Register();
    VoiceSounds::Register();
    MusicComposer::Register();
}
}  // namespace

namespace {
Synth::Buffer MakeFinished(const std::string& name, const ClipLibrary::Recipe& recipe,
                           ClipLibrary::Finish finish) {
    Synth::Buffer b = recipe ? recipe() : Synth::Buffer{};
    if (b.empty()) Log::Warning("AUDIO: recipe for ", name, " made no samples");
    Synth::Finish(b, finish.peak, finish.fadeInMs, finish.fadeOutMs);
    return b;
}

void Insert(const std::string& name, float seconds, AudioClip::Generator generator) {
    LibraryState& s = State();
    auto clip = std::make_shared<AudioClip>(name, std::move(generator), Synth::kRate,
                                            static_cast<int>(Synth::Samples(seconds)));
    if (auto it = s.index.find(name); it != s.index.end()) {
        s.clips[it->second] = std::move(clip);
    } else {
        s.index.emplace(name, s.clips.size());
        s.clips.push_back(std::move(clip));
    }
}
}  // namespace

void ClipLibrary::Add(const std::string& name, float seconds, Recipe recipe, Finish finish) {
    EnsureBuilt();
    Insert(name, seconds,
           [recipe = std::move(recipe), finish, name]() { return MakeFinished(name, recipe, finish); });
}

void ClipLibrary::AddMusic(const std::string& name, float seconds, Recipe fallback, Finish finish) {
    EnsureBuilt();
    Insert(name, seconds, [fallback = std::move(fallback), finish, name]() {
        // The rendering was finished when it was made; only its ends are faded again, since the
        // encoding leaves them a little off zero.
        if (std::optional<Synth::Buffer> rendered = RenderedMusic::Load(name)) {
            Synth::FadeEnds(*rendered, finish.fadeInMs, finish.fadeOutMs);
            return std::move(*rendered);
        }
        Log::Info("AUDIO: no rendered ", name, " in \"", RenderedMusic::Dir(),
                  "\"; our own synthesiser plays it");
        return MakeFinished(name, fallback, finish);
    });
}

void ClipLibrary::Add(const std::string& name, float seconds, Recipe recipe) {
    Add(name, seconds, std::move(recipe), Finish{});
}

AudioClipPtr ClipLibrary::Find(const std::string& name) {
    EnsureBuilt();
    LibraryState& s = State();
    auto it = s.index.find(name);
    return it == s.index.end() ? nullptr : s.clips[it->second];
}

AudioClipPtr ClipLibrary::Get(const std::string& name) {
    AudioClipPtr clip = Find(name);
    if (!clip) Log::Error("AUDIO: no clip named \"", name, "\"");
    return clip;
}

std::vector<std::string> ClipLibrary::Names() {
    EnsureBuilt();
    std::vector<std::string> out;
    for (const auto& c : State().clips) out.push_back(c->name());
    return out;
}

double ClipLibrary::PrepareAll(int threads) {
    EnsureBuilt();
    auto start = std::chrono::steady_clock::now();
    PrepareList(Unmade(State()), threads);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ClipLibrary::PrepareAllInBackground() {
    EnsureBuilt();
    // The list is taken here, on the caller's thread; the workers touch only the clips. Longest
    // first (the music pieces are added last), so one long piece does not finish alone.
    std::vector<AudioClipPtr> todo = Unmade(State());
    for (auto it = todo.rbegin(); it != todo.rend(); ++it) (*it)->PrepareAsync();
}

void ClipLibrary::MakeInBackground(std::shared_ptr<const AudioClip> clip) {
    if (clip) WorkerPool::Get().Push(std::move(clip));
}

void ClipLibrary::WaitForBackground() {
    WorkerPool::Get().Wait();
}

int ClipLibrary::WorkerThreads() {
    return WorkerPool::Size();
}

int ClipLibrary::ExportWav(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("AUDIO: cannot create ", dir, ": ", ec.message());
        return 0;
    }
    PrepareAll();
    int written = 0;
    for (const auto& c : State().clips)
        if (c->WriteWav((std::filesystem::path(dir) / (c->name() + ".wav")).string())) ++written;
    return written;
}

void ClipLibrary::ResetForTests() {
    LibraryState& s = State();
    WaitForBackground();
    s.clips.clear();
    s.index.clear();
    s.built = false;
}

}  // namespace zr
