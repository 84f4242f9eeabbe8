#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Result.h"
#include "server/storage/SqliteConnection.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// Storage in one SQLite file in write-ahead-log mode. Writes go through one connection: transactions
/// that arrive together are committed together (each in a savepoint of its own, so one that fails
/// leaves the others standing), and the one commit is synced to disk before any of them returns, so
/// an acknowledged write survives a killed server or a power cut at the cost of one sync per group.
/// Reads run beside the writer on read-only connections of their own. Several servers may share the
/// file: writers wait on SQLite's lock for up to the busy time-out instead of failing at once.
class SqliteStorage : public Storage
{
public:
    /// Most transactions committed together.
    static constexpr std::size_t MAX_GROUP = 64;

    /// Opens (creating when missing) the database file; the refusal says why when it cannot.
    /// `syncEveryCommit` false syncs at checkpoints only: a killed server still keeps every
    /// acknowledged write, a power cut may lose the last ones. `readers` read connections (none for
    /// an in-memory database, whose connections would each see a database of their own).
    static base::Result<std::unique_ptr<SqliteStorage>> Open(const std::string& path, bool syncEveryCommit = true,
                                                             std::size_t readers = 4);
    ~SqliteStorage() override;

    /// See Storage::Transact. Runs on the writing thread, in a group commit.
    base::Result<> Transact(const Work& work) override;
    /// See Storage::Read. Runs on one of the read connections, in the caller's thread.
    base::Result<> Read(const Work& work) override;
    std::string Kind() const override { return "sqlite"; }
    /// Every statement text run so far on any connection (for checking their query plans).
    std::vector<std::string> Statements();

private:
    /// A transaction waiting for the writer.
    struct Pending
    {
        const Work* work = nullptr;
        std::optional<std::string> error;
        bool done = false;
    };

    explicit SqliteStorage(std::unique_ptr<SqliteConnection> writer);
    void WriteLoop();
    /// Runs the group in one transaction; fills each one's error.
    void Commit(const std::vector<Pending*>& group);

    std::unique_ptr<SqliteConnection> writer;
    std::mutex queueMutex;
    std::condition_variable queued;
    std::condition_variable committed;
    std::deque<Pending*> queue;
    bool stopping = false;
    std::thread writerThread;

    std::mutex readerMutex;
    std::condition_variable readerReleased;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders;
    std::size_t readerCount = 0;
};

} // namespace korvel::server
