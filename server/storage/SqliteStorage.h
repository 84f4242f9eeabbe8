#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/storage/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvel::server
{

/// Storage in one SQLite file in write-ahead-log mode. Each commit is synced to disk before it
/// returns, so a killed server keeps every acknowledged write; several servers may share the file
/// (writers wait on SQLite's lock for up to the busy time-out instead of failing at once).
class SqliteStorage : public Storage
{
public:
    /// Opens (creating when missing) the database file; nullptr and `error` when it cannot.
    /// `syncEveryCommit` false syncs at checkpoints only: a killed server still keeps every
    /// acknowledged write, a power cut may lose the last ones.
    static std::unique_ptr<SqliteStorage> Open(const std::string& path, std::string& error, bool syncEveryCommit = true);
    ~SqliteStorage() override;

    /// See Storage::Transact. Transactions run one at a time within this process.
    std::optional<std::string> Transact(const Work& work) override;
    std::string Kind() const override { return "sqlite"; }

private:
    class Session;
    explicit SqliteStorage(sqlite3* db);
    sqlite3_stmt* Prepare(const std::string& sql);
    void Run(const char* sql);

    sqlite3* db;
    std::mutex mutex;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

} // namespace korvel::server
