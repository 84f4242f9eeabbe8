#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "framework/core/http/HttpManager.h"

namespace sinkhaven_test
{

/// Pumps the HTTP client frame by frame until `done` holds or a generous safety limit passes; returns
/// the number of frames pumped.
inline int PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        KorvelFramework::HttpManager::Instance().Update();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

} // namespace sinkhaven_test
