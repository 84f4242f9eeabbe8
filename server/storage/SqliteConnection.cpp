/*
 * Runs SQL on a single SQLite handle and turns SQLite's result codes into refusals or
 * StorageError. Exec and Query both go through Step, which takes a statement from the cache in
 * Prepare, binds the parameters, steps it to the end and leaves it reset for its next use. Run and
 * RunQuietly bypass that cache. The handle and the cached statements belong to the connection and
 * end with it, so calls must not overlap between threads.
 */
#include "server/storage/SqliteConnection.h"

#include <sqlite3.h>

namespace korvel::server
{
namespace
{
constexpr int BUSY_TIMEOUT_MS = 10000;

// `index` counts from 1, as SQLite does. SQLITE_TRANSIENT makes SQLite take its own copy of the
// text, so the value need not outlive the call.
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

SqlRow Row(sqlite3_stmt* statement)
{
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c)
    {
        // The null test comes first because SQLite returns a null pointer for a NULL column, from
        // which no std::string may be built. Other types are converted to text by SQLite: the
        // integer 42 arrives as "42".
        if (sqlite3_column_type(statement, c) == SQLITE_NULL)
            row.emplace_back();
        else
            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
    }
    return row;
}
} // namespace

base::Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::string& path, bool create)
{
    using Opened = base::Result<std::unique_ptr<SqliteConnection>>;
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's lock per connection, so the callers must keep to one thread at a
    // time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        // A failed open can still leave a handle, which owns the error text: the text is copied
        // before the handle is closed. Closing a null handle does nothing.
        const std::string error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return Opened::Failure(error);
    }
    // Other connections and other servers hold the write lock for a moment at a time: wait, do not fail.
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Pages read straight from the mapped file and a larger cache: a leaderboard read walks a long
    // stretch of its index, which through read calls and the small default cache costs a copy a page.
    sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    return Opened::Success(std::unique_ptr<SqliteConnection>(new SqliteConnection(db)));
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close refuses while prepared statements remain, so they are finalized first.
    for (auto& [sql, statement] : statements)
        sqlite3_finalize(statement);
    sqlite3_close(db);
}

std::int64_t SqliteConnection::Exec(const std::string& sql, const std::vector<SqlValue>& params)
{
    Step(sql, params, nullptr);
    return sqlite3_changes(db);
}

std::vector<SqlRow> SqliteConnection::Query(const std::string& sql, const std::vector<SqlValue>& params)
{
    std::vector<SqlRow> rows;
    Step(sql, params, &rows);
    return rows;
}

void SqliteConnection::Step(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows)
{
    sqlite3_stmt* statement = Prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i)
        Bind(statement, static_cast<int>(i + 1), params[i]);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        if (rows)
            rows->push_back(Row(statement));
    // The message is copied before the calls below can replace it. Reset and clearing come before
    // the throw, so a failed statement goes back to the cache as reusable as a successful one,
    // with no old parameters bound.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (result != SQLITE_DONE)
        throw StorageError("sqlite: " + message);
}

sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql)
{
    if (const auto found = statements.find(sql); found != statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    // A text that fails to prepare throws before it reaches the cache.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db));
    statements.emplace(sql, statement);
    return statement;
}

void SqliteConnection::Run(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StorageError("sqlite: " + text);
    }
}

void SqliteConnection::RunQuietly(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::vector<std::string> SqliteConnection::Statements() const
{
    std::vector<std::string> texts;
    for (const auto& [sql, statement] : statements)
        texts.push_back(sql);
    return texts;
}

// SQLite turns autocommit off while a transaction is open. Some failures make it roll back by
// itself, so callers ask here before sending a ROLLBACK.
bool SqliteConnection::InTransaction() const { return !sqlite3_get_autocommit(db); }

} // namespace korvel::server
