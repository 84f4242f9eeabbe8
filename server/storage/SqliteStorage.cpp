/*
 * Runs storage transactions on a single SQLite connection. Transact holds the mutex from BEGIN
 * IMMEDIATE to COMMIT or ROLLBACK, and that lock also protects the statement cache. A Session
 * takes its statements from the cache through Prepare, binds and steps them, and resets them for
 * the next use. Failures travel as StorageError up to Transact, which rolls back and returns the
 * text.
 */
#include "server/storage/SqliteStorage.h"

#include <sqlite3.h>

namespace korvel::server
{
namespace
{
constexpr int BUSY_TIMEOUT_MS = 10000;

// SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the call.
void Bind(sqlite3_stmt* statement, int index, const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(statement, index, *number);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_bind_double(statement, index, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(statement, index);
}
} // namespace

/// The statements of one SQLite transaction; prepared statements are cached per text.
class SqliteStorage::Session : public StorageSession
{
public:
    explicit Session(SqliteStorage& owner) : owner(owner) {}

    std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override
    {
        Step(sql, params, nullptr);
        // The count belongs to the connection, so it must be read before another statement runs.
        return sqlite3_changes(owner.db);
    }

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override
    {
        std::vector<SqlRow> rows;
        Step(sql, params, &rows);
        return rows;
    }

private:
    // Runs a statement to its end; with null rows, any result rows are stepped over and dropped.
    void Step(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows)
    {
        sqlite3_stmt* statement = owner.Prepare(sql);
        // SQLite numbers parameters from 1, so params[0] goes to index 1.
        for (std::size_t i = 0; i < params.size(); ++i)
            Bind(statement, static_cast<int>(i + 1), params[i]);
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
            if (rows)
                rows->push_back(Row(statement));
        // Copied first, because the calls below may replace the connection's error text.
        const std::string message = sqlite3_errmsg(owner.db);
        // The statement stays in the cache, so it is reset on failure too; SQLite refuses to bind
        // to one still in progress. A reset keeps the old bindings, hence the separate call to
        // clear them.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (result != SQLITE_DONE)
            throw StorageError("sqlite: " + message);
    }

    static SqlRow Row(sqlite3_stmt* statement)
    {
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c)
        {
            // The type is asked before the text, as it is no longer defined after a conversion. An
            // integer 42 comes back as the text "42" with length 2.
            if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                row.emplace_back();
            else
                row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
        return row;
    }

    SqliteStorage& owner;
};

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& path, std::string& error, bool syncEveryCommit)
{
    sqlite3* db = nullptr;
    // NOMUTEX switches off SQLite's own lock on the connection; the mutex in Transact takes its
    // place.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, and it must be closed after
        // its message is read. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // From here the storage owns the handle, and the early return below closes it.
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db));
    try
    {
        // WAL lets readers and one writer work at once, also across processes; FULL syncs every commit.
        storage->Run("PRAGMA journal_mode=WAL");
        storage->Run(syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    }
    catch (const StorageError& failure)
    {
        error = std::string("cannot prepare database ") + path + ": " + failure.what();
        return nullptr;
    }
    return storage;
}

SqliteStorage::SqliteStorage(sqlite3* db) : db(db) {}

SqliteStorage::~SqliteStorage()
{
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, statement] : statements)
        sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The cache keeps ownership, so callers must not finalize the result. Entries stay until the
// destructor, one per distinct text, so values belong in parameters and not in the SQL.
sqlite3_stmt* SqliteStorage::Prepare(const std::string& sql)
{
    if (const auto found = statements.find(sql); found != statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db));
    statements.emplace(sql, statement);
    return statement;
}

void SqliteStorage::Run(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        // The text is copied before SQLite's buffer is freed.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StorageError("sqlite: " + text);
    }
}

std::optional<std::string> SqliteStorage::Transact(const Work& work)
{
    // The mutex is not recursive, so a work must not call Transact on the same storage.
    std::lock_guard lock(mutex);
    // BEGIN has its own try because its failure leaves no transaction to roll back.
    try
    {
        // IMMEDIATE takes the write lock up front, so two servers never deadlock upgrading a read lock.
        Run("BEGIN IMMEDIATE");
    }
    catch (const StorageError& failure)
    {
        return failure.what();
    }
    try
    {
        Session session(*this);
        work(session);
        Run("COMMIT");
        return std::nullopt;
    }
    catch (const std::exception& failure)
    {
        const std::string message = failure.what();
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again and a second ROLLBACK would only fail; after a busy COMMIT the transaction
        // is still open and needs it.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return message;
    }
}

} // namespace korvel::server
