#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace engine
{

class Texture;
struct DrawList2D;

/// Turns a graphic's geometry, given in its element's local coordinates (canvas units, y up,
/// origin at the pivot), into pixel-space quads of a draw list, applying the inherited alpha and
/// the clip rectangle. Quads wholly outside the clip or fully transparent are left out.
class UiPainter
{
public:
    /// A point of a graphic: local position and texture coordinate (0,0 is the texture's bottom left,
    /// so v grows upwards like local y).
    struct Point
    {
        glm::vec2 position;
        glm::vec2 uv;
    };

    /// Points the painter at a list and an element; localToPixels maps the element's local
    /// coordinates to pixels.
    void Begin(DrawList2D& list, const glm::mat4& localToPixels, float alpha, const glm::vec4& clip);

    /// A rectangle showing a texture region: uvRect is (uMin, vMin, uMax, vMax), the minimum at the
    /// rectangle's bottom left.
    void AddRect(const Texture* texture, const UiRect::Area& area, const glm::vec4& uvRect,
                 const glm::vec4& color, bool alphaTexture = false);
    /// Four corners in drawing order: top left, top right, bottom right, bottom left.
    void AddQuad(const Texture* texture, const Point corners[4], const glm::vec4& color,
                 bool alphaTexture = false);
    /// A convex polygon of 3 or more points, as a fan of triangles.
    void AddConvexPolygon(const Texture* texture, const Point* points, int count, const glm::vec4& color);

    /// A local point in pixels.
    glm::vec2 ToPixels(const glm::vec2& local) const;
    /// How many pixels one local unit spans (the larger axis), for rasterising text crisply.
    float PixelsPerUnit() const;
    const glm::vec4& GetClip() const { return clip; }
    DrawList2D* GetList() const { return list; }

private:
    bool Visible(const glm::vec2* pixels, int count) const;

    DrawList2D* list = nullptr;
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisY{0.0f, 1.0f};
    glm::vec2 origin{0.0f};
    float alpha = 1.0f;
    glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};
};

} // namespace engine
