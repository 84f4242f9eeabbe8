#pragma once

#include "base/FileWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine
{

/// The engine's facade for the end of a session: returns the engine's process-wide state to what a
/// fresh process has, top module first (ui, audio, render, input, core), so the next session in the
/// process starts alike. Header-only because it spans the engine's modules; the session owner (the
/// application or game::GameSession) calls it last, after the layers above have shut down.
///
/// What is left alone exists once per process and carries nothing of a session: the component type
/// table, the FreeType library and the fonts' glyph atlas, the audio device, the shader programs of the
/// graphics context, the device's screen and identifier, and the log sinks.
struct EngineServices
{
    static void Shutdown()
    {
        SpriteAtlas::ClearCache();
        AudioClip::ClearCache();
        Material::ClearCache();
        Texture::ClearCache();
        RenderSettings::Reset();
        Input::Reset();
        Resources::ClearCache();
        Random::Global().SetSeed(1);
        Application::ResetQuit();
        base::FileWriter::Shutdown();
    }
};

} // namespace engine
