// Durability under SIGKILL: a child process writes to the store in a loop and acknowledges what
// is committed through a pipe (a plain write once the call has returned; during play, a frame's
// writes once the frame has ended); the parent kills it at a random moment, reopens the store and
// checks that it passes the integrity check and holds every acknowledged write. The writes that
// may have landed without their acknowledgement (the one set, or the whole next frame) are accepted
// all or none. ZIPLINE_KILLS=N raises the number of kills for a long run.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <variant>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/FrameLoop.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "support/SceneFixture.h"

namespace zr::test {
namespace {

constexpr int kKeys = 24;
using Value = std::variant<int, float, std::string>;
using Model = std::map<int, std::optional<Value>>;

struct Op {
    int key;
    std::optional<Value> value;  // nullopt: delete the key
};

// The n-th write of child generation gen: keys in a shifting order, a mix of the three types
// (so keys also change type) and deletes, strings of varying length.
Op OpAt(int gen, int n) {
    Op op{(n * 7 + gen) % kKeys, std::nullopt};
    switch ((n + gen) % 10) {
        case 0:
            break;
        case 1:
        case 2:
        case 3:
            op.value = gen * 1000003 + n;
            break;
        case 4:
        case 5:
        case 6:
            op.value = static_cast<float>((gen * 131 + n) % 100000) + 0.25f;
            break;
        default:
            op.value = "g" + std::to_string(gen) + "n" + std::to_string(n) + std::string(n % 200, 'x');
            break;
    }
    return op;
}

std::string KeyName(int key) {
    return "k" + std::to_string(key);
}

void Perform(const Op& op) {
    const std::string key = KeyName(op.key);
    if (!op.value)
        PlayerPrefs::DeleteKey(key);
    else if (auto* i = std::get_if<int>(&*op.value))
        PlayerPrefs::SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&*op.value))
        PlayerPrefs::SetFloat(key, *f);
    else
        PlayerPrefs::SetString(key, std::get<std::string>(*op.value));
}

void ApplyToModel(Model& m, const Op& op) {
    m[op.key] = op.value;
}

// Whether the open store holds what the model expects under key.
bool Holds(const Model& m, int key) {
    auto it = m.find(key);
    const std::string name = KeyName(key);
    if (it == m.end() || !it->second) return !PlayerPrefs::HasKey(name);
    const Value& v = *it->second;
    for (const auto& e : PlayerPrefs::Entries()) {
        if (e.key != name) continue;
        if (auto* i = std::get_if<int>(&v)) return e.type == PrefType::Int && e.intValue == *i;
        if (auto* f = std::get_if<float>(&v)) return e.type == PrefType::Float && e.floatValue == *f;
        return e.type == PrefType::String && e.stringValue == std::get<std::string>(v);
    }
    return false;
}

// One write per acknowledgement, outside any frame.
[[noreturn]] void PlainWriter(const std::string& dir, int gen, int fd) {
    if (!PlayerPrefs::Open(dir) || !PlayerPrefs::IsPersistent()) _exit(3);
    for (int32_t n = 0;; ++n) {
        Perform(OpAt(gen, n));
        if (write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

// Writes in frame f: 1 + f % 4 of them, all in one frame's transaction.
int OpsInFrame(size_t frame) {
    return 1 + static_cast<int>(frame % 4);
}

// The game's frames, with a hook that adds this generation's writes to each; the last write of a
// frame is acknowledged once the frame has ended.
struct PlayWriter {
    int gen = 0;
    int32_t next = 0;
    size_t frame = 0;
};
PlayWriter& Writer() {
    static PlayWriter w;
    return w;
}

[[noreturn]] void PlayingWriter(const std::string& dir, int gen, int fd) {
    if (!PlayerPrefs::Open(dir) || !PlayerPrefs::IsPersistent()) _exit(3);
    Writer() = PlayWriter{gen, 0, 0};
    for (;;) {
        FrameLoop::RunFrame(1.0 / 60.0);
        int32_t last = Writer().next - 1;
        if (write(fd, &last, sizeof last) != static_cast<ssize_t>(sizeof last)) _exit(4);
    }
}

// Reads whatever acknowledgements are available (non-blocking); false at end of stream.
bool ReadAcks(int fd, std::vector<int32_t>& acks, std::string& partial) {
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            partial.append(buf, static_cast<size_t>(n));
            while (partial.size() >= sizeof(int32_t)) {
                int32_t v;
                std::memcpy(&v, partial.data(), sizeof v);
                acks.push_back(v);
                partial.erase(0, sizeof v);
            }
            continue;
        }
        if (n == 0) return false;
        return errno == EAGAIN || errno == EINTR;
    }
}

struct KillStats {
    int kills = 0, losses = 0, landedUnacknowledged = 0;
    long long acknowledged = 0, checked = 0;
};

// Kills writer children until maxKills or the deadline; unacknowledged(acks) is how many writes
// after the last acknowledged one may have landed, all or none.
KillStats KillRun(const std::string& dir, const std::function<void(int gen, int fd)>& child,
                  const std::function<int(const std::vector<int32_t>&)>& unacknowledged) {
    const char* env = std::getenv("ZIPLINE_KILLS");
    const int maxKills = env ? std::atoi(env) : 150;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(env ? 12 + maxKills / 4 : 12);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> lifeMicros(0, 30000);
    Model model;
    KillStats st;
    for (int gen = 0; gen < maxKills && std::chrono::steady_clock::now() < deadline; ++gen) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        EXPECT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            child(gen, fds[1]);
            _exit(5);
        }
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);

        std::vector<int32_t> acks;
        std::string partial;
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(lifeMicros(rng));
        while (std::chrono::steady_clock::now() < killAt) {
            pollfd p{fds[0], POLLIN, 0};
            poll(&p, 1, 1);
            ReadAcks(fds[0], acks, partial);
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ++st.kills;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ADD_FAILURE() << "the writer ended on its own (status " << status << ") in generation " << gen;
            return st;
        }
        while (ReadAcks(fds[0], acks, partial)) {
        }
        close(fds[0]);

        // Acknowledgements come in order.
        for (size_t i = 1; i < acks.size(); ++i) EXPECT_LE(acks[i - 1], acks[i]);
        const int last = acks.empty() ? -1 : acks.back();
        st.acknowledged += last + 1;
        for (int n = 0; n <= last; ++n) ApplyToModel(model, OpAt(gen, n));

        EXPECT_TRUE(PlayerPrefs::Open(dir));
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_TRUE(PlayerPrefs::CheckIntegrity()) << "generation " << gen;
        Model withNext = model;
        for (int n = last + 1; n <= last + unacknowledged(acks); ++n) ApplyToModel(withNext, OpAt(gen, n));
        // The store started empty, so a key the model has never seen must be absent.
        bool old = true, next = true;
        for (int key = 0; key < kKeys; ++key) {
            ++st.checked;
            old = old && Holds(model, key);
            next = next && Holds(withNext, key);
        }
        if (!old && next) {
            model = withNext;
            ++st.landedUnacknowledged;
        } else if (!old) {
            for (int key = 0; key < kKeys; ++key)
                if (!Holds(model, key)) {
                    ++st.losses;
                    ADD_FAILURE() << "generation " << gen << ": key " << KeyName(key)
                                  << " lost its acknowledged value";
                }
            model = withNext;
        }
        PlayerPrefs::Close();
    }
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
    return st;
}

void Report(const char* what, const KillStats& st) {
    std::printf(
        "[ kill test ] %s: %d kills, %lld acknowledged writes, %lld values checked, %d losses, "
        "%d unacknowledged writes (or frames) landed whole\n",
        what, st.kills, st.acknowledged, st.checked, st.losses, st.landedUnacknowledged);
    ::testing::Test::RecordProperty("kills", st.kills);
    ::testing::Test::RecordProperty("losses", st.losses);
    EXPECT_EQ(st.losses, 0);
    EXPECT_GE(st.kills, 50);
    EXPECT_GE(st.acknowledged, 500);
}

}  // namespace

TEST(PrefsDurability, EveryAcknowledgedWriteSurvivesSigkill) {
    if (!std::getenv("ZIPLINE_LOG")) Log::SetQuiet(true);
    const std::string dir = Paths::MakeTempDir("zipline-prefs-kill");
    KillStats st = KillRun(
        dir, [&](int gen, int fd) { PlainWriter(dir, gen, fd); },
        [](const std::vector<int32_t>&) { return 1; });
    Report("plain sets", st);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::SetQuiet(false);
}

// The game runs its start-up and a level while each frame also writes; a frame's writes are one
// transaction, so the frame the kill interrupted is found whole or not at all.
TEST(PrefsDurability, EveryFinishedFrameSurvivesSigkillDuringPlay) {
    if (!std::getenv("ZIPLINE_LOG")) Log::SetQuiet(true);
    const std::string scratch = Paths::MakeTempDir("zipline-prefs-kill-boot");
    const std::string dir = Paths::MakeTempDir("zipline-prefs-kill-play");
    Paths::SetDataDir(scratch);
    FrameLoop::ResetWorld();
    ASSERT_TRUE(GameScenes::LoadGame());
    Controller* app = Controller::Instance;
    ASSERT_TRUE(app);
    for (int i = 0; i < 120 && !app->startedUp; ++i) FrameLoop::RunFrame(1.0 / 60.0);
    ASSERT_TRUE(app->startedUp);
    ASSERT_TRUE(app->StartLevel(GameMode::Normal, 1, screen::menuchap));
    int hook = FrameLoop::AddHook(FrameLoop::Stage::PostUpdate, [] {
        PlayWriter& w = Writer();
        for (int i = 0; i < OpsInFrame(w.frame); ++i) Perform(OpAt(w.gen, w.next++));
        ++w.frame;
    });
    // The children open their own store; nothing of the parent's may be open across the fork.
    PlayerPrefs::Close();
    Paths::SetDataDir(dir);
    KillStats st = KillRun(
        dir, [&](int gen, int fd) { PlayingWriter(dir, gen, fd); },
        [](const std::vector<int32_t>& acks) { return OpsInFrame(acks.size()); });
    Report("frames of play", st);
    FrameLoop::RemoveHook(hook);
    FrameLoop::ResetWorld();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::remove_all(scratch, ec);
    Log::SetQuiet(false);
}

}  // namespace zr::test
