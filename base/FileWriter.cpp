#include "base/FileWriter.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "base/Files.h"
#include "base/Threads.h"

namespace base
{
namespace
{
struct Holder
{
    std::unique_ptr<FileWriter> writer;
    // The process that made it: a forked child has no thread behind the parent's writer.
    pid_t owner = 0;
};

Holder holder;
// Files read on another thread (the level files read ahead) ask for the writer too.
std::mutex holderMutex;
} // namespace

FileWriter& FileWriter::Instance()
{
    std::lock_guard<std::mutex> lock(holderMutex);
    if (holder.writer && holder.owner != ::getpid())
    {
        // The thread and maybe a held lock stayed with the parent: this copy can neither be joined
        // nor used, so it is left as it is and the child gets a writer of its own.
        (void)holder.writer.release();
    }
    if (!holder.writer)
    {
        holder.writer = std::make_unique<FileWriter>();
        holder.owner = ::getpid();
    }
    return *holder.writer;
}

void FileWriter::Shutdown()
{
    std::lock_guard<std::mutex> lock(holderMutex);
    // A child's copy is the parent's; a writer still busy after the flush limit (a disk that hangs)
    // keeps its thread and its memory to the end of the process rather than being waited for.
    if (holder.writer && (holder.owner != ::getpid() || !holder.writer->Flush()))
        (void)holder.writer.release();
    holder.writer.reset();
}

FileWriter::FileWriter() = default;

FileWriter::~FileWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The thread writes what is still waiting before it ends.
    if (thread.joinable())
        thread.join();
}

std::uint64_t FileWriter::Submit(const std::string& path, std::string contents)
{
    if constexpr (!HAS_THREADS)
        return WriteNow(path, contents);
    std::uint64_t version = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        version = ++lastVersion;
        if (waiting.contains(path))
            turns.erase(std::find(turns.begin(), turns.end(), path));
        waiting[path] = Job{version, std::move(contents)};
        turns.push_back(path);
        if (!thread.joinable())
            thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
    return version;
}

bool FileWriter::Waiting(const std::string* path) const
{
    if (!path)
        return !turns.empty() || !writing.empty();
    return waiting.contains(*path) || writing == *path;
}

bool FileWriter::WaitIdle(std::unique_lock<std::mutex>& lock, double limitSeconds, const std::string* path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(limitSeconds));
    return done.wait_until(lock, until, [&] { return !Waiting(path); });
}

bool FileWriter::Flush(double limitSeconds)
{
    std::unique_lock<std::mutex> lock(mutex);
    return WaitIdle(lock, limitSeconds, nullptr);
}

bool FileWriter::Settle(const std::string& path, double limitSeconds)
{
    std::unique_lock<std::mutex> lock(mutex);
    return WaitIdle(lock, limitSeconds, &path);
}

std::optional<FileWriter::Outcome> FileWriter::TakeOutcome(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = outcomes.find(path);
    if (it == outcomes.end())
        return std::nullopt;
    Outcome outcome = std::move(it->second);
    outcomes.erase(it);
    return outcome;
}

bool FileWriter::Busy()
{
    std::lock_guard<std::mutex> lock(mutex);
    return Waiting(nullptr);
}

void FileWriter::SetSyncDelay(std::chrono::microseconds delay)
{
    std::lock_guard<std::mutex> lock(mutex);
    syncDelay = delay;
}

std::uint64_t FileWriter::WriteNow(const std::string& path, const std::string& contents)
{
    std::lock_guard<std::mutex> lock(mutex);
    const Outcome outcome{++lastVersion, Files::WriteAtomicNow(path, contents, syncDelay).error};
    outcomes[path] = outcome;
    return outcome.version;
}

void FileWriter::Run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        wake.wait(lock, [this] { return stopping || !turns.empty(); });
        if (turns.empty())
            return;
        writing = turns.front();
        turns.pop_front();
        Job job = std::move(waiting[writing]);
        waiting.erase(writing);
        const std::chrono::microseconds delay = syncDelay;
        const std::string path = writing;
        lock.unlock();
        Outcome outcome{job.version, Files::WriteAtomicNow(path, job.contents, delay).error};
        lock.lock();
        outcomes[path] = std::move(outcome);
        writing.clear();
        done.notify_all();
    }
}

} // namespace base
