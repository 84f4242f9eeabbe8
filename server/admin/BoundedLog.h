#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace korvel::server
{

/// The latest entries of something the console watches, at most `capacity` of them, each numbered in
/// arrival order so a page that polls asks only for what came after the last number it saw. Safe to
/// use from every request thread.
template <typename Entry>
class BoundedLog
{
public:
    explicit BoundedLog(std::size_t capacity) : capacity(capacity) {}

    /// Numbers the entry (from 1) and keeps it, dropping the oldest beyond capacity.
    void Add(Entry entry)
    {
        std::lock_guard lock(mutex);
        entry.sequence = ++last;
        entries.push_back(std::move(entry));
        if (entries.size() > capacity)
            entries.pop_front();
    }

    /// The kept entries numbered above `after`, newest first.
    std::vector<Entry> After(std::int64_t after) const
    {
        std::lock_guard lock(mutex);
        std::vector<Entry> newer;
        for (auto it = entries.rbegin(); it != entries.rend() && it->sequence > after; ++it)
            newer.push_back(*it);
        return newer;
    }

    /// The number of the latest entry (0 before the first).
    std::int64_t Last() const
    {
        std::lock_guard lock(mutex);
        return last;
    }

private:
    const std::size_t capacity;
    mutable std::mutex mutex;
    std::deque<Entry> entries;
    std::int64_t last = 0;
};

} // namespace korvel::server
