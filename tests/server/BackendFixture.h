#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/server/LocalPostgres.h"
#include "tests/server/TempFolder.h"

namespace korvel::server::testing
{

/// A test run once per storage backend ("sqlite", "postgresql"). The PostgreSQL cluster is started by
/// the first test that needs it and stopped when the suite ends; each test gets a database of its own.
/// Where no cluster can be started the PostgreSQL runs skip with the reason.
class BackendFixture : public ::testing::TestWithParam<std::string>
{
public:
    static void TearDownTestSuite() { cluster.reset(); }

protected:
    /// The "--db" value of a fresh, empty database of this run's backend; empty after a skip.
    std::string FreshDatabase()
    {
        if (GetParam() == "sqlite")
            return folder.File("store.db");
        if (!cluster && startError.empty())
            cluster = LocalPostgres::Start(startError);
        if (!cluster)
            return "";
        const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++databases);
        return cluster->CreateDatabase(name) ? cluster->Connection(name) : "";
    }

    static std::string StartError() { return startError.empty() ? "database not created" : startError; }

    TempFolder folder;

private:
    static inline std::unique_ptr<LocalPostgres> cluster;
    static inline std::string startError;
    static inline std::atomic<int> databases{0};
};

/// Names the runs "sqlite" and "postgresql".
inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace korvel::server::testing

/// Gets a fresh database for this run's backend into `db`, or skips the test saying why.
#define KORVEL_FRESH_DATABASE(db)                                                                                     \
    const std::string db = FreshDatabase();                                                                           \
    if (db.empty())                                                                                                   \
    GTEST_SKIP() << "PostgreSQL cannot be started here: " << StartError()
