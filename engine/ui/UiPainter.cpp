/*
 * Transforms shapes from an element's local space to pixels and appends them to a draw list. Begin
 * sets the target, transform, inherited alpha and clip rectangle that the later Add calls share,
 * so it must come first and again whenever one of these changes. Shapes that are fully transparent
 * or outside the clip rectangle are dropped before they reach the list.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cassert>

#include "engine/render/DrawList2D.h"

namespace engine
{

void UiPainter::Begin(DrawList2D& target, const glm::mat4& localToPixels, float inheritedAlpha,
                      const glm::vec4& clipRect)
{
    // Only the address is kept, so the list must outlive the Add calls that follow.
    list = &target;
    // glm matrices are indexed by column: columns 0 and 1 are the local axes in pixels and column
    // 3 is the translation. Depth and perspective are not used.
    axisX = {localToPixels[0][0], localToPixels[0][1]};
    axisY = {localToPixels[1][0], localToPixels[1][1]};
    origin = {localToPixels[3][0], localToPixels[3][1]};
    alpha = inheritedAlpha;
    clip = clipRect;
}

glm::vec2 UiPainter::ToPixels(const glm::vec2& local) const
{
    return origin + axisX * local.x + axisY * local.y;
}

float UiPainter::PixelsPerUnit() const
{
    // With unequal scaling the larger axis decides.
    return std::max(glm::length(axisX), glm::length(axisY));
}

// Compares the shape's bounding box with the clip rectangle, given as x, y, width and height. A
// rotated shape may pass although it lies just outside, which only costs drawing. Merely touching
// does not count: with a clip from 0 to 100, a shape starting at x = 100 is dropped. At least one
// point is required.
bool UiPainter::Visible(const glm::vec2* pixels, int count) const
{
    glm::vec2 low = pixels[0];
    glm::vec2 high = pixels[0];
    for (int i = 1; i < count; ++i)
    {
        low = glm::min(low, pixels[i]);
        high = glm::max(high, pixels[i]);
    }
    return high.x > clip.x && high.y > clip.y && low.x < clip.x + clip.z && low.y < clip.y + clip.w &&
           clip.z > 0.0f && clip.w > 0.0f;
}

void UiPainter::AddRect(const Texture* texture, const UiRect::Area& area, const glm::vec4& uvRect,
                        const glm::vec4& color, bool alphaTexture)
{
    // The corners run from the top left by way of the right side, with y pointing up, so the
    // larger v belongs to the larger y.
    const Point corners[4] = {{{area.min.x, area.max.y}, {uvRect.x, uvRect.w}},
                              {{area.max.x, area.max.y}, {uvRect.z, uvRect.w}},
                              {{area.max.x, area.min.y}, {uvRect.z, uvRect.y}},
                              {{area.min.x, area.min.y}, {uvRect.x, uvRect.y}}};
    AddQuad(texture, corners, color, alphaTexture);
}

void UiPainter::AddQuad(const Texture* texture, const Point corners[4], const glm::vec4& color,
                        bool alphaTexture)
{
    assert(list);
    const glm::vec4 shade(color.r, color.g, color.b, color.a * alpha);
    if (shade.a <= 0.0f)
        return;
    glm::vec2 pixels[4];
    for (int i = 0; i < 4; ++i)
        pixels[i] = ToPixels(corners[i].position);
    if (!Visible(pixels, 4))
        return;
    DrawList2D::Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {pixels[i], corners[i].uv, shade};
    list->AddQuad(texture, clip, vertices, alphaTexture);
}

void UiPainter::AddConvexPolygon(const Texture* texture, const Point* points, int count,
                                 const glm::vec4& color)
{
    assert(list);
    if (count < 3)
        return;
    const glm::vec4 shade(color.r, color.g, color.b, color.a * alpha);
    if (shade.a <= 0.0f)
        return;
    constexpr int MAX_POINTS = 16;
    assert(count <= MAX_POINTS);
    // Where assertions are compiled out, this cap keeps the loops within the fixed array; points
    // beyond it are not drawn.
    count = std::min(count, MAX_POINTS);
    glm::vec2 pixels[MAX_POINTS];
    for (int i = 0; i < count; ++i)
        pixels[i] = ToPixels(points[i].position);
    if (!Visible(pixels, count))
        return;
    // Same batching rule as DrawList2D::AddQuad, with a fan instead of two triangles.
    auto& commands = list->commands;
    // The last command is extended only if texture and clip match and it does not use an alpha
    // texture. A new command records the current end of the index list as its start, so it must be
    // added before the indices are.
    if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip ||
        commands.back().alphaTexture)
        commands.push_back({texture, clip, static_cast<std::uint32_t>(list->indices.size()), 0, false});
    const auto base = static_cast<std::uint32_t>(list->vertices.size());
    for (int i = 0; i < count; ++i)
        list->vertices.push_back({pixels[i], points[i].uv, shade});
    // Every triangle shares the first point, which covers the shape correctly only if it is
    // convex. Five points give 0-1-2, 0-2-3 and 0-3-4, the nine indices added to the command
    // below.
    for (int i = 1; i + 1 < count; ++i)
    {
        list->indices.push_back(base);
        list->indices.push_back(base + static_cast<std::uint32_t>(i));
        list->indices.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    commands.back().indexCount += static_cast<std::uint32_t>((count - 2) * 3);
}

} // namespace engine
