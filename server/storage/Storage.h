#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/Result.h"

namespace korvel::server
{

/// One bound parameter of a statement: null, an integer, a real number or a text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// One result row; a null column is an empty optional. Columns come back as text in both backends.
using SqlRow = std::vector<std::optional<std::string>>;

/// A statement failed (lost connection, constraint, disk full). Thrown inside a transaction only;
/// Storage::Transact turns it into a rolled-back transaction and an error text.
class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The statements of one open transaction. Statements are written once for both backends: "?" marks
/// a parameter, and only the SQL both SQLite and PostgreSQL understand is used (INSERT ... ON
/// CONFLICT, RETURNING, TEXT/BIGINT/DOUBLE PRECISION columns).
class StorageSession
{
public:
    virtual ~StorageSession() = default;
    /// Runs a statement and returns the number of rows it changed. Throws StorageError.
    virtual std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    /// Runs a query and returns every row. Throws StorageError.
    virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
};

/// Where the server keeps what it must not forget: archives, orders, redeemed codes, scores, reports.
/// Every change happens inside one transaction that commits durably before the answer is sent, so an
/// acknowledged write survives a killed process. Implementations are safe to call from any number of
/// request threads at once.
class Storage
{
public:
    using Work = std::function<void(StorageSession& session)>;

    virtual ~Storage() = default;

    /// Runs `work` in one transaction and commits it. When `work` or the commit throws, everything
    /// is rolled back and the refusal carries the error text; success means committed.
    virtual base::Result<> Transact(const Work& work) = 0;
    /// Runs `work`, which only reads, in one transaction that sees a consistent snapshot; a backend
    /// may run it beside the writers. Success, or the error text.
    virtual base::Result<> Read(const Work& work) { return Transact(work); }

    /// A short name of the backend for logs and benchmarks ("sqlite", "postgresql").
    virtual std::string Kind() const = 0;

    /// Creates the tables that are missing. Safe to run by several servers on one database at once.
    base::Result<> CreateSchema();
    /// Runs "CREATE TABLE IF NOT EXISTS ..." statements in one transaction, retried when servers
    /// starting together race on them.
    base::Result<> CreateTables(std::span<const char* const> statements);

protected:
    /// The verdict of a transaction from the error text its backend caught, if any.
    static base::Result<> Outcome(const std::optional<std::string>& error)
    {
        return error ? base::Result<>::Failure(*error) : base::Result<>::Success();
    }
};

} // namespace korvel::server
