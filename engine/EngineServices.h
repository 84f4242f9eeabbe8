#pragma once

#include "base/FileWriter.h"
#include "base/FileWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine
{

/// The engine's facade for the end of a session: returns the engine's process-wide state to what a
/// fresh process has, top module first (ui, audio, render, input, core), so the next session in the
/// process starts alike. Header-only because it spans the engine's modules; the session owner (the
/// application or game::GameSession) calls it last, after the layers above have shut down.
///
/// Every module keeps its state in ServiceSlots that this empties (the input state keeps only the
/// window's text-input switch). What is left alone exists once per process and carries nothing of a
/// session: the component type table, the FreeType library with the fonts and their glyph atlas, the
/// audio device, the graphics context's release queue and built-in shaders, meshes and textures, the
/// lists of live cameras and renderers (empty once their components are gone), the window's fingers,
/// the device's screen and identifier, and the log sinks.
struct EngineServices
{
    static void Shutdown()
    {
        SpriteAtlas::ClearCache();
        AudioClip::ClearCache();
        AnimatorController::ClearCache();
        MeshRenderer::ClearCache();
        Material::ClearCache();
        Texture::ClearCache();
        RenderSettings::Reset();
        Input::Reset();
        Resources::ClearCache();
        MeshFilter::ClearCache();
        Random::Shutdown();
        Application::ResetQuit();
        Preferences::Shutdown();
        base::FileWriter::Shutdown();
    }
};

} // namespace engine
