/*
 * Turns the renderer's last frame into an image file, drawing that frame first when asked, and
 * reports the outcome as a bool and a log line.
 */
#include "engine/render/Screenshot.h"

#include "base/Log.h"
#include "engine/render/Renderer.h"

namespace engine
{

bool Screenshot::Save(Renderer& renderer, const std::string& filePath)
{
    const Image image = renderer.ReadScreen();
    // An empty read-back is tested first, so no file write is attempted for it.
    if (image.IsEmpty() || !image.WriteFile(filePath))
    {
        base::Log::Error("Screenshot.Save: could not write \"" + filePath + "\"");
        return false;
    }
    base::Log::Info("Screenshot.Save: " + std::to_string(image.width) + "x" + std::to_string(image.height) + " written to \"" +
              filePath + "\"");
    return true;
}

bool Screenshot::RenderAndSave(Renderer& renderer, World& world, const std::string& filePath)
{
    renderer.RenderFrame(&world);
    return Save(renderer, filePath);
}

} // namespace engine
