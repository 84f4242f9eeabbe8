#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace KorvelDevTools
{

/// Measures each frame's logic on the wall clock, from the first system callback of the frame to the
/// last (every component's update, routines, delayed calls and the other systems' work in between),
/// and keeps the last FRAMES of them. Added to the world only while a list it watches is open
/// (DevFrameCostReadout), so a frame pays for it only then. Its values are never written into events.
class DevFrameCost : public engine::WorldSystem
{
public:
    /// Frames the mean and the maximum are taken over.
    static constexpr std::size_t FRAMES = 120;

    /// See WorldSystem::OnFrameBegin.
    void OnFrameBegin() override;
    /// See WorldSystem::OnFrameEnd.
    void OnFrameEnd() override;

    /// Adds one measured frame (what OnFrameEnd does with the clock's value).
    void Record(double milliseconds);
    /// Frames measured so far, at most FRAMES.
    std::size_t Count() const { return costs.size(); }
    /// Mean and maximum of the kept frames, in milliseconds; 0 before the first frame.
    double MeanMs() const;
    double MaxMs() const;

private:
    std::chrono::steady_clock::time_point begin;
    bool begun = false;
    std::vector<double> costs; // a ring of the last FRAMES frames
    std::size_t next = 0;
};

} // namespace KorvelDevTools
