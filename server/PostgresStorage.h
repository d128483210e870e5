#pragma once
// Storage in PostgreSQL, for a deployment of several service processes behind a load balancer:
// they share the database, whose commits are durable before a save is acknowledged. Each process
// keeps a small pool of connections; a connection that breaks is opened again on its next use.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <pqxx/connection>

#include "server/Storage.h"

namespace zr::cloud {

class PostgresStorage : public Storage {
public:
    // Connects (url: a "postgresql://" connection URI) and creates the tables when missing.
    // Throws StorageError.
    explicit PostgresStorage(const std::string& url, int connections = 8);
    ~PostgresStorage() override;

    std::optional<Account> CreateAccount(const std::string& name, const std::string& passwordHash) override;
    std::optional<Account> FindAccountByName(const std::string& name) override;
    std::optional<Account> FindAccount(int64_t id) override;
    void AddSession(const std::string& tokenDigest, int64_t userId, int64_t expiresAt) override;
    std::optional<int64_t> SessionUser(const std::string& tokenDigest, int64_t now) override;
    void DropExpiredSessions(int64_t now) override;
    std::optional<StoredRecord> LoadRecord(int64_t userId, const std::string& gameId) override;
    StoredRecord SaveRecord(int64_t userId, const std::string& gameId, const std::string& data) override;
    const char* Kind() const override { return "postgresql"; }

private:
    class Lease;
    std::string url_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace zr::cloud
