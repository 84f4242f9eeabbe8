#pragma once

#include <memory>
#include <string>

#include "server/storage/Storage.h"

namespace korvel::server
{

/// Opens the storage a "--db" value names: a PostgreSQL connection ("postgresql://...", "postgres://..."
/// or a libpq keyword text holding "dbname=") or else an SQLite file path. The schema is created too.
class StorageFactory
{
public:
    /// `syncEveryCommit` applies to SQLite (see SqliteStorage::Open).
    static std::unique_ptr<Storage> Open(const std::string& db, std::size_t poolSize, std::string& error,
                                         bool syncEveryCommit = true);
    static bool IsPostgres(const std::string& db);
};

} // namespace korvel::server
