/*
 * Owns the one UI camera behind a singleton made on first use. The constructor tries to make the
 * camera straight away; with no current world it stays empty, and a later FMCamera call tries
 * again through CreateCamera. A live camera is reused only while its world is the current one.
 * Shutdown runs the destructor, which removes the camera's scene object.
 */
#include "framework/ui/screen/CameraManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/screen/FrameworkCanvas.h"

namespace KorvelFramework
{

CameraManager& CameraManager::Instance()
{
    if (!instance)
        instance.reset(new CameraManager());
    return *instance;
}

CameraManager* CameraManager::Existing() { return instance.get(); }

void CameraManager::Shutdown() { instance.reset(); }

CameraManager::CameraManager()
{
    Utility::Debug::LogFM("CameraManager init");
    CreateCamera();
}

CameraManager::~CameraManager()
{
    // Goes through the camera's own world, which need not be the current one.
    if (camera.IsAlive())
        camera->GetSceneObject().GetWorld().Destroy(&camera->GetSceneObject());
}

engine::Camera* CameraManager::CreateCamera()
{
    engine::World* world = engine::World::Current();
    if (camera.IsAlive() && &camera->GetSceneObject().GetWorld() == world)
        return camera.Get();
    if (!world)
        return nullptr;
    engine::SceneObject* object = engine::SceneObject::Create("FMCamera");
    object->SetKeepAcrossScenes(true);
    object->SetLayer(FrameworkCanvas::UI_LAYER);
    object->GetTransform().SetLocalPosition({0.0f, 1.0f, -10.0f});
    auto* made = object->AddComponent<engine::Camera>();
    made->clearMode = engine::ClearMode::DepthOnly;
    made->cullingMask = 1u << FrameworkCanvas::UI_LAYER;
    made->projection = engine::Projection::Orthographic;
    // Half the reference height over 100: a height of 1080 gives 1080 / 100 * 0.5 = 5.4.
    made->orthographicSize = FrameworkConfig::ReferenceResolution.y / 100.0f * 0.5f;
    made->farClip = 300.0f;
    made->depth = static_cast<float>(FrameworkConfig::FMCameraDepth);
    camera = made;
    return made;
}

engine::Camera* CameraManager::FMCamera() { return CreateCamera(); }

} // namespace KorvelFramework
