#pragma once

#include <string>

namespace engine
{

class Renderer;
class World;

/// Saving what the renderer drew: the headless runner's "--screenshot out.png" and the tests.
class Screenshot
{
public:
    /// Reads back the screen of the renderer's last frame and writes it as PNG or JPEG (by extension),
    /// atomically. On a window call it before GraphicsContext::Present, which discards the back buffer.
    /// False (and one log line) on failure.
    static bool Save(Renderer& renderer, const std::string& filePath);
    /// Draws one frame of the world and saves it.
    static bool RenderAndSave(Renderer& renderer, World& world, const std::string& filePath);
};

} // namespace engine
