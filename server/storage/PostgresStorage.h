#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Result.h"
#include "server/storage/Storage.h"

struct pg_conn;

namespace korvel::server
{

/// Storage in a PostgreSQL database through libpq, for a deployment that outgrows one machine. Holds
/// a small pool of connections so that request threads run their transactions side by side; a
/// connection that broke is reopened before its next use.
class PostgresStorage : public Storage
{
public:
    /// Connects with a libpq connection text ("host=... dbname=..." or a postgresql:// address);
    /// the refusal when the first connection fails. The text may hold a password: it is never logged or
    /// returned in the refusal.
    static base::Result<std::unique_ptr<PostgresStorage>> Open(const std::string& connection, std::size_t poolSize);
    ~PostgresStorage() override;

    /// See Storage::Transact.
    base::Result<> Transact(const Work& work) override;
    std::string Kind() const override { return "postgresql"; }

    /// Rewrites "?" parameters as "$1", "$2" ... outside quoted texts.
    static std::string Numbered(const std::string& sql);

private:
    class Session;
    PostgresStorage(std::string connection, std::size_t poolSize);
    pg_conn* Acquire();
    void Release(pg_conn* connection);

    std::string connection;
    std::size_t poolSize;
    std::mutex mutex;
    std::condition_variable released;
    std::vector<pg_conn*> idle;
    std::size_t open = 0;
};

} // namespace korvel::server
