#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace game
{

/// Keeps the game's pages out of the advertising banner: while the SDK shows one, the canvas on this
/// object is laid out in the screen above it (its bottom inset is the banner's height), so no button,
/// bar or hint lies under the banner at any screen shape. Sits on the game's canvas (and on the
/// framework's dialog and alert canvases).
class BannerInset : public engine::Component
{
public:
    /// Height of the canvas's reference area while a banner is shown (units of the reference).
    float bannerHeight = 960.0f;
    /// Also fits the main camera's view into the screen above the banner (the game's canvas does, so
    /// the hole, the customers and the props keep their places among the pages' controls).
    bool fitsMainCamera = false;

    /// Reads "bannerHeight" and "fitsMainCamera".
    static void ReadFields(BannerInset& inset, base::FieldReader& fields);

protected:
    /// Costs one look at the banner's rectangle per frame.
    void OnLateUpdate() override;

private:
    float fullHeight = 0.0f;
};

} // namespace game
