#pragma once
// Storage in one embedded SQLite file: write-ahead log, and a full sync on every commit, so a
// save the service has acknowledged survives the process being killed or the machine losing
// power. One connection serves every worker thread in turn.

#include <mutex>

#include "server/Storage.h"

struct sqlite3;

namespace zr::cloud {

class SqliteStorage : public Storage {
public:
    // Opens (creating when missing) the file at path. Throws StorageError.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;

    std::optional<Account> CreateAccount(const std::string& name, const std::string& passwordHash) override;
    std::optional<Account> FindAccountByName(const std::string& name) override;
    std::optional<Account> FindAccount(int64_t id) override;
    void AddSession(const std::string& tokenDigest, int64_t userId, int64_t expiresAt) override;
    std::optional<int64_t> SessionUser(const std::string& tokenDigest, int64_t now) override;
    void DropExpiredSessions(int64_t now) override;
    std::optional<StoredRecord> LoadRecord(int64_t userId, const std::string& gameId) override;
    StoredRecord SaveRecord(int64_t userId, const std::string& gameId, const std::string& data) override;
    const char* Kind() const override { return "sqlite"; }

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace zr::cloud
