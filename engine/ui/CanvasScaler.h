#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// Chooses the scale of a canvas from the screen size, so that a layout authored for a reference
/// resolution fills screens of other sizes and shapes. Sits on the canvas's object.
class CanvasScaler : public Component
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,   ///< one canvas unit is scaleFactor pixels whatever the screen
        ScaleWithScreenSize, ///< the reference resolution is stretched to the screen
    };
    enum class MatchMode
    {
        MatchWidthOrHeight, ///< blends between following the width (0) and the height (1)
        Expand,             ///< the whole reference area stays visible (the smaller ratio)
        Shrink,             ///< the reference area covers the screen (the larger ratio)
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    MatchMode matchMode = MatchMode::MatchWidthOrHeight;
    /// 0 follows the width, 1 the height; values between blend the two ratios geometrically.
    float match = 0.0f;

    /// Pixels per canvas unit for a screen of this size in pixels.
    float ComputeScaleFactor(const glm::vec2& screenSize) const;

    /// Reads "scaleMode" ("ConstantPixelSize", "ScaleWithScreenSize"), "scaleFactor",
    /// "referenceResolution", "matchMode" ("MatchWidthOrHeight", "Expand", "Shrink"), "match".
    static void ReadFields(CanvasScaler& scaler, base::FieldReader& fields);
};

} // namespace engine
