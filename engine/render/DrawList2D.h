#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{

class Texture;

/// Flat 2-D geometry for one screen overlay or one camera-bound canvas: the user-interface layer
/// fills it each frame, the renderer draws it in order, after the 3-D scene. Coordinates are in
/// pixels of the target with (0, 0) at the top left and y down.
struct DrawList2D
{
    struct Vertex
    {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color; ///< multiplied with the texture; straight (not premultiplied) alpha
    };

    /// A run of indices drawn with one texture and one clip rectangle.
    struct Command
    {
        const Texture* texture = nullptr; ///< null draws plain colour
        glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f}; ///< x, y, width, height in pixels
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        bool alphaTexture = false; ///< the texture holds coverage in red only (glyph atlases)
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Command> commands;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        commands.clear();
    }

    /// Adds a quad from four corners (top left, top right, bottom right, bottom left), merging it into
    /// the last command when texture and clip match.
    void AddQuad(const Texture* texture, const glm::vec4& clip, const Vertex corners[4], bool alphaTexture = false)
    {
        if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip ||
            commands.back().alphaTexture != alphaTexture)
            commands.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0, alphaTexture});
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back(corners[i]);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
        commands.back().indexCount += 6;
    }
};

} // namespace engine
