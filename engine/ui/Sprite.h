#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine
{

class Texture;

/// A picture for the user interface: a region of a texture (a whole picture, or one cell of an
/// atlas) with a pivot and the borders that stay unstretched when an image slices it.
///
/// Rectangles and borders are in texels in the texture's own convention: (0, 0) is the bottom
/// left, as for Texture and Image.
class Sprite
{
public:
    /// rect is (x, y, width, height); border is (left, bottom, right, top).
    Sprite(std::shared_ptr<Texture> texture, const glm::vec4& rect, std::string name = {},
           const glm::vec2& pivot = glm::vec2(0.5f), const glm::vec4& border = glm::vec4(0.0f));

    /// The whole texture as a sprite (null for a null texture).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);
    /// A sprite by reference: "UI/Icons/Coin" is a whole picture, "UI/Atlases/Store#Coin" is the
    /// sprite "Coin" of the atlas "UI/Atlases/Store". Null and one log line when missing.
    static std::shared_ptr<Sprite> Load(const std::string& reference);

    const std::string& GetName() const { return name; }
    void SetName(std::string spriteName) { name = std::move(spriteName); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const glm::vec4& GetRect() const { return rect; }
    glm::vec2 GetSize() const { return {rect.z, rect.w}; }
    const glm::vec2& GetPivot() const { return pivot; }
    const glm::vec4& GetBorder() const { return border; }
    /// The region as texture coordinates (uMin, vMin, uMax, vMax).
    glm::vec4 GetUvRect() const;

private:
    std::shared_ptr<Texture> texture;
    glm::vec4 rect;
    std::string name;
    glm::vec2 pivot;
    glm::vec4 border;
};

} // namespace engine
