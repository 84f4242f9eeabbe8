#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace korvel::server::testing
{

/// A throw-away PostgreSQL cluster in a temporary folder, reached through a Unix socket in that folder
/// only. initdb and pg_ctl refuse to run as root, so a test running as root runs them as the
/// unprivileged "postgres" user on a folder that user owns. Stopped and removed when it goes.
class LocalPostgres
{
public:
    /// Starts a cluster; nullptr and `why` when it cannot be started here.
    static std::unique_ptr<LocalPostgres> Start(std::string& why)
    {
        const std::string bin = BinFolder();
        if (bin.empty())
        {
            why = "initdb and pg_ctl are not installed (postgresql-15)";
            return nullptr;
        }
        char pattern[] = "/tmp/korvel-pg-XXXXXX";
        if (!::mkdtemp(pattern))
        {
            why = "no temporary folder";
            return nullptr;
        }
        std::unique_ptr<LocalPostgres> cluster(new LocalPostgres(pattern, bin));
        if (!cluster->Prepare(why))
            return nullptr;
        const std::string folder = cluster->folder;
        if (!cluster->Run(bin + "/initdb -D " + folder + "/data -A trust -U postgres --no-sync -E UTF8 >" + folder +
                          "/initdb.log 2>&1"))
        {
            why = "initdb failed (see " + folder + "/initdb.log)";
            return nullptr;
        }
        if (!cluster->Run(bin + "/pg_ctl -D " + folder + "/data -w -t 30 -l " + folder + "/server.log -o \"-k " +
                          folder + " -c listen_addresses=''\" start >/dev/null 2>&1"))
        {
            why = "pg_ctl could not start the server";
            return nullptr;
        }
        cluster->running = true;
        return cluster;
    }

    ~LocalPostgres()
    {
        if (running)
            Run(bin + "/pg_ctl -D " + folder + "/data -m immediate stop >/dev/null 2>&1");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// The libpq connection text of a database of this cluster.
    std::string Connection(const std::string& database) const
    {
        return "host=" + folder + " port=5432 user=postgres dbname=" + database;
    }

    /// Creates an empty database; false when it could not.
    bool CreateDatabase(const std::string& name) const
    {
        PGconn* admin = PQconnectdb(Connection("postgres").c_str());
        bool ok = PQstatus(admin) == CONNECTION_OK;
        if (ok)
        {
            PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
            ok = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        PQfinish(admin);
        return ok;
    }

private:
    LocalPostgres(std::string folder, std::string bin) : folder(std::move(folder)), bin(std::move(bin)) {}

    static std::string BinFolder()
    {
        for (const char* candidate : {"/usr/lib/postgresql/15/bin"})
            if (std::filesystem::exists(std::string(candidate) + "/initdb") &&
                std::filesystem::exists(std::string(candidate) + "/pg_ctl"))
                return candidate;
        return "";
    }

    bool Prepare(std::string& why)
    {
        if (::geteuid() != 0)
            return true;
        const passwd* user = ::getpwnam("postgres");
        if (!user || ::chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0)
        {
            why = "running as root and there is no usable \"postgres\" user";
            return false;
        }
        asUser = "runuser -u postgres -- ";
        return true;
    }

    bool Run(const std::string& command) const { return std::system((asUser + command).c_str()) == 0; }

    std::string folder;
    std::string bin;
    std::string asUser;
    bool running = false;
};

} // namespace korvel::server::testing
