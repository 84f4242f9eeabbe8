/*
 * Turns a screen size into a single factor of pixels per canvas unit. The ratios of the screen to
 * the reference resolution are taken per axis, and the match mode then picks one or blends both.
 * Nothing is cached, so a changed setting counts from the next call.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiFields.h"

namespace engine
{

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screenSize) const
{
    // This also catches a reference size that cannot be divided by; a scaleFactor of 0 or less
    // becomes 1, so the result stays positive.
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // At least one pixel per axis keeps a zero-sized window from giving a scale of 0 or a
    // logarithm of 0 below.
    const float byWidth = std::max(screenSize.x, 1.0f) / referenceResolution.x;
    const float byHeight = std::max(screenSize.y, 1.0f) / referenceResolution.y;
    switch (matchMode)
    {
    case MatchMode::Expand:
        return std::min(byWidth, byHeight);
    case MatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case MatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending the logarithms keeps a half-way match symmetric: doubling the width and halving
    // the height leave the scale unchanged at 0.5.
    const float t = std::clamp(match, 0.0f, 1.0f);
    // A 3840x1080 screen on a 1920x1080 reference has ratios 2 and 1: match 0 gives 2, 0.5 gives
    // about 1.41 and 1 gives 1.
    return std::exp2(std::log2(byWidth) * (1.0f - t) + std::log2(byHeight) * t);
}

void CanvasScaler::ReadFields(CanvasScaler& scaler, base::FieldReader& fields)
{
    scaler.scaleMode = UiFields::Choice(fields, "scaleMode",
                                        {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                         {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}},
                                        scaler.scaleMode);
    scaler.scaleFactor = fields.Float("scaleFactor", scaler.scaleFactor);
    scaler.referenceResolution = fields.Vec2("referenceResolution", scaler.referenceResolution);
    scaler.matchMode = UiFields::Choice(fields, "matchMode",
                                        {{"MatchWidthOrHeight", MatchMode::MatchWidthOrHeight},
                                         {"Expand", MatchMode::Expand},
                                         {"Shrink", MatchMode::Shrink}},
                                        scaler.matchMode);
    scaler.match = fields.Float("match", scaler.match);
    if (scaler.scaleFactor <= 0.0f)
        fields.Fail("scaleFactor", "must be above 0");
    if (scaler.referenceResolution.x <= 0.0f || scaler.referenceResolution.y <= 0.0f)
        fields.Fail("referenceResolution", "must be above 0 on both axes");
}

} // namespace engine
