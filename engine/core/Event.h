#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"

namespace engine
{

/// A multicast event: any number of subscribers, called in subscription order.
/// Subscribing or unsubscribing while the event is being raised is safe: the raise works on the
/// list as it was when it began. A subscriber that throws is logged and the others still run.
template <class... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() = default;
    /// A copy has the same subscribers, in a list of its own.
    Event(const Event& other) : state(std::make_shared<State>(*other.state)) {}
    Event& operator=(const Event& other)
    {
        if (this != &other)
            state = std::make_shared<State>(*other.state);
        return *this;
    }

    /// Adds a subscriber; the returned id unsubscribes it.
    Id Subscribe(Handler handler)
    {
        auto next = std::make_shared<std::vector<Entry>>(state->entries ? *state->entries : std::vector<Entry>{});
        const Id id = ++state->lastId;
        next->push_back({id, std::move(handler)});
        state->entries = std::move(next);
        return id;
    }

    /// Removes a subscriber; unknown ids are ignored.
    void Unsubscribe(Id id) { Remove(*state, id); }

    /// Calls every subscriber with the arguments.
    void Invoke(Args... args) const
    {
        const std::shared_ptr<const std::vector<Entry>> snapshot = state->entries;
        if (!snapshot)
            return;
        for (const Entry& entry : *snapshot)
        {
            try
            {
                entry.handler(args...);
            }
            catch (const std::exception& error)
            {
                base::Log::Error(std::string("Event subscriber threw: ") + error.what());
            }
            catch (...)
            {
                base::Log::Error("Event subscriber threw an unknown exception");
            }
        }
    }

    void operator()(Args... args) const { Invoke(args...); }

    /// Removes every subscriber.
    void Clear() { state->entries.reset(); }
    std::size_t SubscriberCount() const { return state->entries ? state->entries->size() : 0; }

private:
    friend class Subscription;
    struct Entry
    {
        Id id;
        Handler handler;
    };
    // Shared with subscriptions (weakly), so one that outlives its event knows it is gone.
    struct State
    {
        std::shared_ptr<const std::vector<Entry>> entries;
        Id lastId = 0;
    };

    static void Remove(State& from, Id id)
    {
        if (!from.entries)
            return;
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(from.entries->size());
        for (const Entry& entry : *from.entries)
            if (entry.id != id)
                next->push_back(entry);
        from.entries = std::move(next);
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

/// Unsubscribes from an event when it goes out of scope; keeps component code free of manual bookkeeping.
/// Safe in either order of destruction: a subscription that outlives its event does nothing.
class Subscription
{
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        const auto id = event.Subscribe(std::move(handler));
        std::weak_ptr<typename Event<Args...>::State> weak = event.state;
        release = [weak, id] {
            if (const auto alive = weak.lock())
                Event<Args...>::Remove(*alive, id);
        };
    }
    Subscription(Subscription&& other) noexcept : release(std::move(other.release)) { other.release = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            release = std::move(other.release);
            other.release = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Unsubscribes now.
    void Reset()
    {
        if (release)
            release();
        release = nullptr;
    }

private:
    std::function<void()> release;
};

} // namespace engine
