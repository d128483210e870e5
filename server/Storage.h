#pragma once
// Where the cloud-save service keeps accounts, sessions and save records. Two back ends speak the
// same interface: one embedded SQLite file (the default) and PostgreSQL, which several service
// processes behind a load balancer can share. Every call may come from any of the server's
// worker threads at once; a back end serialises what it must itself. A call that returns has
// made its writes durable.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zr::cloud {

// A storage failure (the database cannot be reached or refused a statement); the service
// answers 500 and logs it.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Account {
    int64_t id = 0;
    std::string name;
    // The memory-hard hash of the password, in the hashing library's own text form.
    std::string passwordHash;
    std::string createdAt;
};

// One stored save record: one per user and game.
struct StoredRecord {
    int64_t id = 0;
    int64_t userId = 0;
    std::string gameId;
    // The save record as the client sent it (JSON text).
    std::string data;
    std::string createdAt;
    std::string updatedAt;
    // How often it was written (1 after the first save).
    int64_t version = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    // A new account; nullopt when the name is taken.
    virtual std::optional<Account> CreateAccount(const std::string& name,
                                                 const std::string& passwordHash) = 0;
    virtual std::optional<Account> FindAccountByName(const std::string& name) = 0;
    virtual std::optional<Account> FindAccount(int64_t id) = 0;

    // Sessions are kept by the digest of their token, never the token itself. Times are Unix
    // seconds.
    virtual void AddSession(const std::string& tokenDigest, int64_t userId, int64_t expiresAt) = 0;
    // The user of an unexpired session; nullopt otherwise.
    virtual std::optional<int64_t> SessionUser(const std::string& tokenDigest, int64_t now) = 0;
    // Forgets sessions expired before now.
    virtual void DropExpiredSessions(int64_t now) = 0;

    virtual std::optional<StoredRecord> LoadRecord(int64_t userId, const std::string& gameId) = 0;
    // Writes (or replaces) the user's record for the game and returns it as stored.
    virtual StoredRecord SaveRecord(int64_t userId, const std::string& gameId, const std::string& data) = 0;

    // "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;
};

// Opens the storage a --db value names: "postgresql://..." (or "postgres://...") for PostgreSQL,
// anything else is the path of a SQLite file (created when missing). Throws StorageError.
std::unique_ptr<Storage> OpenStorage(const std::string& db);

// The present time as ISO 8601 UTC text with milliseconds ("2026-12-26T06:01:02.345Z").
std::string NowText();

}  // namespace zr::cloud
