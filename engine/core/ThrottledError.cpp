/*
 * Limits repeated error lines by remembering whether a failure is running and when it was last
 * logged.
 */
#include "engine/core/ThrottledError.h"

#include "base/Log.h"

namespace engine
{

bool ThrottledError::Fail(double now, const std::string& text)
{
    ++count;
    if (failing && now - lastSaid < interval)
        return false;
    // Read before failing is set, so the first line carries no count.
    const bool repeated = failing;
    failing = true;
    lastSaid = now;
    base::Log::Error(repeated ? text + " (still failing, " + std::to_string(count) + " tries so far)" : text);
    return true;
}

void ThrottledError::Clear(const std::string& recovered)
{
    if (failing)
        base::Log::Info(recovered);
    failing = false;
    count = 0;
}

} // namespace engine
