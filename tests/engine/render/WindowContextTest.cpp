#include <cstdlib>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Device.h"
#include "engine/core/PrimitiveMesh.h"

namespace engine::test
{
namespace
{
// The window path uses SDL's offscreen video driver here, so no window ever appears, but the context,
// renderer and shaders are the ones a desktop window uses.
TEST(WindowContext, DrawsWithTheSameRendererAndShaders)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    World world;
    std::unique_ptr<GraphicsContext> window = GraphicsContext::CreateWindow("Sinkhaven test", 48, 32, false);
    if (!window)
        GTEST_SKIP() << "SDL cannot open an offscreen GLES window here";
    EXPECT_FALSE(window->IsHeadless());
    EXPECT_NE(window->GetNativeWindow(), nullptr);
    EXPECT_EQ(Device::ScreenWidth(), window->GetWidth());
    const glm::vec4 orange(1.0f, 0.5f, 0.0f, 1.0f);
    AddCamera({0, 0, -5});
    AddDrawn("Quad", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), ColorMaterial("Unlit", orange));
    {
        Renderer renderer(*window);
        renderer.RenderFrame(&world);
        const Image screen = renderer.ReadScreen();
        EXPECT_EQ(screen.width, window->GetWidth());
        EXPECT_TRUE(ColorNear(screen.GetPixel(screen.width / 2, screen.height / 2), orange));
        window->Present();
    }
}

} // namespace
} // namespace engine::test
