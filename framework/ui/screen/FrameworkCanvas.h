#pragma once

#include <string>

namespace engine
{
class Canvas;
class SceneObject;
} // namespace engine

namespace KorvelFramework
{

/// Builds the framework's own root canvases (dialogs, alerts): a kept-across-scenes object on the UI
/// layer with a canvas in the configured render mode, a scaler and the canvas fix, laid out at once so
/// that screens made on it in the same frame see its real size.
class FrameworkCanvas
{
public:
    /// The UI layer (5) of the framework's canvases and camera.
    static constexpr int UI_LAYER = 5;

    /// A new canvas object named `name` with the sorting order and plane distance given.
    static engine::SceneObject* Build(const std::string& name, int sortingOrder, float planeDistance);
    /// Chooses the canvas's camera: the framework camera when FrameworkConfig::UseFMCamera, else the
    /// main camera (an overlay canvas draws without one).
    static void BindCamera(engine::Canvas& canvas);
};

} // namespace KorvelFramework
