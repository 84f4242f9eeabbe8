#pragma once

#include <memory>

#include "engine/ui/UiGraphic.h"

namespace engine
{

class Texture;

/// Shows any texture in its element's rectangle: a downloaded picture, or a render target that a
/// camera draws into (a live 3-D preview).
class RawImage : public UiGraphic
{
public:
    /// The part of the texture shown: (uMin, vMin, uMax, vMax).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void SetTexture(std::shared_ptr<Texture> newTexture) { texture = std::move(newTexture); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    /// Sizes the rectangle to the texture's size in pixels (times the shown part).
    void SetNativeSize();

    /// See UiGraphic::Paint.
    void Paint(UiPainter& painter) override;

    /// Reads "texture" (a picture resource path), "uvRect" and the graphic's fields.
    static void ReadFields(RawImage& image, base::FieldReader& fields);

private:
    std::shared_ptr<Texture> texture;
};

} // namespace engine
