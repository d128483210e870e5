// The store against a real file that cannot be used for a while: a full disk (a small file-size
// limit), too few file descriptors, a read-only folder and a lock held by another process. Each
// must keep the player's file and values, keep changes in memory, say so once, and save them when
// the file takes writes again.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "prefs/PrefsFixture.h"

namespace zr::test {
namespace fs = std::filesystem;

namespace {

// Counts the log lines that contain text.
int Lines(const LogCapture& log, const std::string& text) {
    int n = 0;
    const std::string all = log.text();
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
}

bool NothingMovedAside(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) return false;
    return true;
}

// What a second reader of the file (another connection) finds under key, if anything.
std::optional<long long> IntInFile(const std::string& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2((fs::path(dir) / PlayerPrefs::kFileName).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Lowers a resource limit for its lifetime.
class Limit {
public:
    Limit(int resource, rlim_t soft) : resource_(resource) {
        getrlimit(resource_, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ok_ = setrlimit(resource_, &lowered) == 0;
    }
    ~Limit() { setrlimit(resource_, &saved_); }
    bool ok() const { return ok_; }

private:
    int resource_;
    rlimit saved_{};
    bool ok_ = false;
};

double MillisSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

using PrefsFaultTest = PrefsFixture;

TEST_F(PrefsFaultTest, AFullDiskKeepsChangesInMemoryAndSavesThemLater) {
    PlayerPrefs::SetInt("Coin", 40);
    Reopen();
    const std::string big(256 * 1024, 'x');
    LogCapture log;
    {
        // Writes past 64 KB fail as on a full disk (EFBIG instead of the signal).
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        Limit fsize(RLIMIT_FSIZE, 64 * 1024);
        ASSERT_TRUE(fsize.ok());
        PlayerPrefs::SetString("Big", big);
        PlayerPrefs::SetInt("Coin", 45);
        EXPECT_EQ(PlayerPrefs::GetString("Big"), big);
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 45);
        EXPECT_EQ(PlayerPrefs::PendingChanges(), 2u);
        EXPECT_FALSE(PlayerPrefs::Flush());
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(Lines(log, "PREFS: cannot write"), 1) << log.text();
    EXPECT_EQ(IntInFile(dir(), "Coin"), 40);

    // Space again: the next attempt saves both.
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_TRUE(log.contains("takes writes again")) << log.text();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 45);
    EXPECT_EQ(PlayerPrefs::GetString("Big"), big);
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    EXPECT_TRUE(NothingMovedAside(dir()));
}

TEST_F(PrefsFaultTest, TooFewDescriptorsKeepTheFileForALaterTry) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own type checks need descriptors of their own (UBSan's vptr check reports
    // the log's streams as invalid when none is left): this fault is tested in the plain build.
    GTEST_SKIP() << "needs descriptors the sanitizers take";
#endif
    PlayerPrefs::SetInt("Coin", 40);
    PlayerPrefs::SetInt("Chapter2", 0);
    PlayerPrefs::Close();

    // No descriptor left: the store cannot even read its file. Twice: once the limit is lifted
    // before the run's first change (the file is picked up then), once after it (the file is kept
    // as it was, and the run's change stays in memory).
    // (Nothing but the store runs while the limit holds: the sanitizers' first check of a type
    // needs descriptors too, so the log's types are met once beforehand.)
    const std::string folder = dir();
    Log::Error("PREFS: (test) the store will run out of descriptors in ", folder);
    for (bool changeWhileLimited : {false, true}) {
        SCOPED_TRACE(changeWhileLimited ? "a change while limited" : "lifted before a change");
        LogCapture log;
        bool opened = true, limited = false;
        int coin = 0;
        {
            int lowest = dup(0);
            close(lowest);
            Limit files(RLIMIT_NOFILE, static_cast<rlim_t>(lowest));
            limited = files.ok();
            opened = PlayerPrefs::Open(folder);
            coin = PlayerPrefs::GetInt("Coin", -1);
            if (changeWhileLimited) PlayerPrefs::SetInt("Chapter2", 1);
        }
        ASSERT_TRUE(limited);
        EXPECT_FALSE(opened);
        EXPECT_EQ(coin, -1);
        EXPECT_TRUE(log.contains("PREFS: cannot read")) << log.text();
        if (!changeWhileLimited) {
            PlayerPrefs::SetInt("Coin", 41);
            EXPECT_TRUE(PlayerPrefs::IsPersistent());
            EXPECT_EQ(PlayerPrefs::GetInt("Chapter2", -1), 0);
            EXPECT_EQ(IntInFile(dir(), "Coin"), 41);
        } else {
            EXPECT_TRUE(log.contains("this run's changes stay in memory")) << log.text();
            EXPECT_EQ(PlayerPrefs::GetInt("Chapter2", -1), 1);
            EXPECT_EQ(IntInFile(dir(), "Chapter2"), 0);
        }
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir()));
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 41);
        EXPECT_EQ(PlayerPrefs::GetInt("Chapter2", -1), 0);
        EXPECT_TRUE(NothingMovedAside(dir()));
        PlayerPrefs::Close();
    }
}

// The run happens in a child that may not write the folder (as root it gives up its rights), so
// the folder's mode means what it says. The child reports what it saw as one line.
TEST_F(PrefsFaultTest, AReadOnlyFolderIsReadAndChangesStayInMemory) {
    PlayerPrefs::SetInt("Coin", 40);
    PlayerPrefs::SetString("Version", "1.0.1");
    PlayerPrefs::Close();
    const fs::path file = fs::path(dir()) / PlayerPrefs::kFileName;
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(chmod(dir().c_str(), 0555), 0);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string report;
        {
            LogCapture log;
            bool opened = PlayerPrefs::Open(dir());
            int coin = PlayerPrefs::GetInt("Coin", -1);
            std::string version = PlayerPrefs::GetString("Version");
            PlayerPrefs::SetInt("Coin", 45);
            report = "opened=" + std::to_string(opened) + " coin=" + std::to_string(coin) +
                     " version=" + version + " now=" + std::to_string(PlayerPrefs::GetInt("Coin")) +
                     " pending=" + std::to_string(PlayerPrefs::PendingChanges()) +
                     " read-only=" + std::to_string(log.contains("its values are read"));
            PlayerPrefs::Close();
            report += " unsaved=" + std::to_string(log.contains("could not be saved"));
        }
        (void)!write(fds[1], report.data(), report.size());
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(dir().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(report, "opened=0 coin=40 version=1.0.1 now=45 pending=1 read-only=1 unsaved=1");

    ASSERT_TRUE(PlayerPrefs::Open(dir()));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
    EXPECT_TRUE(NothingMovedAside(dir()));
}

// Another process holds the write lock: sets return at once and are saved once it lets go.
TEST_F(PrefsFaultTest, ALockHeldElsewhereNeverFreezesAWrite) {
    PlayerPrefs::SetInt("Coin", 40);
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(locked[0]);
        close(release[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open((fs::path(dir()) / PlayerPrefs::kFileName).c_str(), &db) != SQLITE_OK) _exit(3);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
        (void)!write(locked[1], "L", 1);
        char c;
        (void)!read(release[0], &c, 1);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(locked[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(locked[0], &c, 1), 1);

    LogCapture log;
    auto t0 = std::chrono::steady_clock::now();
    PlayerPrefs::SetInt("Coin", 45);
    {
        PlayerPrefs::Batch batch;
        for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("StarLevel" + std::to_string(i), 3);
    }
    Frames(10);
    const double took = MillisSince(t0);
    EXPECT_LT(took, 100.0) << "writes waited for the lock";
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 45);
    EXPECT_EQ(PlayerPrefs::PendingChanges(), 21u);
    EXPECT_EQ(Lines(log, "PREFS: cannot write"), 1) << log.text();

    close(release[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(locked[0]);
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(IntInFile(dir(), "Coin"), 45);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("StarLevel19"), 3);
}

// A batch (and so a frame) reaches the file as one transaction when it ends, and not before.
TEST_F(PrefsFaultTest, ABatchIsCommittedWholeWhenItEnds) {
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("a", 1);
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetInt("b", 2);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        EXPECT_EQ(IntInFile(dir(), "a"), std::nullopt);
        EXPECT_EQ(IntInFile(dir(), "b"), std::nullopt);
        EXPECT_EQ(PlayerPrefs::PendingChanges(), 2u);
    }
    EXPECT_EQ(IntInFile(dir(), "a"), 1);
    EXPECT_EQ(IntInFile(dir(), "b"), 2);
    EXPECT_EQ(PlayerPrefs::PendingChanges(), 0u);

    // A set outside any batch is in the file on return; a delete and a clear likewise.
    PlayerPrefs::SetInt("c", 3);
    EXPECT_EQ(IntInFile(dir(), "c"), 3);
    PlayerPrefs::DeleteKey("a");
    EXPECT_EQ(IntInFile(dir(), "a"), std::nullopt);
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("d", 4);
        EXPECT_EQ(IntInFile(dir(), "c"), 3);
    }
    EXPECT_EQ(IntInFile(dir(), "c"), std::nullopt);
    EXPECT_EQ(IntInFile(dir(), "d"), 4);
}

}  // namespace zr::test
