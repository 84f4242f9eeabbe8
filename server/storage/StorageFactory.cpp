#include "server/storage/StorageFactory.h"

#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"

namespace korvel::server
{

bool StorageFactory::IsPostgres(const std::string& db)
{
    return db.starts_with("postgresql://") || db.starts_with("postgres://") || db.find("dbname=") != std::string::npos;
}

std::unique_ptr<Storage> StorageFactory::Open(const std::string& db, std::size_t poolSize, std::string& error,
                                              bool syncEveryCommit)
{
    std::unique_ptr<Storage> storage;
    if (IsPostgres(db))
        storage = PostgresStorage::Open(db, poolSize, error);
    else
        storage = SqliteStorage::Open(db, error, syncEveryCommit, poolSize);
    if (!storage)
        return nullptr;
    if (const auto failed = storage->CreateSchema())
    {
        error = "cannot create the tables: " + *failed;
        return nullptr;
    }
    return storage;
}

} // namespace korvel::server
