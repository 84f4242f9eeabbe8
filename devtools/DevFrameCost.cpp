/*
 * Turns pairs of frame callbacks into durations: the begin callback stores a clock reading, the
 * end callback passes the elapsed milliseconds to Record, and the mean and maximum are computed
 * from the kept values on request.
 */
#include "devtools/DevFrameCost.h"

#include <algorithm>
#include <numeric>

namespace KorvelDevTools
{

void DevFrameCost::OnFrameBegin()
{
    begin = std::chrono::steady_clock::now();
    begun = true;
}

void DevFrameCost::OnFrameEnd()
{
    // The frame the system was added in has no beginning of its own.
    if (!begun)
        return;
    Record(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    begun = false;
}

void DevFrameCost::Record(double milliseconds)
{
    // Grows until full; from then on `next` is the oldest slot, so frame 121 overwrites slot 0 and
    // frame 122 slot 1.
    if (costs.size() < FRAMES)
    {
        costs.push_back(milliseconds);
        return;
    }
    costs[next] = milliseconds;
    next = (next + 1) % FRAMES;
}

double DevFrameCost::MeanMs() const
{
    return costs.empty() ? 0.0 : std::accumulate(costs.begin(), costs.end(), 0.0) / static_cast<double>(costs.size());
}

double DevFrameCost::MaxMs() const { return costs.empty() ? 0.0 : *std::max_element(costs.begin(), costs.end()); }

} // namespace KorvelDevTools
