#pragma once

namespace engine
{

/// Something whose opacity an animation can drive: a mesh renderer's tint, a user-interface canvas
/// group. The animator's alpha tracks call SetAnimatedAlpha on every component of the track's
/// object that implements this.
class AlphaTarget
{
public:
    virtual ~AlphaTarget() = default;
    /// Opacity 0..1 from an animation this frame.
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

} // namespace engine
