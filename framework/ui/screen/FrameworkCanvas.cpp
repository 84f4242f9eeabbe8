/*
 * Assembles a root canvas in the current world and picks the camera it draws with. Build sets up
 * the canvas, binds its camera through BindCamera, adds the scaling components and ends with a
 * layout pass; without a world it makes nothing and returns null.
 */
#include "framework/ui/screen/FrameworkCanvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/screen/CameraManager.h"
#include "framework/ui/screen/CanvasFix.h"

namespace KorvelFramework
{

engine::SceneObject* FrameworkCanvas::Build(const std::string& name, int sortingOrder, float planeDistance)
{
    engine::World* world = engine::World::Current();
    if (!world)
        return nullptr;
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetKeepAcrossScenes(true);
    object->SetLayer(UI_LAYER);
    object->AddComponent<engine::UiRect>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = FrameworkConfig::RenderMode == 0 ? engine::Canvas::RenderMode::Overlay
                                                          : engine::Canvas::RenderMode::Camera;
    canvas->planeDistance = planeDistance;
    canvas->sortingOrder = sortingOrder;
    BindCamera(*canvas);
    // The scaler goes on before CanvasFix, whose Fix looks for one on this object and adds its own
    // when it finds none.
    object->AddComponent<engine::CanvasScaler>();
    object->AddComponent<CanvasFix>();
    engine::UiSystem::Of(*world).Layout();
    return object;
}

void FrameworkCanvas::BindCamera(engine::Canvas& canvas)
{
    // The choice is made once per call; nothing here follows a later change of the setting or the
    // main camera.
    if (FrameworkConfig::UseFMCamera)
        canvas.SetCamera(CameraManager::Instance().FMCamera());
    else
        canvas.SetCamera(engine::Camera::Main());
}

} // namespace KorvelFramework
