#pragma once

#include "engine/core/Component.h"

namespace engine
{
class FieldReader;
}

namespace game
{

/// Keeps the game's pages out of the advertising banner: while the SDK shows one, the canvas on this
/// object is laid out in the screen above it (its bottom inset is the banner's height), so no button,
/// bar or hint lies under the banner at any screen shape. Sits on the game's canvas.
class BannerInset : public engine::Component
{
public:
    /// Height of the canvas's reference area while a banner is shown (units of the reference).
    float bannerHeight = 960.0f;

    /// Reads "bannerHeight".
    static void ReadFields(BannerInset& inset, engine::FieldReader& fields);

protected:
    /// Costs one look at the banner's rectangle per frame.
    void OnLateUpdate() override;

private:
    float fullHeight = 0.0f;
};

} // namespace game
