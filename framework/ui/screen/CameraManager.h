#pragma once

#include <memory>

#include "engine/core/Ref.h"

namespace engine
{
class Camera;
}

namespace KorvelFramework
{

/// Holds the framework's own UI camera ("FMCamera"), which draws the dialog and alert canvases when
/// FrameworkConfig::UseFMCamera is on: orthographic, depth-only clear, only the UI layer, kept across
/// scenes. The camera is made again when its world is gone.
class CameraManager
{
public:
    /// The process-wide manager; made on first use (logs "CameraManager init").
    static CameraManager& Instance();
    /// The manager if it exists, else null (never creates it).
    static CameraManager* Existing();
    /// Destroys the manager (and its camera object, when alive); the next Instance() starts over.
    static void Shutdown();

    /// Makes the camera object (when no live one exists) and returns its camera; null without a world.
    engine::Camera* CreateCamera();
    /// The framework camera, made when missing; null without a world.
    engine::Camera* FMCamera();

    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

private:
    CameraManager();

    engine::Ref<engine::Camera> camera;
    static inline std::unique_ptr<CameraManager> instance;
};

} // namespace KorvelFramework
