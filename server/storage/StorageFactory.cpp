/*
 * Chooses the backend from the form of the `db` text, opens it and creates its tables before
 * handing it out. A refusal at either step comes back as an error text, and a storage whose tables
 * could not be made is closed again.
 */
#include "server/storage/StorageFactory.h"

#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"

namespace korvel::server
{

bool StorageFactory::IsPostgres(const std::string& db)
{
    // "dbname=" may stand anywhere, as in "host=localhost dbname=game"; text matching none of the
    // three is a file path.
    return db.starts_with("postgresql://") || db.starts_with("postgres://") || db.find("dbname=") != std::string::npos;
}

base::Result<std::unique_ptr<Storage>> StorageFactory::Open(const std::string& db, std::size_t poolSize,
                                                            bool syncEveryCommit)
{
    using Opened = base::Result<std::unique_ptr<Storage>>;
    std::unique_ptr<Storage> storage;
    if (IsPostgres(db))
    {
        auto opened = PostgresStorage::Open(db, poolSize);
        if (!opened)
            return Opened::Failure(opened.error);
        storage = std::move(*opened.value);
    }
    else
    {
        auto opened = SqliteStorage::Open(db, syncEveryCommit, poolSize);
        if (!opened)
            return Opened::Failure(opened.error);
        storage = std::move(*opened.value);
    }
    if (const base::Result<> created = storage->CreateSchema(); !created)
        return Opened::Failure("cannot create the tables: " + created.error);
    return Opened::Success(std::move(storage));
}

} // namespace korvel::server
