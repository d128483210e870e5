// The store keeps every value in a hash map and mirrors changes into one SQLite table
// (key, type, value). Changes collect in a pending list and are committed together: at once for a
// set outside a batch, at the end of the outermost batch otherwise (the frame loop makes every
// frame one batch, so the writes of one moment cost one transaction). The file runs in
// write-ahead-log mode with synchronous=NORMAL: a commit's log record is handed to the operating
// system before the commit returns, so a process killed at any point (the game swiped away, a
// crash) leaves either the old or the new values of a whole transaction, never a damaged file.
// Only a power cut in the moments after a commit could undo it; waiting for the disk on every
// commit (synchronous=FULL) would cost a disk flush, roughly 150 us here. A set that does not
// change the stored value skips the disk, so start-up code that re-stores known values stays cheap.
//
// At open the file gets SQLite's full integrity check. Only a file that SQLite calls not a
// database or corrupt, that fails the check, or that holds a table of another layout is renamed to
// "prefs.sqlite.bad-<time>" (kept for inspection) and replaced by a fresh file. Any other failure
// (no space, an I/O error, no file descriptor left, a read-only folder, a lock held elsewhere)
// keeps the file: its values are read, read-only if need be, and changes wait in memory. The store
// never waits for a lock on the main thread; a refused commit is logged once and retried every
// kRetrySeconds at the next set or batch end, and once more (waiting a moment) at Close.
// A file that could not be read at all is left untouched: once a change has been made on top of
// the defaults, writing that change would overwrite progress the run never saw, so such a run
// keeps its changes in memory (a retry before the first change still picks the file up).

#include "engine/platform/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"

namespace zr {
namespace fs = std::filesystem;
namespace {

using Value = std::variant<int32_t, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value>;
using SteadyClock = std::chrono::steady_clock;

// Writable: the file is open and takes commits. Waiting: the file's values (or, for a file that
// does not exist yet, nothing) are known but it cannot be written; changes wait for a retry.
// Unread: the file exists but could not be read; retried before the first change. SessionOnly:
// a change was made without the file's values, so the run never writes the file.
enum class Mode { Closed, Writable, Waiting, Unread, SessionOnly };

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    ValueMap values;
    // Changes not yet committed: a value, or nullopt for a delete; clearAll runs first.
    std::unordered_map<std::string, std::optional<Value>> pending;
    bool clearAll = false;
    int batchDepth = 0;
    Mode mode = Mode::Closed;
    // A failure has been logged; the next success says so and clears it.
    bool failing = false;
    SteadyClock::time_point nextRetry{};
    std::string path;

    bool hasPending() const { return clearAll || !pending.empty(); }
    void closeDb() {
        for (sqlite3_stmt** st : {&upsert, &erase, &begin, &commit}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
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
    if (S().mode == Mode::Closed) PlayerPrefs::Open(Paths::DataDir());
}

enum class OpenResult { Ok, Bad, Failed };

// SQLite's own verdict that the bytes are not a usable database.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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

int Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

void LoadRow(sqlite3_stmt* st, ValueMap& values) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) return;
    std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    int type = sqlite3_column_int(st, 1);
    int storage = sqlite3_column_type(st, 2);
    if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            Log::Warning("PREFS: ignoring stored key \"", key, "\": ", v, " is outside the integer range");
            return;
        }
        values[key] = static_cast<int32_t>(v);
    } else if (type == static_cast<int>(PrefType::Float) &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        double v = sqlite3_column_double(st, 2);
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            Log::Warning("PREFS: ignoring stored key \"", key, "\": ", v, " is not a finite float");
            return;
        }
        values[key] = static_cast<float>(v);
    } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
        const unsigned char* t = sqlite3_column_text(st, 2);
        values[key] =
            std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    } else {
        Log::Warning("PREFS: ignoring stored key \"", key, "\" with an unreadable value (type ", type, ")");
    }
}

// ReadOnly still needs the write-ahead log's side files; Immutable reads the main file alone (a
// folder that cannot hold them), which is safe for the one read the store makes.
enum class Access { ReadWrite, ReadOnly, Immutable };

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// Opens path into s.db (read-write and prepared for commits, or read-only and closed again after
// reading) and reads every row into values. Bad only on SQLite's verdict of damage or layout.
OpenResult OpenFile(const std::string& path, Access access, Store& s, ValueMap& values, std::string& reason) {
    const bool readOnly = access != Access::ReadWrite;
    std::error_code ec;
    bool existed = fs::exists(fs::symlink_status(path, ec));
    if (existed && !fs::is_regular_file(path, ec)) {
        reason = "not a regular file";
        return OpenResult::Bad;
    }
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = access == Access::Immutable
                 ? sqlite3_open_v2(ImmutableUri(path).c_str(), &s.db, flags | SQLITE_OPEN_URI, nullptr)
                 : sqlite3_open_v2(path.c_str(), &s.db, flags, nullptr);
    auto fail = [&](int code, const std::string& what) {
        reason = what + ": " + (s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code));
        s.closeDb();
        return IsDamage(code) ? OpenResult::Bad : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(s.db, 1);
    // A lock held elsewhere may delay the open by a moment; commits later never wait.
    sqlite3_busy_timeout(s.db, 100);

    // Checks first, so a file that is rejected is kept exactly as it was found.
    std::string check;
    if ((rc = Exec(s.db, "PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        reason = "integrity check: " + check;
        s.closeDb();
        return OpenResult::Bad;
    }
    std::string tables;
    rc = Exec(s.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    const bool hasTable = tables != "0";
    // The layout is checked before anything is written, too.
    sqlite3_stmt* select = nullptr;
    auto prepareSelect = [&] {
        return sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    };
    if (hasTable && (rc = prepareSelect()) != SQLITE_OK) {
        if ((rc & 0xff) != SQLITE_ERROR) return fail(rc, "read");
        reason = std::string("unexpected table layout: ") + sqlite3_errmsg(s.db);
        s.closeDb();
        return OpenResult::Bad;
    }
    auto failWithSelect = [&](int code, const std::string& what) {
        sqlite3_finalize(select);
        return fail(code, what);
    };
    if (!readOnly) {
        std::string mode;
        if ((rc = Exec(s.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
            return failWithSelect(rc, "journal mode");
        if (mode != "wal")
            Log::Warning("PREFS: write-ahead log unavailable (", mode, "); using the rollback journal");
        if ((rc = Exec(s.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
            return failWithSelect(rc, "synchronous");
        if (!hasTable) {
            rc = Exec(s.db,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
            if (rc == SQLITE_OK) rc = prepareSelect();
            if (rc != SQLITE_OK) return failWithSelect(rc, "create table");
        }
    }
    values.clear();
    if (select) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) LoadRow(select, values);
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) {
            values.clear();
            return fail(rc, "read");
        }
    }
    if (readOnly) {
        s.closeDb();
        return OpenResult::Ok;
    }
    struct Prepared {
        sqlite3_stmt** st;
        const char* sql;
    };
    for (const Prepared& p : {Prepared{&s.upsert,
                                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                       "value = excluded.value"},
                              Prepared{&s.erase, "DELETE FROM prefs WHERE key = ?1"},
                              Prepared{&s.begin, "BEGIN IMMEDIATE"}, Prepared{&s.commit, "COMMIT"}}) {
        rc = sqlite3_prepare_v3(s.db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "prepare");
    }
    sqlite3_busy_timeout(s.db, 0);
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

// The first failure of a run of failures is logged; the rest wait quietly for the next success.
void ReportFailure(Store& s, const std::string& what) {
    s.nextRetry = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                           std::chrono::duration<double>(PlayerPrefs::kRetrySeconds));
    if (s.failing) return;
    s.failing = true;
    Log::Error("PREFS: ", what, "; changes are kept in memory and written when the file takes them again");
}

// Makes the file writable again: reads it afresh and lays this run's pending changes over it.
bool Reopen(Store& s) {
    s.closeDb();
    ValueMap fileValues;
    std::string reason;
    if (OpenFile(s.path, Access::ReadWrite, s, fileValues, reason) != OpenResult::Ok) {
        ReportFailure(s, "cannot open " + s.path + " for writing (" + reason + ")");
        return false;
    }
    if (s.mode == Mode::Unread) s.failing = false;
    if (s.clearAll) fileValues.clear();
    for (auto& [key, value] : s.pending) {
        if (value)
            fileValues[key] = *value;
        else
            fileValues.erase(key);
    }
    s.values = std::move(fileValues);
    s.mode = Mode::Writable;
    s.nextRetry = {};
    return true;
}

int BindAndStep(Store& s, const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* st = value ? s.upsert : s.erase;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        sqlite3_bind_int(st, 2, static_cast<int>(value->index()));
        if (auto* i = std::get_if<int32_t>(&*value))
            sqlite3_bind_int(st, 3, *i);
        else if (auto* f = std::get_if<float>(&*value))
            sqlite3_bind_double(st, 3, static_cast<double>(*f));
        else {
            const std::string& t = std::get<std::string>(*value);
            sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
    }
    int rc = Step(st);
    sqlite3_clear_bindings(st);
    return rc;
}

// One transaction with every pending change.
int Commit(Store& s) {
    int rc = Step(s.begin);
    if (rc != SQLITE_OK) return rc;
    if (s.clearAll) rc = Exec(s.db, "DELETE FROM prefs");
    for (auto it = s.pending.begin(); rc == SQLITE_OK && it != s.pending.end(); ++it)
        rc = BindAndStep(s, it->first, it->second);
    if (rc == SQLITE_OK) rc = Step(s.commit);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
    return rc;
}

bool FlushPending(Store& s, bool force) {
    if (!s.hasPending()) return true;
    if (s.mode == Mode::SessionOnly || s.mode == Mode::Closed) return false;
    if (!force && SteadyClock::now() < s.nextRetry) return false;
    if (s.mode != Mode::Writable && !Reopen(s)) return false;
    int rc = Commit(s);
    if (rc != SQLITE_OK) {
        ReportFailure(s, "cannot write " + std::to_string(s.pending.size() + (s.clearAll ? 1 : 0)) +
                             " change(s) to " + s.path + " (" + sqlite3_errmsg(s.db) + ")");
        return false;
    }
    if (s.failing) Log::Info("PREFS: ", s.path, " takes writes again; the kept changes are saved");
    s.failing = false;
    s.pending.clear();
    s.clearAll = false;
    return true;
}

// A change made before the file could be read: one more try to read it (not held back by the retry
// interval: it happens once), else this run keeps to memory.
void BeforeChange(Store& s) {
    if (s.mode != Mode::Unread) return;
    if (Reopen(s)) return;
    s.mode = Mode::SessionOnly;
    Log::Error("PREFS: ", s.path,
               " could not be read; this run's changes stay in memory and the file is left as it is");
}

void Change(const std::string& key, std::optional<Value> value) {
    Store& s = S();
    if (value)
        s.values[key] = *value;
    else
        s.values.erase(key);
    s.pending[key] = std::move(value);
    if (s.batchDepth == 0) FlushPending(s, false);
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
    BeforeChange(s);
    auto it = s.values.find(key);
    if (it != s.values.end() && SameValue(it->second, value)) return;
    Change(key, std::move(value));
}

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
    if (!s.values.contains(key)) return;
    BeforeChange(s);
    Change(key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
    EnsureOpen();
    Store& s = S();
    BeforeChange(s);
    s.values.clear();
    s.pending.clear();
    s.clearAll = true;
    if (s.batchDepth == 0) FlushPending(s, false);
}

PlayerPrefs::Batch::Batch() {
    ++S().batchDepth;
}

PlayerPrefs::Batch::~Batch() {
    Store& s = S();
    if (--s.batchDepth == 0) FlushPending(s, false);
}

bool PlayerPrefs::Flush() {
    return FlushPending(S(), true);
}

size_t PlayerPrefs::PendingChanges() {
    const Store& s = S();
    return s.pending.size() + (s.clearAll ? 1 : 0);
}

bool PlayerPrefs::Open(const std::string& dir) {
    Close();
    Store& s = S();
    std::error_code ec;
    fs::create_directories(dir, ec);
    s.path = (fs::path(dir) / kFileName).string();
    const bool existed = fs::exists(fs::symlink_status(s.path, ec));

    std::string reason;
    OpenResult r = OpenFile(s.path, Access::ReadWrite, s, s.values, reason);
    if (r == OpenResult::Bad) {
        std::string aside = MoveAside(s.path);
        if (!aside.empty()) {
            Log::Error("PREFS: ", s.path, " cannot be used (", reason, "); moved aside to ", aside,
                       "; starting a fresh store");
            r = OpenFile(s.path, Access::ReadWrite, s, s.values, reason);
        }
    }
    if (r == OpenResult::Ok) {
        s.mode = Mode::Writable;
        return true;
    }
    s.failing = true;
    s.nextRetry = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                           std::chrono::duration<double>(kRetrySeconds));
    std::string readReason;
    if (!existed || !fs::is_regular_file(s.path, ec)) {
        s.values.clear();
        s.mode = Mode::Waiting;
        Log::Error("PREFS: cannot create ", s.path, " (", reason,
                   "); keeping preferences in memory until it can be written");
    } else if (OpenFile(s.path, Access::ReadOnly, s, s.values, readReason) == OpenResult::Ok ||
               OpenFile(s.path, Access::Immutable, s, s.values, readReason) == OpenResult::Ok) {
        s.mode = Mode::Waiting;
        Log::Error("PREFS: cannot open ", s.path, " for writing (", reason,
                   "); its values are read, and changes are kept in memory until it can be written");
    } else {
        s.values.clear();
        s.mode = Mode::Unread;
        Log::Error("PREFS: cannot read ", s.path, " (", reason,
                   "); the file is kept, and the run starts from defaults");
    }
    return false;
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.hasPending() && s.mode != Mode::SessionOnly && s.mode != Mode::Closed) {
        // Shutting down may wait a moment for a lock held elsewhere.
        if (s.db) sqlite3_busy_timeout(s.db, 1000);
        if (!FlushPending(s, true))
            Log::Error("PREFS: ", PendingChanges(), " change(s) of this run could not be saved to ", s.path);
    }
    s.closeDb();
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
    s.failing = false;
    s.nextRetry = {};
    s.path.clear();
    s.mode = Mode::Closed;
}

bool PlayerPrefs::IsOpen() {
    return S().mode != Mode::Closed;
}
bool PlayerPrefs::IsPersistent() {
    return S().mode == Mode::Writable;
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
