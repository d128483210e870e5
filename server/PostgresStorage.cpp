/*
 * Keeps accounts, sessions and save records in PostgreSQL through a fixed number of connection
 * slots shared by the calling threads. Each storage method takes a Lease, which waits for a slot,
 * and hands its SQL to Run, which connects if the slot is empty and commits before the result goes
 * back. Run turns database failures into StorageError but lets a uniqueness violation through,
 * which CreateAccount uses to recognise a taken name. The constructor creates the tables that the
 * methods rely on.
 */
#include "server/PostgresStorage.h"

#include <pqxx/pqxx>

namespace zr::cloud {

namespace {

// IF NOT EXISTS leaves a table that is already there untouched, so a column changed here does not
// reach an existing database.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES accounts(id),
  expires_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS records (
  id BIGSERIAL PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES accounts(id),
  game_id TEXT NOT NULL,
  data TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  version BIGINT NOT NULL,
  UNIQUE (user_id, game_id)
);
)";

// Fields are read by position, so the column lists in the account queries must keep this order.
Account ReadAccount(const pqxx::row& r) {
    return Account{r[0].as<int64_t>(), r[1].as<std::string>(), r[2].as<std::string>(),
                   r[3].as<std::string>()};
}

StoredRecord ReadRecord(const pqxx::row& r) {
    return StoredRecord{r[0].as<int64_t>(),     r[1].as<int64_t>(),     r[2].as<std::string>(),
                        r[3].as<std::string>(), r[4].as<std::string>(), r[5].as<std::string>(),
                        r[6].as<int64_t>()};
}

}  // namespace

// A pooled connection for one call; given back on scope exit unless it broke.
class PostgresStorage::Lease {
public:
    explicit Lease(PostgresStorage& owner) : owner_(owner) {
        std::unique_lock lock(owner_.mutex_);
        // Waits without a time limit while the other callers hold the slots. The slot taken may be
        // null, which Run handles.
        owner_.freed_.wait(lock, [&] { return !owner_.idle_.empty(); });
        conn_ = std::move(owner_.idle_.back());
        owner_.idle_.pop_back();
    }
    ~Lease() {
        std::lock_guard lock(owner_.mutex_);
        // A null slot reconnects on its next lease.
        if (conn_ && !conn_->is_open()) conn_.reset();
        // The slot goes back even when it is null. Otherwise each broken connection would shrink
        // the pool until callers waited for ever.
        owner_.idle_.push_back(std::move(conn_));
        owner_.freed_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // Runs f(transaction) and commits; database failures become StorageError.
    template <typename F>
    auto Run(F&& f) {
        try {
            if (!conn_) conn_ = std::make_unique<pqxx::connection>(owner_.url_);
            pqxx::work w(*conn_);
            // The result is held until the commit succeeds, so a failed commit cannot return it.
            // It cannot be void, which is why callbacks with nothing to report return 0.
            auto result = f(w);
            w.commit();
            return result;
        } catch (const pqxx::unique_violation&) {
            // This handler must come before the std::exception one, which would otherwise turn the
            // violation into a StorageError and hide it from CreateAccount.
            throw;
        } catch (const pqxx::broken_connection& e) {
            // Unwinding has already destroyed the transaction, so nothing uses the connection when
            // it is closed here.
            conn_.reset();
            throw StorageError(std::string("postgresql: connection lost: ") + e.what());
        } catch (const std::exception& e) {
            throw StorageError(std::string("postgresql: ") + e.what());
        }
    }

private:
    PostgresStorage& owner_;
    std::unique_ptr<pqxx::connection> conn_;
};

PostgresStorage::PostgresStorage(const std::string& url, int connections) : url_(url) {
    try {
        auto first = std::make_unique<pqxx::connection>(url_);
        pqxx::work w(*first);
        // Several processes may start at once: the lock lets one create the tables.
        w.exec("SELECT pg_advisory_xact_lock(727272)");
        w.exec(kSchema);
        // The commit also releases the advisory lock, which lasts as long as its transaction. A
        // process waiting for it then finds the tables in place.
        w.commit();
        idle_.push_back(std::move(first));
    } catch (const std::exception& e) {
        throw StorageError(std::string("postgresql: ") + e.what());
    }
    // The rest connect on first use.
    for (int i = 1; i < std::max(1, connections); ++i) idle_.push_back(nullptr);
}

PostgresStorage::~PostgresStorage() = default;

std::optional<Account> PostgresStorage::CreateAccount(const std::string& name,
                                                      const std::string& passwordHash) {
    Lease lease(*this);
    try {
        return lease.Run([&](pqxx::work& w) -> std::optional<Account> {
            pqxx::result r = w.exec_params(
                "INSERT INTO accounts (name, password_hash, created_at) VALUES ($1, $2, $3) "
                "RETURNING id, name, password_hash, created_at",
                name, passwordHash, NowText());
            return ReadAccount(r[0]);
        });
    } catch (const pqxx::unique_violation&) {
        // The UNIQUE constraint decides who gets a name, so two sign-ups racing for it cannot both
        // succeed, even from different processes.
        return std::nullopt;
    }
}

std::optional<Account> PostgresStorage::FindAccountByName(const std::string& name) {
    Lease lease(*this);
    return lease.Run([&](pqxx::work& w) -> std::optional<Account> {
        pqxx::result r =
            w.exec_params("SELECT id, name, password_hash, created_at FROM accounts WHERE name = $1", name);
        if (r.empty()) return std::nullopt;
        return ReadAccount(r[0]);
    });
}

std::optional<Account> PostgresStorage::FindAccount(int64_t id) {
    Lease lease(*this);
    return lease.Run([&](pqxx::work& w) -> std::optional<Account> {
        pqxx::result r =
            w.exec_params("SELECT id, name, password_hash, created_at FROM accounts WHERE id = $1", id);
        if (r.empty()) return std::nullopt;
        return ReadAccount(r[0]);
    });
}

void PostgresStorage::AddSession(const std::string& tokenDigest, int64_t userId, int64_t expiresAt) {
    Lease lease(*this);
    lease.Run([&](pqxx::work& w) {
        w.exec_params("INSERT INTO sessions (token_digest, user_id, expires_at) VALUES ($1, $2, $3)",
                      tokenDigest, userId, expiresAt);
        return 0;
    });
}

std::optional<int64_t> PostgresStorage::SessionUser(const std::string& tokenDigest, int64_t now) {
    Lease lease(*this);
    // A session ends at the exact second it expires: with expires_at 1000 it is accepted at 999
    // and refused at 1000, when DropExpiredSessions may also delete it.
    return lease.Run([&](pqxx::work& w) -> std::optional<int64_t> {
        pqxx::result r = w.exec_params(
            "SELECT user_id FROM sessions WHERE token_digest = $1 AND expires_at > $2", tokenDigest, now);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<int64_t>();
    });
}

void PostgresStorage::DropExpiredSessions(int64_t now) {
    Lease lease(*this);
    lease.Run([&](pqxx::work& w) {
        w.exec_params("DELETE FROM sessions WHERE expires_at <= $1", now);
        return 0;
    });
}

std::optional<StoredRecord> PostgresStorage::LoadRecord(int64_t userId, const std::string& gameId) {
    Lease lease(*this);
    return lease.Run([&](pqxx::work& w) -> std::optional<StoredRecord> {
        pqxx::result r = w.exec_params(
            "SELECT id, user_id, game_id, data, created_at, updated_at, version FROM records "
            "WHERE user_id = $1 AND game_id = $2",
            userId, gameId);
        if (r.empty()) return std::nullopt;
        return ReadRecord(r[0]);
    });
}

StoredRecord PostgresStorage::SaveRecord(int64_t userId, const std::string& gameId, const std::string& data) {
    Lease lease(*this);
    // One statement inserts or updates, so concurrent saves of the same record need no separate
    // check. The first save stores version 1 with equal timestamps; the next makes it version 2,
    // replaces data and updated_at, and leaves created_at alone.
    return lease.Run([&](pqxx::work& w) {
        pqxx::result r = w.exec_params(
            "INSERT INTO records (user_id, game_id, data, created_at, updated_at, version) "
            "VALUES ($1, $2, $3, $4, $4, 1) "
            "ON CONFLICT (user_id, game_id) DO UPDATE SET data = excluded.data, "
            "updated_at = excluded.updated_at, version = records.version + 1 "
            "RETURNING id, user_id, game_id, data, created_at, updated_at, version",
            userId, gameId, data, NowText());
        return ReadRecord(r[0]);
    });
}

}  // namespace zr::cloud
