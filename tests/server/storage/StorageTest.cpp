/*
 * Checks what callers of the storage interface rely on: reopening, text round trips, changed-row
 * counts, rollback and concurrent commits. The tests are parameterized by backend name. Each one
 * takes a fresh database, opens it through the fixture, which adds two tables of its own, and then
 * works through transactions whose results it compares. The same SQL goes to both backends, so a
 * statement added here must use syntax that both accept.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/storage/StorageFactory.h"
#include "tests/server/BackendFixture.h"

namespace korvel::server::testing
{
namespace
{

/// The storage interface, run on SQLite and on PostgreSQL with the same statements.
class StorageTest : public BackendFixture
{
protected:
    // Opens the database and adds the tables the tests share. A failed open is recorded as a test
    // failure and gives a null pointer, so callers assert on the result before using it. IF NOT
    // EXISTS matters because the reopening test calls this twice on one database.
    std::unique_ptr<Storage> Open(const std::string& db)
    {
        auto opened = StorageFactory::Open(db, 4);
        EXPECT_TRUE(opened.Ok()) << opened.error;
        std::unique_ptr<Storage> storage = opened.Ok() ? std::move(*opened.value) : nullptr;
        if (storage)
        {
            const base::Result<> stored = storage->Transact([](StorageSession& session) {
                session.Exec("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, n BIGINT NOT NULL)");
                session.Exec("CREATE TABLE IF NOT EXISTS things (id BIGINT PRIMARY KEY, label TEXT, amount DOUBLE PRECISION)");
            });
            EXPECT_TRUE(stored.Ok()) << stored.error;
        }
        return storage;
    }

    // Starts at -1, so a failed transaction cannot be mistaken for an empty table. The table name
    // is joined into the SQL because names cannot be bound as parameters, so pass fixed names
    // only.
    static std::int64_t Count(Storage& storage, const std::string& table)
    {
        std::int64_t count = -1;
        storage.Transact([&](StorageSession& session) {
            count = std::stoll(*session.Query("SELECT COUNT(*) FROM " + table)[0][0]);
        });
        return count;
    }
};

TEST_P(StorageTest, SchemaIsCreatedOnceAndReopensOverExistingTables)
{
    KORVEL_FRESH_DATABASE(db);
    auto first = Open(db);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->CreateSchema().Ok());
    // The first storage is closed before the second opens, so the second finds only what the
    // database itself kept.
    first.reset();
    auto second = Open(db);
    ASSERT_TRUE(second);
    EXPECT_EQ(Count(*second, "archive_entries"), 0);
}

TEST_P(StorageTest, ValuesComeBackAsTextWithNullsAndQuestionMarksIntact)
{
    KORVEL_FRESH_DATABASE(db);
    auto storage = Open(db);
    ASSERT_TRUE(storage);
    // Combines what could upset quoting, placeholder handling or encoding: both kinds of quote,
    // question marks and multi-byte characters.
    const std::string label = "it's \"quoted\"? — 中文 ?";
    ASSERT_TRUE(storage->Transact([&](StorageSession& session) {
        session.Exec("INSERT INTO things (id, label, amount) VALUES (?, ?, ?)", {std::int64_t{42}, label, 6.5});
        session.Exec("INSERT INTO things (id, label, amount) VALUES (?, ?, ?)", {std::int64_t{43}, nullptr, nullptr});
    }).Ok());
    std::vector<SqlRow> rows;
    storage->Transact([&](StorageSession& session) {
        // The question mark inside the literal must not be counted as a parameter, since none is
        // bound here.
        rows = session.Query("SELECT id, label, amount, 'literal?' FROM things ORDER BY id");
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "42");
    EXPECT_EQ(rows[0][1], label);
    // Compared as a number, so the test does not depend on how a backend spells a floating-point
    // value.
    EXPECT_DOUBLE_EQ(std::stod(*rows[0][2]), 6.5);
    EXPECT_EQ(rows[0][3], "literal?");
    EXPECT_FALSE(rows[1][1].has_value());
    EXPECT_FALSE(rows[1][2].has_value());
}

TEST_P(StorageTest, ConflictClausesCountTheRowsTheyChanged)
{
    KORVEL_FRESH_DATABASE(db);
    auto storage = Open(db);
    ASSERT_TRUE(storage);
    std::vector<std::int64_t> changed;
    ASSERT_TRUE(storage->Transact([&](StorageSession& session) {
        // The fixture does not create this table, so the test relies on it being there once the
        // storage is open. DO NOTHING makes a repeat succeed without changing a row, so the count
        // alone tells a first use from a repeat: a new pair gives 1, the same pair 0, and the same
        // code for another player 1.
        const std::string once = "INSERT INTO redemptions (code, player, redeemed_ms) VALUES (?, ?, 0) "
                                 "ON CONFLICT (code, player) DO NOTHING";
        changed.push_back(session.Exec(once, {"CODE01", "p1"}));
        changed.push_back(session.Exec(once, {"CODE01", "p1"}));
        changed.push_back(session.Exec(once, {"CODE01", "p2"}));
    }).Ok());
    EXPECT_EQ(changed, (std::vector<std::int64_t>{1, 0, 1}));
}

TEST_P(StorageTest, FailedWorkLeavesNothingBehind)
{
    KORVEL_FRESH_DATABASE(db);
    auto storage = Open(db);
    ASSERT_TRUE(storage);
    // An exception from the work itself must undo the insert before it, and its message must
    // arrive unchanged as the error of the result.
    const auto thrown = storage->Transact([](StorageSession& session) {
        session.Exec("INSERT INTO things (id, label) VALUES (1, 'kept?')");
        throw std::runtime_error("handler gave up");
    });
    ASSERT_FALSE(thrown.Ok());
    EXPECT_EQ(thrown.error, "handler gave up");
    // Here the database raises the failure: the second insert repeats id 2, and the first must
    // vanish with it.
    const auto broken = storage->Transact([](StorageSession& session) {
        session.Exec("INSERT INTO things (id, label) VALUES (2, 'kept?')");
        session.Exec("INSERT INTO things (id, label) VALUES (2, 'duplicate')");
    });
    EXPECT_FALSE(broken.Ok());
    EXPECT_EQ(Count(*storage, "things"), 0);
    // The storage stays usable after both failures.
    EXPECT_TRUE(storage->Transact([](StorageSession& session) { session.Exec("INSERT INTO things (id) VALUES (3)"); }).Ok());
    // Only row 3 is present; rows 1 and 2 went with their transactions.
    EXPECT_EQ(Count(*storage, "things"), 1);
}

TEST_P(StorageTest, ConcurrentTransactionsAllCommit)
{
    KORVEL_FRESH_DATABASE(db);
    auto storage = Open(db);
    ASSERT_TRUE(storage);
    constexpr int THREADS = 8;
    constexpr int EACH = 40;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i)
            {
                const base::Result<> stored = storage->Transact([&](StorageSession& session) {
                    // All threads update the same row, so an increment lost between two
                    // transactions would leave the total below 8 * 40 = 320. The stored value is
                    // written as counters.n because PostgreSQL rejects a bare n here as ambiguous.
                    session.Exec("INSERT INTO counters (name, n) VALUES ('all', 1) "
                                 "ON CONFLICT (name) DO UPDATE SET n = counters.n + 1");
                    // Ids stay unique as long as EACH is at most 1000: thread 3 uses 3000 to 3039.
                    session.Exec("INSERT INTO things (id, label) VALUES (?, 'x')", {std::int64_t{t * 1000 + i}});
                });
                if (!stored)
                    ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    std::string total;
    storage->Transact([&](StorageSession& session) { total = *session.Query("SELECT n FROM counters")[0][0]; });
    EXPECT_EQ(total, std::to_string(THREADS * EACH));
    EXPECT_EQ(Count(*storage, "things"), THREADS * EACH);
}

// Runs each test of the suite once per backend name; BackendName supplies the suffix that tells
// the runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
