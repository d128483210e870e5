#pragma once
// Storage in one embedded SQLite file: write-ahead log, and a full sync on every commit, so a
// save the service has acknowledged survives the process being killed or the machine losing
// power. Writes go through one connection in turn; reads take one of a small pool of their own,
// so a load never waits for a save's sync (the log lets readers and the writer run at once).

#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "server/Storage.h"

struct sqlite3;

namespace zr::cloud {

class SqliteStorage : public Storage {
public:
    // Opens (creating when missing) the file at path. Throws StorageError.
    explicit SqliteStorage(const std::string& path, int readers = 8);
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
    class Reader;
    struct PendingSave {
        int64_t userId;
        std::string gameId;
        std::string data;
        StoredRecord result;
        std::exception_ptr error;
        bool done = false;
    };
    void CommitBatch(const std::vector<PendingSave*>& batch);
    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::vector<PendingSave*> queue_;
    bool committing_ = false;
    static sqlite3* Open(const std::string& path, bool write);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::mutex readMutex_;
    std::condition_variable readFreed_;
    std::vector<sqlite3*> readers_;
    std::vector<sqlite3*> allReaders_;
};

}  // namespace zr::cloud
