#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class CanvasScaler;
} // namespace engine

namespace KorvelFramework
{

/// When the canvas fix is applied.
enum class FixLifeCycle : int
{
    AtCreation = 0,
    WhenEnabled = 1,
    OnFirstFrame = 2,
};

/// Makes a framework canvas scale to FrameworkConfig::ReferenceResolution so that every screen of it is
/// whole on every phone and tablet shape, either way up.
///
/// The reference is turned to the screen's orientation (a 1920 x 1080 reference reads as 1080 x 1920
/// on a portrait screen), and the match follows the side that keeps the whole reference area on screen:
/// the short side when the screen is longer than the reference (a 2400 x 1080 phone), the long side when
/// it is squarer (a 4:3 tablet). Once applied, the fix is applied again whenever the screen size changes.
class CanvasFix : public engine::Component
{
public:
    FixLifeCycle _fixLifeCycle = FixLifeCycle::AtCreation;

    /// Applies the fix to the canvas scaler on this object (added when missing).
    void Fix();

    /// The reference resolution turned to the screen's orientation.
    static glm::vec2 OrientedReference(int screenWidth, int screenHeight);
    /// The scaler's match (0 follows the width, 1 the height) for a screen of this size.
    static float MatchFor(int screenWidth, int screenHeight);

    /// Reads "fixLifeCycle" ("AtCreation", "WhenEnabled", "OnFirstFrame").
    static void ReadFields(CanvasFix& fix, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::CanvasScaler* _canvasScaler = nullptr;
    int fixedWidth = 0;
    int fixedHeight = 0;
    bool applied = false;
};

} // namespace KorvelFramework
