#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/Result.h"
#include "server/storage/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvel::server
{

/// One open SQLite connection with its prepared statements (cached per text). Used by one thread at
/// a time; SqliteStorage keeps one for writing and several for reading.
class SqliteConnection : public StorageSession
{
public:
    /// Opens `path` (creating it when `create`); the refusal says why when it cannot.
    static base::Result<std::unique_ptr<SqliteConnection>> Open(const std::string& path, bool create);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override;
    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
    /// Runs statements without parameters (BEGIN, PRAGMA ...). Throws StorageError.
    void Run(const char* sql);
    /// Runs a statement and drops any failure (a ROLLBACK after an error).
    void RunQuietly(const char* sql);
    /// True while a transaction is open.
    bool InTransaction() const;
    /// The texts of the statements run so far (each is prepared once).
    std::vector<std::string> Statements() const;

private:
    explicit SqliteConnection(sqlite3* db) : db(db) {}
    sqlite3_stmt* Prepare(const std::string& sql);
    void Step(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows);

    sqlite3* db;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

} // namespace korvel::server
