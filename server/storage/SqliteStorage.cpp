/*
 * Spreads transactions over one writing connection, owned by a thread of its own, and a pool of
 * reading connections. Transact queues a pointer to its caller's Pending and sleeps; WriteLoop
 * takes a group off the queue, Commit runs it, and the callers wake to read their errors. Read
 * borrows an idle connection and works in the calling thread, or falls back to Transact when there
 * are no readers. The queue and the pool have a mutex each, and neither is held while a work runs.
 */
#include "server/storage/SqliteStorage.h"

#include "base/Log.h"

namespace korvel::server
{
namespace
{
bool InMemory(const std::string& path) { return path.empty() || path == ":memory:" || path.starts_with("file:"); }
} // namespace

base::Result<std::unique_ptr<SqliteStorage>> SqliteStorage::Open(const std::string& path, bool syncEveryCommit,
                                                                 std::size_t readers)
{
    using Opened = base::Result<std::unique_ptr<SqliteStorage>>;
    auto opened = SqliteConnection::Open(path, true);
    if (!opened)
        return Opened::Failure(opened.error);
    std::unique_ptr<SqliteConnection> writer = std::move(*opened.value);
    std::string synchronous;
    try
    {
        // WAL lets readers and one writer work at once, also across processes; FULL syncs every commit.
        writer->Run("PRAGMA journal_mode=WAL");
        writer->Run(syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // The setting is read back, so the log line below tells what SQLite applied and not what
        // was asked for; 2 is its number for FULL.
        synchronous = writer->Query("PRAGMA synchronous", {}).at(0).at(0).value_or("");
    }
    catch (const StorageError& failure)
    {
        return Opened::Failure(std::string("cannot prepare database ") + path + ": " + failure.what());
    }
    base::Log::Info(synchronous == "2" ? "sqlite: synchronous full, every commit reaches the disk before its answer"
                                         : "sqlite: synchronous normal, synced at checkpoints only");
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(std::move(writer)));
    // An in-memory path leaves the pool empty, which sends its reads through the writer. The
    // readers open without the create flag because the writer has already made the file.
    for (std::size_t i = 0; i < readers && !InMemory(path); ++i)
    {
        auto reader = SqliteConnection::Open(path, false);
        if (!reader)
            return Opened::Failure(reader.error);
        try
        {
            // A reader that was handed a write by mistake refuses it instead of bypassing the writer.
            (*reader.value)->Run("PRAGMA query_only=1");
        }
        catch (const StorageError& failure)
        {
            return Opened::Failure(std::string("cannot prepare database ") + path + ": " + failure.what());
        }
        storage->idleReaders.push_back(std::move(*reader.value));
    }
    // Set once before the storage is handed out and not changed afterwards, so Read can test it
    // without the lock.
    storage->readerCount = storage->idleReaders.size();
    return Opened::Success(std::move(storage));
}

SqliteStorage::SqliteStorage(std::unique_ptr<SqliteConnection> writer) : writer(std::move(writer))
{
    // Started in the body, when every member the loop uses has been constructed.
    writerThread = std::thread([this] { WriteLoop(); });
}

SqliteStorage::~SqliteStorage()
{
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
    }
    queued.notify_all();
    // The loop empties the queue before it obeys `stopping`, and the join keeps the writer and the
    // mutexes alive until it has returned.
    writerThread.join();
}

base::Result<> SqliteStorage::Transact(const Work& work)
{
    // Lives on this stack frame while the queue holds its address, so the function must not return
    // before `done` is set. A work that calls Transact on the same storage would block the writing
    // thread on itself.
    Pending pending;
    pending.work = &work;
    std::unique_lock lock(queueMutex);
    queue.push_back(&pending);
    queued.notify_one();
    committed.wait(lock, [&] { return pending.done; });
    return Outcome(pending.error);
}

void SqliteStorage::WriteLoop()
{
    std::unique_lock lock(queueMutex);
    while (true)
    {
        queued.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return;
        std::vector<Pending*> group;
        // With 70 transactions waiting, the first group takes 64 and the next one the remaining 6,
        // in order of arrival.
        while (!queue.empty() && group.size() < MAX_GROUP)
        {
            group.push_back(queue.front());
            queue.pop_front();
        }
        // Transactions that arrive while this group commits form the next one.
        lock.unlock();
        // Runs without the lock, yet may fill in the errors: a waiting caller reads its Pending
        // only after `done` is set under the lock.
        Commit(group);
        lock.lock();
        for (Pending* pending : group)
            pending->done = true;
        committed.notify_all();
    }
}

void SqliteStorage::Commit(const std::vector<Pending*>& group)
{
    try
    {
        // IMMEDIATE takes the write lock up front, so two servers never deadlock upgrading a read lock.
        writer->Run("BEGIN IMMEDIATE");
    }
    catch (const StorageError& failure)
    {
        // Without the write lock no work has run, so the whole group gets the same refusal.
        for (Pending* pending : group)
            pending->error = failure.what();
        return;
    }
    for (Pending* pending : group)
    {
        try
        {
            writer->Run("SAVEPOINT work");
            (*pending->work)(*writer);
            writer->Run("RELEASE work");
        }
        catch (const std::exception& failure)
        {
            pending->error = failure.what();
            // ROLLBACK TO undoes the work but leaves its savepoint open; RELEASE then removes it
            // before the next one begins.
            writer->RunQuietly("ROLLBACK TO work");
            writer->RunQuietly("RELEASE work");
        }
    }
    try
    {
        writer->Run("COMMIT");
    }
    catch (const StorageError& failure)
    {
        if (writer->InTransaction())
            writer->RunQuietly("ROLLBACK");
        // A failed commit takes the works that had succeeded down too. Those that failed earlier
        // keep their own, more telling error.
        for (Pending* pending : group)
            if (!pending->error)
                pending->error = failure.what();
    }
}

std::vector<std::string> SqliteStorage::Statements()
{
    std::vector<std::string> texts;
    // Runs as a transaction so that the cache of the writing connection is read on the writing
    // thread.
    Transact([&](StorageSession&) { texts = writer->Statements(); });
    std::unique_lock lock(readerMutex);
    // Waits until every reader is back and then keeps the lock, so none can be borrowed while its
    // cache is read. Called from inside a Read, it would wait for the connection that call holds.
    readerReleased.wait(lock, [this] { return idleReaders.size() == readerCount; });
    for (const auto& reader : idleReaders)
        for (std::string& text : reader->Statements())
            texts.push_back(std::move(text));
    return texts;
}

base::Result<> SqliteStorage::Read(const Work& work)
{
    if (readerCount == 0)
        return Transact(work);
    std::unique_ptr<SqliteConnection> reader;
    {
        std::unique_lock lock(readerMutex);
        readerReleased.wait(lock, [this] { return !idleReaders.empty(); });
        reader = std::move(idleReaders.back());
        idleReaders.pop_back();
    }
    std::optional<std::string> error;
    try
    {
        reader->Run("BEGIN");
        work(*reader);
        reader->Run("COMMIT");
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        if (reader->InTransaction())
            reader->RunQuietly("ROLLBACK");
    }
    {
        std::lock_guard lock(readerMutex);
        // Returned after a failure as well, with its transaction ended, because Statements waits
        // for the full count.
        idleReaders.push_back(std::move(reader));
    }
    readerReleased.notify_one();
    return Outcome(error);
}

} // namespace korvel::server
