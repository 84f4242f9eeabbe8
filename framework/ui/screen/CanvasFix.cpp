#include "framework/ui/screen/CanvasFix.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/core/FrameworkConfig.h"

namespace KorvelFramework
{

glm::vec2 CanvasFix::OrientedReference(int screenWidth, int screenHeight)
{
    const glm::vec2 reference = FrameworkConfig::ReferenceResolution;
    const float longSide = std::max(reference.x, reference.y);
    const float shortSide = std::min(reference.x, reference.y);
    // A square screen counts as landscape here and in MatchFor; the two tests must agree, or the
    // match would follow the wrong side of the turned reference.
    if (screenWidth >= screenHeight)
        return {longSide, shortSide};
    return {shortSide, longSide};
}

float CanvasFix::MatchFor(int screenWidth, int screenHeight)
{
    const glm::vec2 reference = OrientedReference(screenWidth, screenHeight);
    // Long over short, so the ratio is the same either way up; the floor of 1 prevents a division
    // by zero.
    const float screenRatio = static_cast<float>(std::max(screenWidth, screenHeight)) /
                              static_cast<float>(std::max(1, std::min(screenWidth, screenHeight)));
    const float referenceRatio = std::max(reference.x, reference.y) / std::max(1.0f, std::min(reference.x, reference.y));
    // Longer than the reference: follow the short side, so the long side has room to spare; squarer:
    // follow the long side. Either way the whole reference area stays on screen.
    const bool followShortSide = screenRatio >= referenceRatio;
    const bool landscape = screenWidth >= screenHeight;
    // With a 1920 x 1080 reference (1.78), a 2400 x 1080 screen (2.22) follows its short side, the
    // height, and gives 1; 1080 x 2400 gives 0. A 2048 x 1536 screen (1.33) follows its long side,
    // the width, and gives 0.
    const bool followWidth = followShortSide ? !landscape : landscape;
    return followWidth ? 0.0f : 1.0f;
}

void CanvasFix::Fix()
{
    if (!_canvasScaler)
    {
        _canvasScaler = GetSceneObject().GetComponent<engine::CanvasScaler>();
        if (!_canvasScaler)
            _canvasScaler = GetSceneObject().AddComponent<engine::CanvasScaler>();
    }
    fixedWidth = engine::Device::ScreenWidth();
    fixedHeight = engine::Device::ScreenHeight();
    _canvasScaler->scaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    _canvasScaler->matchMode = engine::CanvasScaler::MatchMode::MatchWidthOrHeight;
    _canvasScaler->referenceResolution = OrientedReference(fixedWidth, fixedHeight);
    _canvasScaler->match = MatchFor(fixedWidth, fixedHeight);
    applied = true;
}

void CanvasFix::OnCreate()
{
    if (_fixLifeCycle == FixLifeCycle::AtCreation)
        Fix();
}

void CanvasFix::OnEnable()
{
    if (_fixLifeCycle == FixLifeCycle::WhenEnabled)
        Fix();
}

void CanvasFix::OnStart()
{
    if (_fixLifeCycle == FixLifeCycle::OnFirstFrame)
        Fix();
}

void CanvasFix::OnLateUpdate()
{
    // Without the applied test, the zero sizes held before the first Fix would differ from the
    // screen and trigger it ahead of its chosen moment.
    if (applied && (engine::Device::ScreenWidth() != fixedWidth || engine::Device::ScreenHeight() != fixedHeight))
        Fix();
}

void CanvasFix::ReadFields(CanvasFix& fix, base::FieldReader& fields)
{
    const std::string when = fields.String("fixLifeCycle", "AtCreation");
    if (when == "AtCreation")
        fix._fixLifeCycle = FixLifeCycle::AtCreation;
    else if (when == "WhenEnabled")
        fix._fixLifeCycle = FixLifeCycle::WhenEnabled;
    else if (when == "OnFirstFrame")
        fix._fixLifeCycle = FixLifeCycle::OnFirstFrame;
    else
        fields.Fail("fixLifeCycle", "expected \"AtCreation\", \"WhenEnabled\" or \"OnFirstFrame\"");
}

} // namespace KorvelFramework
