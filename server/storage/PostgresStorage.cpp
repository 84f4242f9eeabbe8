/*
 * Runs units of work as PostgreSQL transactions over a bounded pool of libpq connections. Transact
 * borrows a connection, wraps the caller's work in BEGIN and COMMIT, and gives the connection back
 * whether or not the work succeeded. Statements pass through Run, which numbers the placeholders,
 * binds values as text with explicit types and turns a failed status into an exception; Transact
 * catches that, rolls back and returns the error. The mutex guards the idle list and the
 * connection count, not the connections, each of which serves one borrower at a time.
 */
#include "server/storage/PostgresStorage.h"

#include <libpq-fe.h>

#include <cstdio>

namespace korvel::server
{
namespace
{
// Type ids of the parameters, so that PostgreSQL never has to guess (int8, float8, text).
constexpr Oid INT8_OID = 20;
constexpr Oid FLOAT8_OID = 701;
constexpr Oid TEXT_OID = 25;

// libpq ends its messages with a newline, which is trimmed here so that the text can stand inside
// a longer one.
std::string ErrorOf(pg_conn* connection)
{
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return "postgresql: " + text;
}

// Seventeen significant digits are enough for a double to read back as the same value; 0.1 becomes
// 0.10000000000000001.
std::string RealText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

/// Text forms of the parameters, kept alive for the call.
struct Params
{
    explicit Params(const std::vector<SqlValue>& values)
    {
        for (const SqlValue& value : values)
        {
            if (const auto* number = std::get_if<std::int64_t>(&value))
                Add(std::to_string(*number), INT8_OID);
            else if (const auto* real = std::get_if<double>(&value))
                Add(RealText(*real), FLOAT8_OID);
            else if (const auto* text = std::get_if<std::string>(&value))
                Add(*text, TEXT_OID);
            else
                AddNull();
        }
        // Filled in a second pass because texts may reallocate while it grows, which would leave
        // earlier c_str pointers dangling.
        for (std::size_t i = 0; i < texts.size(); ++i)
            pointers.push_back(isNull[i] ? nullptr : texts[i].c_str());
    }
    void Add(std::string text, Oid type)
    {
        texts.push_back(std::move(text));
        types.push_back(type);
        isNull.push_back(false);
    }
    // Adds an empty placeholder text so that the vectors keep the same index for each parameter.
    // Type 0 leaves the server to infer the type.
    void AddNull()
    {
        texts.emplace_back();
        types.push_back(0);
        isNull.push_back(true);
    }

    std::vector<std::string> texts;
    std::vector<Oid> types;
    std::vector<bool> isNull;
    std::vector<const char*> pointers;
};
} // namespace

/// The statements of one PostgreSQL transaction on one pooled connection.
class PostgresStorage::Session : public StorageSession
{
public:
    explicit Session(pg_conn* connection) : connection(connection) {}

    std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override
    {
        PGresult* result = Run(sql, params);
        const char* changed = PQcmdTuples(result);
        // PQcmdTuples gives an empty string for commands without a row count, such as BEGIN, and
        // stoll would throw on that.
        const std::int64_t count = changed && *changed ? std::stoll(changed) : 0;
        PQclear(result);
        return count;
    }

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override
    {
        PGresult* result = Run(sql, params);
        std::vector<SqlRow> rows;
        for (int r = 0; r < PQntuples(result); ++r)
        {
            SqlRow row;
            for (int c = 0; c < PQnfields(result); ++c)
            {
                // Keeps SQL NULL apart from empty text, since PQgetvalue returns an empty string
                // for both.
                if (PQgetisnull(result, r, c))
                    row.emplace_back();
                else
                    row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

private:
    // The caller owns the returned result and must PQclear it. On failure it is cleared here
    // before the throw, so callers have nothing to release.
    PGresult* Run(const std::string& sql, const std::vector<SqlValue>& values)
    {
        const Params params(values);
        PGresult* result = PQexecParams(connection, Numbered(sql).c_str(), static_cast<int>(params.texts.size()),
                                        params.types.data(), params.pointers.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        {
            PQclear(result);
            throw StorageError(ErrorOf(connection));
        }
        return result;
    }

    pg_conn* connection;
};

base::Result<std::unique_ptr<PostgresStorage>> PostgresStorage::Open(const std::string& connection, std::size_t poolSize)
{
    using Opened = base::Result<std::unique_ptr<PostgresStorage>>;
    std::unique_ptr<PostgresStorage> storage(new PostgresStorage(connection, poolSize));
    pg_conn* first = PQconnectdb(connection.c_str());
    if (PQstatus(first) != CONNECTION_OK)
    {
        const std::string error = "cannot connect to the database: " + ErrorOf(first);
        PQfinish(first);
        return Opened::Failure(error);
    }
    // Replaces libpq's default processor, which prints server notices to stderr.
    PQsetNoticeProcessor(first, [](void*, const char*) {}, nullptr);
    storage->idle.push_back(first);
    storage->open = 1;
    return Opened::Success(std::move(storage));
}

PostgresStorage::PostgresStorage(std::string connection, std::size_t poolSize)
    : connection(std::move(connection)), poolSize(poolSize < 1 ? 1 : poolSize)
{
}

PostgresStorage::~PostgresStorage()
{
    // Closes only idle connections, so all transactions must have ended before the storage is
    // destroyed.
    for (pg_conn* each : idle)
        PQfinish(each);
}

pg_conn* PostgresStorage::Acquire()
{
    std::unique_lock lock(mutex);
    // open counts borrowed and idle connections together. With a pool of 4, a caller waits only
    // when four exist and none is idle.
    released.wait(lock, [this] { return !idle.empty() || open < poolSize; });
    if (!idle.empty())
    {
        pg_conn* each = idle.back();
        idle.pop_back();
        return each;
    }
    // The slot is claimed before unlocking, so that other threads cannot exceed poolSize.
    // Connecting happens outside the lock because it can be slow and would block every Acquire and
    // Release.
    ++open;
    lock.unlock();
    pg_conn* fresh = PQconnectdb(connection.c_str());
    PQsetNoticeProcessor(fresh, [](void*, const char*) {}, nullptr);
    // May be a failed connection. It still takes its slot, and Transact tries to reset it.
    return fresh;
}

void PostgresStorage::Release(pg_conn* each)
{
    {
        std::lock_guard lock(mutex);
        idle.push_back(each);
    }
    released.notify_one();
}

base::Result<> PostgresStorage::Transact(const Work& work)
{
    pg_conn* each = Acquire();
    // If the reset fails too, BEGIN throws below and the caller gets the error.
    if (PQstatus(each) != CONNECTION_OK)
        PQreset(each);
    std::optional<std::string> error;
    try
    {
        Session session(each);
        session.Exec("BEGIN", {});
        work(session);
        // Inside the try, so a commit that the server refuses is reported as a failure.
        session.Exec("COMMIT", {});
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        // Needed before Release, or the next borrower would start inside this failed transaction.
        PQclear(PQexec(each, "ROLLBACK"));
    }
    Release(each);
    return Outcome(error);
}

std::string PostgresStorage::Numbered(const std::string& sql)
{
    std::string out;
    out.reserve(sql.size() + 8);
    bool quoted = false;
    int next = 1;
    for (const char c : sql)
    {
        // A doubled quote inside a text flips the flag twice and so leaves it unchanged. "a = ?
        // AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            out += "$" + std::to_string(next++);
        else
            out += c;
    }
    return out;
}

} // namespace korvel::server
