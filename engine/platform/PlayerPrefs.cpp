// The store keeps every value in a hash map and mirrors each change into one SQLite table
// (key, type, value) right away. The file runs in write-ahead-log mode with synchronous=NORMAL:
// every set is its own committed transaction whose log record is handed to the operating system
// before the call returns, so a process killed at any point (the game swiped away, a crash) leaves
// either the old or the new value, never a damaged file (the log is replayed or ignored at the next
// open). Only a power cut in the moments after a set could undo that set; waiting for the disk on
// every set (synchronous=FULL) would cost a disk flush, roughly 150 us here, per coin or star. A set that
// does not change the stored value skips the disk, so start-up code that re-stores known values stays cheap.
//
// At open the file gets SQLite's full integrity check. A file that is not a database, fails the
// check, or holds a table of another layout is renamed to "prefs.sqlite.bad-<time>" (kept for
// inspection) and a fresh file starts. A file that is only busy (another process holds it) is
// left alone and the run keeps its values in memory.

#include "engine/platform/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <variant>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"

namespace zr {
namespace fs = std::filesystem;
namespace {

using Value = std::variant<int32_t, float, std::string>;

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::unordered_map<std::string, Value> values;
    std::string path;
    bool open = false;
    // Open Transaction scopes; writes inside the outermost one commit together.
    int transactionDepth = 0;

    void closeDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        upsert = erase = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    ~Store() { closeDb(); }
};

Store& S() {
    static Store s;
    return s;
}

void EnsureOpen() {
    if (!S().open) PlayerPrefs::Open(Paths::DataDir());
}

enum class OpenResult { Ok, Bad, Busy, CannotCreate };

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs a statement that may return rows; collects the first column of the first row.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            *firstValue = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool LoadRow(sqlite3_stmt* st, Store& s) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) return false;
    std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    int type = sqlite3_column_int(st, 1);
    int storage = sqlite3_column_type(st, 2);
    if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        s.values[key] = static_cast<int32_t>(v);
    } else if (type == static_cast<int>(PrefType::Float) &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        s.values[key] = static_cast<float>(sqlite3_column_double(st, 2));
    } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
        const unsigned char* t = sqlite3_column_text(st, 2);
        s.values[key] =
            std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    } else {
        Log::Warning("PREFS: ignoring stored key \"", key, "\" with an unreadable value (type ", type, ")");
        return false;
    }
    return true;
}

OpenResult TryOpen(const std::string& path, Store& s, std::string& reason) {
    std::error_code ec;
    bool existed = fs::exists(fs::symlink_status(path, ec));
    if (existed && !fs::is_regular_file(path, ec)) {
        reason = "not a regular file";
        return OpenResult::Bad;
    }
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, const char* what) {
        reason = std::string(what) + ": " + (s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code));
        s.closeDb();
        if (IsBusy(code)) return OpenResult::Busy;
        return existed ? OpenResult::Bad : OpenResult::CannotCreate;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);

    // Checks first, so a file that is rejected is kept exactly as it was found.
    std::string check;
    if ((rc = Exec(s.db, "PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        reason = "integrity check: " + check;
        s.closeDb();
        return OpenResult::Bad;
    }
    rc = Exec(
        s.db,
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return fail(rc, "create table");
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "unexpected table layout");

    std::string mode;
    if ((rc = Exec(s.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        sqlite3_finalize(st);
        return fail(rc, "journal mode");
    }
    if (mode != "wal")
        Log::Warning("PREFS: write-ahead log unavailable (", mode, "); using the rollback journal");
    if ((rc = Exec(s.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
        sqlite3_finalize(st);
        return fail(rc, "synchronous");
    }

    s.values.clear();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) LoadRow(st, s);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        s.values.clear();
        return fail(rc, "read");
    }

    rc = sqlite3_prepare_v3(s.db,
                            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &s.erase, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    return OpenResult::Ok;
}

// Renames the store (and its log files) to path + ".bad-<local time>"; returns the new name.
std::string MoveAside(const std::string& path) {
    DateTime now = WallClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    std::error_code ec;
    std::string target = path + ".bad-" + stamp;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = path + ".bad-" + stamp + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("PREFS: cannot move ", path, " aside: ", ec.message());
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, target + suffix, ec);
    }
    return target;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

void Write(const std::string& key, Value value) {
    EnsureOpen();
    Store& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end() && SameValue(it->second, value)) return;
    if (s.upsert) {
        sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s.upsert, 2, static_cast<int>(value.index()));
        if (auto* i = std::get_if<int32_t>(&value))
            sqlite3_bind_int(s.upsert, 3, *i);
        else if (auto* f = std::get_if<float>(&value))
            sqlite3_bind_double(s.upsert, 3, static_cast<double>(*f));
        else {
            const std::string& t = std::get<std::string>(value);
            sqlite3_bind_text(s.upsert, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        int rc = sqlite3_step(s.upsert);
        if (rc != SQLITE_DONE) Log::Error("PREFS: cannot write \"", key, "\": ", sqlite3_errmsg(s.db));
        sqlite3_reset(s.upsert);
        sqlite3_clear_bindings(s.upsert);
    }
    if (it != s.values.end())
        it->second = std::move(value);
    else
        s.values.emplace(key, std::move(value));
}

}  // namespace

PlayerPrefs::Transaction::Transaction() {
    EnsureOpen();
    Store& s = S();
    if (s.transactionDepth++ == 0 && s.db) {
        int rc = Exec(s.db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) Log::Error("PREFS: cannot start a transaction: ", sqlite3_errmsg(s.db));
    }
}

PlayerPrefs::Transaction::~Transaction() {
    Store& s = S();
    if (s.transactionDepth <= 0) return;
    if (--s.transactionDepth == 0 && s.db && !sqlite3_get_autocommit(s.db)) {
        int rc = Exec(s.db, "COMMIT");
        if (rc != SQLITE_OK) {
            Log::Error("PREFS: cannot commit a transaction: ", sqlite3_errmsg(s.db),
                       "; values stay in memory");
            Exec(s.db, "ROLLBACK");
        }
    }
}

namespace {

template <class T>
const T* Find(const std::string& key) {
    EnsureOpen();
    Store& s = S();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    const float* v = Find<float>(key);
    return v ? *v : fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : fallback;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Write(key, static_cast<int32_t>(value));
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("PREFS: refused to store a non-finite float under \"", key, "\"");
        return;
    }
    Write(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    EnsureOpen();
    return S().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    EnsureOpen();
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    if (s.erase) {
        sqlite3_bind_text(s.erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(s.erase) != SQLITE_DONE)
            Log::Error("PREFS: cannot delete \"", key, "\": ", sqlite3_errmsg(s.db));
        sqlite3_reset(s.erase);
        sqlite3_clear_bindings(s.erase);
    }
    s.values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    EnsureOpen();
    Store& s = S();
    if (s.db && Exec(s.db, "DELETE FROM prefs") != SQLITE_OK)
        Log::Error("PREFS: cannot clear the store: ", sqlite3_errmsg(s.db));
    s.values.clear();
}

bool PlayerPrefs::Open(const std::string& dir) {
    Close();
    Store& s = S();
    s.open = true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string path = (fs::path(dir) / kFileName).string();

    std::string reason;
    OpenResult r = TryOpen(path, s, reason);
    if (r == OpenResult::Bad) {
        std::string aside = MoveAside(path);
        if (!aside.empty()) {
            Log::Error("PREFS: ", path, " cannot be used (", reason, "); moved aside to ", aside,
                       "; starting a fresh store");
            r = TryOpen(path, s, reason);
        }
    }
    if (r != OpenResult::Ok) {
        Log::Error("PREFS: no usable store at ", path, " (", reason, "); keeping preferences in memory only");
        s.values.clear();
        return false;
    }
    s.path = path;
    return true;
}

void PlayerPrefs::Close() {
    Store& s = S();
    s.closeDb();
    s.values.clear();
    s.path.clear();
    s.open = false;
}

bool PlayerPrefs::IsOpen() {
    return S().open;
}
bool PlayerPrefs::IsPersistent() {
    return S().db != nullptr;
}
std::string PlayerPrefs::FilePath() {
    return S().path;
}

bool PlayerPrefs::CheckIntegrity() {
    Store& s = S();
    if (!s.db) return false;
    std::string check;
    return Exec(s.db, "PRAGMA integrity_check", &check) == SQLITE_OK && check == "ok";
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    EnsureOpen();
    std::vector<Entry> out;
    out.reserve(S().values.size());
    for (const auto& [key, value] : S().values) {
        Entry e{key, static_cast<PrefType>(value.index())};
        if (auto* i = std::get_if<int32_t>(&value))
            e.intValue = *i;
        else if (auto* f = std::get_if<float>(&value))
            e.floatValue = *f;
        else
            e.stringValue = std::get<std::string>(value);
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

const char* PlayerPrefs::TypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

}  // namespace zr
