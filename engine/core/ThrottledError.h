#pragma once

#include <string>

namespace engine
{

/// One error that repeats at every retry (a save folder that cannot be written): logged the first
/// time, then at most once per interval while it lasts, and once more when it clears, so a retry loop
/// neither floods the log nor goes quiet about a failure that never ended.
class ThrottledError
{
public:
    ThrottledError() = default;
    explicit ThrottledError(double intervalSeconds) : interval(intervalSeconds) {}

    /// A failure at `now` (seconds on the caller's clock): logs `text` when it is the first one or
    /// the interval has passed since the last line. Returns true when it logged.
    bool Fail(double now, const std::string& text);
    /// The failure is over: logs `recovered` if a failure had been logged.
    void Clear(const std::string& recovered);
    /// True from a failure until the next Clear.
    bool Failing() const { return failing; }
    /// How many failures were reported since the last Clear (logged or not).
    long Count() const { return count; }

private:
    double interval = 60.0;
    double lastSaid = 0.0;
    bool failing = false;
    long count = 0;
};

} // namespace engine
