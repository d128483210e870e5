// Statements are prepared per call: the service's statements are few and short, and SQLite
// prepares them in microseconds, far below the sync a save costs.

#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace zr::cloud {

namespace {

// SQLite enforces the REFERENCES clauses only on connections that switch foreign_keys on, as the
// constructor does for the writer. Tables that already exist are left as they are.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS records (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  game_id TEXT NOT NULL,
  data TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  version INTEGER NOT NULL,
  UNIQUE (user_id, game_id)
);
)";

// One prepared statement, finalised on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A throw here skips the destructor, but nothing leaks, because a failed prepare leaves
        // stmt_ null.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StorageError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the result of
        // NowText() may be gone before Step. Parameters count from 1, while the columns read by
        // Int and Text count from 0.
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // True while a row is ready; SQLITE_CONSTRAINT is reported through *constraint when given.
    bool Step(bool* constraint = nullptr) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The low byte holds the primary code, so extended codes match too: a unique violation,
        // 2067, gives 2067 & 0xff = 19, which is SQLITE_CONSTRAINT.
        if (constraint && (rc & 0xff) == SQLITE_CONSTRAINT) {
            *constraint = true;
            return false;
        }
        throw StorageError(std::string("sqlite step: ") + sqlite3_errmsg(db_));
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        // The length is asked for after the text, so it counts the bytes of the UTF-8 form. A NULL
        // column becomes an empty string.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before it is freed, since SQLite allocated it and the exception
        // outlives it.
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw StorageError("sqlite: " + msg);
    }
}

// Columns are read by position, so the account queries must list them in this order.
Account ReadAccount(const Statement& s) {
    return Account{s.Int(0), s.Text(1), s.Text(2), s.Text(3)};
}

StoredRecord ReadRecord(const Statement& s) {
    return StoredRecord{s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5), s.Int(6)};
}

}  // namespace

sqlite3* SqliteStorage::Open(const std::string& path, bool write) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so one thread at a time may use
    // it: mutex_ ensures that for the writer, and a Reader for the read connections.
    const int flags =
        SQLITE_OPEN_NOMUTEX | (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still hand back a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        throw StorageError("sqlite open " + path + ": " + msg);
    }
    // A statement that meets another connection's lock retries for up to 5 seconds before it fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// A read connection for one call, given back on scope exit.
class SqliteStorage::Reader {
public:
    explicit Reader(SqliteStorage& owner) : owner_(owner) {
        std::unique_lock lock(owner_.readMutex_);
        // With every read connection lent out, the caller blocks here until a Reader is destroyed.
        owner_.readFreed_.wait(lock, [&] { return !owner_.readers_.empty(); });
        db = owner_.readers_.back();
        owner_.readers_.pop_back();
    }
    ~Reader() {
        std::lock_guard lock(owner_.readMutex_);
        owner_.readers_.push_back(db);
        owner_.readFreed_.notify_one();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    sqlite3* db;

private:
    SqliteStorage& owner_;
};

SqliteStorage::SqliteStorage(const std::string& path, int readers) {
    // The writer is opened first because it can create the file and the tables; the read-only
    // connections can do neither.
    db_ = Open(path, true);
    try {
        // In WAL mode a FULL sync syncs the log at every commit: durable once acknowledged.
        Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
        Exec(db_, kSchema);
        for (int i = 0; i < std::max(1, readers); ++i) {
            allReaders_.push_back(Open(path, false));
            readers_.push_back(allReaders_.back());
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handles opened so far are
        // closed here.
        for (sqlite3* r : allReaders_) sqlite3_close(r);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteStorage::~SqliteStorage() {
    // Closing goes through allReaders_, because readers_ lists just the connections that are free
    // at the moment.
    for (sqlite3* r : allReaders_) sqlite3_close(r);
    sqlite3_close(db_);
}

std::optional<Account> SqliteStorage::CreateAccount(const std::string& name,
                                                    const std::string& passwordHash) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "INSERT INTO accounts (name, password_hash, created_at) VALUES (?1, ?2, ?3) "
                "RETURNING id, name, password_hash, created_at");
    s.Bind(1, name).Bind(2, passwordHash).Bind(3, NowText());
    bool taken = false;
    // A successful insert returns its row, so false here means that a constraint refused it: the
    // name is taken.
    if (!s.Step(&taken)) return std::nullopt;
    Account a = ReadAccount(s);
    // Runs the statement to its end, which commits it.
    while (s.Step()) {
    }
    return a;
}

std::optional<Account> SqliteStorage::FindAccountByName(const std::string& name) {
    // The Reader is declared before the Statement so that it is destroyed after it: the statement
    // is finalised before another thread can get the connection.
    Reader r(*this);
    Statement s(r.db, "SELECT id, name, password_hash, created_at FROM accounts WHERE name = ?1");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

std::optional<Account> SqliteStorage::FindAccount(int64_t id) {
    Reader r(*this);
    Statement s(r.db, "SELECT id, name, password_hash, created_at FROM accounts WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

void SqliteStorage::AddSession(const std::string& tokenDigest, int64_t userId, int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO sessions (token_digest, user_id, expires_at) VALUES (?1, ?2, ?3)");
    s.Bind(1, tokenDigest).Bind(2, userId).Bind(3, expiresAt);
    s.Step();
}

std::optional<int64_t> SqliteStorage::SessionUser(const std::string& tokenDigest, int64_t now) {
    Reader r(*this);
    // The strict comparison matches the <= in DropExpiredSessions: a session expiring at 1000 is
    // refused at 1000, whether or not it has been deleted yet.
    Statement s(r.db, "SELECT user_id FROM sessions WHERE token_digest = ?1 AND expires_at > ?2");
    s.Bind(1, tokenDigest).Bind(2, now);
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

void SqliteStorage::DropExpiredSessions(int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "DELETE FROM sessions WHERE expires_at <= ?1");
    s.Bind(1, now);
    s.Step();
}

std::optional<StoredRecord> SqliteStorage::LoadRecord(int64_t userId, const std::string& gameId) {
    Reader r(*this);
    Statement s(r.db,
                "SELECT id, user_id, game_id, data, created_at, updated_at, version FROM records "
                "WHERE user_id = ?1 AND game_id = ?2");
    s.Bind(1, userId).Bind(2, gameId);
    if (!s.Step()) return std::nullopt;
    return ReadRecord(s);
}

// Saves that arrive while one is being synced wait and then go together in one transaction,
// one sync for all of them (a group commit): each is acknowledged only once that sync is done.
StoredRecord SqliteStorage::SaveRecord(int64_t userId, const std::string& gameId, const std::string& data) {
    // The queue holds a pointer to this local, which stays valid because the function does not
    // return before done is set.
    PendingSave mine{userId, gameId, data};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        // Another thread is committing. After waking, the loop checks again, since this save may
        // have been in that batch or may still be queued.
        if (committing_) {
            queueDone_.wait(lock);
            continue;
        }
        // This thread now commits for everyone queued. If A commits alone while B and C arrive,
        // one of those two then takes both in a single transaction, and the other wakes to find
        // its save done.
        committing_ = true;
        std::vector<PendingSave*> batch;
        batch.swap(queue_);
        // The queue is unlocked during the slow commit so that new saves can join the next batch.
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        committing_ = false;
        // Setting done under queueMutex_ also makes the result and error written by CommitBatch
        // visible to the waiting threads.
        for (PendingSave* p : batch) p->done = true;
        queueDone_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
    return mine.result;
}

void SqliteStorage::CommitBatch(const std::vector<PendingSave*>& batch) {
    // Account and session writes use the same connection, so without this lock they could land
    // inside the batch's transaction and be rolled back with it.
    std::lock_guard lock(mutex_);
    try {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the batch.
        Exec(db_, "BEGIN IMMEDIATE");
        const std::string now = NowText();
        for (PendingSave* p : batch) {
            Statement s(db_,
                        "INSERT INTO records (user_id, game_id, data, created_at, updated_at, version) "
                        "VALUES (?1, ?2, ?3, ?4, ?4, 1) "
                        "ON CONFLICT (user_id, game_id) DO UPDATE SET data = excluded.data, "
                        "updated_at = excluded.updated_at, version = records.version + 1 "
                        "RETURNING id, user_id, game_id, data, created_at, updated_at, version");
            s.Bind(1, p->userId).Bind(2, p->gameId).Bind(3, p->data).Bind(4, now);
            if (!s.Step()) throw StorageError("sqlite: a save returned no row");
            // Two saves of one record in a batch run in queue order: from version 4 they return 5
            // and 6, and the later data stays.
            p->result = ReadRecord(s);
            while (s.Step()) {
            }
        }
        Exec(db_, "COMMIT");
    } catch (...) {
        // Calls sqlite3_exec directly because Exec would throw if the rollback failed, for example
        // when BEGIN itself had failed.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rollback undoes the whole batch, so every save in it gets the error, even one whose
        // result was already filled in. SaveRecord therefore checks error before it returns
        // result.
        for (PendingSave* p : batch) p->error = std::current_exception();
    }
}

}  // namespace zr::cloud
