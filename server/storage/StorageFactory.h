#pragma once

#include <memory>
#include <string>

#include "base/Result.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// Opens the storage a "--db" value names: a PostgreSQL connection ("postgresql://...", "postgres://..."
/// or a libpq keyword text holding "dbname=") or else an SQLite file path. The schema is created too.
class StorageFactory
{
public:
    /// `syncEveryCommit` applies to SQLite (see SqliteStorage::Open).
    static base::Result<std::unique_ptr<Storage>> Open(const std::string& db, std::size_t poolSize,
                                                       bool syncEveryCommit = true);
    static bool IsPostgres(const std::string& db);
};

} // namespace korvel::server
