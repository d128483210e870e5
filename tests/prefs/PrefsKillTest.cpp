// Durability under SIGKILL: a child process writes to the store in a loop and acknowledges each
// write through a pipe once the call has returned; the parent kills it at a random moment, reopens
// the store and checks that it passes the integrity check and holds every acknowledged write. The
// one write that may have landed without its acknowledgement is accepted either way.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <variant>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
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

[[noreturn]] void ChildLoop(const std::string& dir, int gen, int fd) {
    Log::SetQuiet(true);
    if (!PlayerPrefs::Open(dir) || !PlayerPrefs::IsPersistent()) _exit(3);
    for (int32_t n = 0;; ++n) {
        Perform(OpAt(gen, n));
        if (write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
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

}  // namespace

TEST(PrefsDurability, EveryAcknowledgedWriteSurvivesSigkill) {
    if (!std::getenv("ZIPLINE_LOG")) Log::SetQuiet(true);
    const std::string dir = Paths::MakeTempDir("zipline-prefs-kill");
    constexpr int kMaxKills = 150;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> lifeMicros(0, 30000);

    Model model;
    int kills = 0, losses = 0, landedUnacknowledged = 0;
    long long acknowledged = 0, checked = 0;
    for (int gen = 0; gen < kMaxKills && std::chrono::steady_clock::now() < deadline; ++gen) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            ChildLoop(dir, gen, fds[1]);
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
        ++kills;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own (status " << status << ") in generation " << gen;
        while (ReadAcks(fds[0], acks, partial)) {
        }
        close(fds[0]);

        // Acknowledgements come in order, one per write.
        for (size_t i = 0; i < acks.size(); ++i) ASSERT_EQ(acks[i], static_cast<int32_t>(i));
        const int last = acks.empty() ? -1 : acks.back();
        acknowledged += static_cast<long long>(acks.size());
        for (int n = 0; n <= last; ++n) ApplyToModel(model, OpAt(gen, n));

        ASSERT_TRUE(PlayerPrefs::Open(dir));
        ASSERT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_TRUE(PlayerPrefs::CheckIntegrity()) << "generation " << gen;
        // The write after the last acknowledgement may or may not have landed.
        const Op next = OpAt(gen, last + 1);
        Model withNext = model;
        ApplyToModel(withNext, next);
        for (int key = 0; key < kKeys; ++key) {
            // The store started empty, so a key the model has never seen must be absent.
            ++checked;
            if (key == next.key && !Holds(model, key) && Holds(withNext, key)) {
                model = withNext;
                ++landedUnacknowledged;
                continue;
            }
            if (!Holds(model, key)) {
                ++losses;
                ADD_FAILURE() << "generation " << gen << ": key " << KeyName(key)
                              << " lost its acknowledged value";
            }
        }
        PlayerPrefs::Close();
    }

    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
    std::printf(
        "[ kill test ] %d kills, %lld acknowledged writes, %lld values checked, %d losses, "
        "%d writes landed before their acknowledgement\n",
        kills, acknowledged, checked, losses, landedUnacknowledged);
    ::testing::Test::RecordProperty("kills", kills);
    ::testing::Test::RecordProperty("losses", losses);
    EXPECT_EQ(losses, 0);
    EXPECT_GE(kills, 50);
    EXPECT_GE(acknowledged, 500);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::SetQuiet(false);
}

}  // namespace zr::test
