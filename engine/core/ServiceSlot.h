#pragma once

#include <optional>

namespace engine
{

/// The holder of one piece of process-wide state with the service lifetime: Get() makes it on first
/// use, Shutdown() destroys it and returns the slot to that first-use state, and the next Get() makes it
/// afresh. A module keeps its state in slots at namespace scope (never in function-local statics) and
/// its facade's Shutdown() empties them, so two sessions in one process start alike.
template <class T>
class ServiceSlot
{
public:
    T& Get()
    {
        if (!value)
            value.emplace();
        return *value;
    }
    void Shutdown() { value.reset(); }
    bool Exists() const { return value.has_value(); }

private:
    std::optional<T> value;
};

} // namespace engine
