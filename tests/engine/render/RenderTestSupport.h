#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine::test
{

/// Makes a scene object that draws the mesh with the material.
SceneObject* AddDrawn(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      const glm::vec3& position = glm::vec3(0.0f), int layer = 0);
/// A material of a built-in shader with "_Color" set.
std::shared_ptr<Material> ColorMaterial(const std::string& shader, const glm::vec4& color);
/// A camera at the position looking along +z (perspective, 60° field of view) that clears to the colour.
Camera* AddCamera(const glm::vec3& position, const glm::vec4& background = glm::vec4(0, 0, 0, 1));
/// The small test scene: a checkered ground, a hole with its gradient wall, low-poly props of every
/// primitive kind, a sun and a camera looking down at an angle.
void BuildTestScene(World& world);
/// Colours equal within a tolerance per channel (0..1).
::testing::AssertionResult ColorNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 2.5f / 255.0f);

/// A headless GLES context for tests that look at pixels; skips the test when the machine has none.
class HeadlessRenderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// Creates the context and renderer at a size (SetUp makes a 64 × 64 one).
    void Open(int width, int height);
    /// The screen pixel at (x, y) counted from the top left, as pointer positions are.
    glm::vec4 ScreenPixel(const Image& screen, int x, int y) const;
    /// Renders one frame of the world and reads the screen back.
    Image RenderAndRead();

    std::unique_ptr<World> world;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

} // namespace engine::test
