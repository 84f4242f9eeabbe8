/*
 * Paints a texture, or the part of it chosen by uvRect, over the element's rectangle, and can size
 * that rectangle to the picture.
 */
#include "engine/ui/RawImage.h"

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiPainter.h"

namespace engine
{

void RawImage::SetNativeSize()
{
    if (!texture)
        return;
    // A 512 by 256 texture with uvRect (0, 0, 0.5, 1) gives a size of 256 by 256.
    const glm::vec2 size(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    GetRect().SetSize(size * glm::vec2(uvRect.z - uvRect.x, uvRect.w - uvRect.y));
}

void RawImage::Paint(UiPainter& painter)
{
    // Without a texture the element shows its plain colour, as an image without a sprite does.
    painter.AddRect(texture.get(), GetRect().GetLocalArea(), uvRect, GetShownColor());
}

void RawImage::ReadFields(RawImage& image, base::FieldReader& fields)
{
    ReadGraphicFields(image, fields);
    const std::string path = fields.String("texture", "");
    if (!path.empty())
    {
        // A failed load leaves the texture null, so Paint falls back to the plain colour.
        image.texture = Texture::Load(path);
        if (!image.texture)
            base::Log::Error("RawImage: " + fields.Where() + ": no texture \"" + path + "\"");
    }
    image.uvRect = UiFields::Vec4(fields, "uvRect", image.uvRect);
}

} // namespace engine
