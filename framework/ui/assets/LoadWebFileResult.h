#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KorvelFramework
{

/// What a web file download gives back: the body as text and bytes, whether it succeeded, and the
/// progress (0..1) as it went.
struct LoadWebFileResult
{
    /// Seconds the download may take.
    int timeout = 5;
    /// Not filled by the loader; callers may keep the address here.
    std::string url;
    std::string text;
    std::vector<std::uint8_t> data;
    bool success = false;
    float progress = 0.0f;
    /// Called with the progress as it changes (may be empty).
    std::function<void(float)> onProgressChange;
};

} // namespace KorvelFramework
