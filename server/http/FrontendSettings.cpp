#include "server/http/FrontendSettings.h"

#include <algorithm>
#include <thread>

namespace korvel::server
{

int FrontendSettings::Workers() const
{
    if (workers > 0)
        return workers;
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace korvel::server
