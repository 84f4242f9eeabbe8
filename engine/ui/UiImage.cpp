/*
 * Turns an image's settings into painter calls: a grid of up to nine rectangles for a sliced
 * sprite with a border, otherwise one rectangle, or a few convex polygons when the image is partly
 * filled. Paint picks the route and takes the colour from GetShownColor and the area from the
 * element's UiRect. The sprite is optional; without one, a null texture and the full 0..1 texture
 * range go to the painter. The native size is applied once, in OnCreate, so fields must be read
 * before creation for it to take effect.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiPainter.h"

namespace engine
{

void UiImage::SetFillAmount(float amount)
{
    // Paint treats 1 as the whole picture and hands anything less to FillGeometry, so the stored
    // value must stay in range: 1.3 becomes 1 and -0.2 becomes 0.
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize()
{
    // Without a sprite there is no size to copy and the rectangle keeps its own. SetSize works
    // through the size delta, so with stretched anchors a later change of the parent changes the
    // size again.
    if (sprite)
        GetRect().SetSize(sprite->GetSize());
}

UiRect::Area UiImage::DrawnArea() const
{
    UiRect::Area area = GetRect().GetLocalArea();
    // A sprite with an empty side has no proportions to keep and would lead to a division by zero
    // below.
    if (!preserveAspect || !sprite || sprite->GetSize().x <= 0.0f || sprite->GetSize().y <= 0.0f)
        return area;
    const glm::vec2 size = area.Size();
    const float spriteAspect = sprite->GetSize().x / sprite->GetSize().y;
    glm::vec2 shown = size;
    // The side with room to spare gives way. A square sprite in a 200 x 100 rectangle compares 2
    // with 1, so the height stays and the width shrinks to 100. The lower bound keeps the division
    // finite for a flat rectangle.
    if (size.x / std::max(size.y, 1e-6f) > spriteAspect)
        shown.x = size.y * spriteAspect;
    else
        shown.y = size.x / spriteAspect;
    // The shrunk picture stays at the pivot's side, as the rectangle would grow from it.
    const glm::vec2 pivot = GetRect().GetPivot();
    // The leftover space is shared out by the pivot. With 200 shrunk to 100 and a centred pivot,
    // min.x moves from -100 to -50 and the picture spans -50..50; with pivot 0 it spans 0..100.
    area.min += (size - shown) * pivot;
    area.max = area.min + shown;
    return area;
}

void UiImage::Paint(UiPainter& painter)
{
    const Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
    const glm::vec4 uv = sprite ? sprite->GetUvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const glm::vec4 shade = GetShownColor();
    // A sliced image without a border has nothing to slice and falls through to the plain
    // rectangle. The sliced route takes the full local area, so preserveAspect has no effect on
    // it.
    if (type == Type::Sliced && sprite && sprite->GetBorder() != glm::vec4(0.0f))
    {
        PaintSliced(painter, GetRect().GetLocalArea());
        return;
    }
    const UiRect::Area area = DrawnArea();
    // A full fill covers the same area as a simple image, so it needs no polygons.
    if (type != Type::Filled || fillAmount >= 1.0f)
    {
        painter.AddRect(texture, area, uv, shade);
        return;
    }
    FillGeometry::Polygon polygons[FillGeometry::MAX_POLYGONS];
    const int count = FillGeometry::Build(area, fillMethod, fillOrigin, fillAmount, fillClockwise, polygons);
    const glm::vec2 size = area.Size();
    for (int p = 0; p < count; ++p)
    {
        UiPainter::Point points[FillGeometry::MAX_POINTS];
        for (int i = 0; i < polygons[p].count; ++i)
        {
            // t is the point's place within the whole area, so the texture stays still while the
            // fill uncovers it instead of being squeezed into the filled part. With u running from
            // 0.5 to 1, a point halfway across gets u = 0.75.
            const glm::vec2 t = (polygons[p].points[i] - area.min) / size;
            points[i] = {polygons[p].points[i], {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y}};
        }
        painter.AddConvexPolygon(texture, points, polygons[p].count, shade);
    }
}

// Cuts the area with four vertical and four horizontal lines and draws the cells between them. The
// sprite must not be null; Paint checks that before calling.
void UiImage::PaintSliced(UiPainter& painter, const UiRect::Area& area)
{
    const Texture* texture = sprite->GetTexture().get();
    const glm::vec4 uv = sprite->GetUvRect();
    const glm::vec4 border = sprite->GetBorder(); // left, bottom, right, top in texels
    const glm::vec2 spriteSize = sprite->GetSize();
    const glm::vec2 size = area.Size();
    // Borders wider than the rectangle shrink together so the corners still meet.
    glm::vec2 scale(1.0f);
    // Borders of 30 and 30 in a width of 40 get the scale 40 / 60, so both become 20 wide and meet
    // in the middle. The two axes are scaled independently.
    if (border.x + border.z > size.x && border.x + border.z > 0.0f)
        scale.x = size.x / (border.x + border.z);
    if (border.y + border.w > size.y && border.y + border.w > 0.0f)
        scale.y = size.y / (border.y + border.w);
    // Border texels count one to one as local units unless scaled down above.
    const float xs[4] = {area.min.x, area.min.x + border.x * scale.x, area.max.x - border.z * scale.x,
                         area.max.x};
    const float ys[4] = {area.min.y, area.min.y + border.y * scale.y, area.max.y - border.w * scale.y,
                         area.max.y};
    // Texture distance covered by one texel of the sprite: a sprite 100 texels wide that spans
    // 0..0.5 gives 0.005, so a border of 20 texels takes 0.1.
    const glm::vec2 texel((uv.z - uv.x) / std::max(spriteSize.x, 1e-6f),
                          (uv.w - uv.y) / std::max(spriteSize.y, 1e-6f));
    // The unscaled border is used here, so a border that had to shrink still shows its whole
    // artwork, squeezed.
    const float us[4] = {uv.x, uv.x + border.x * texel.x, uv.z - border.z * texel.x, uv.z};
    const float vs[4] = {uv.y, uv.y + border.y * texel.y, uv.w - border.w * texel.y, uv.w};
    const glm::vec4 shade = GetShownColor();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            if (row == 1 && column == 1 && !fillCenter)
                continue;
            // A side without a border gives a row or column of no width, which has nothing to
            // draw.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row])
                continue;
            painter.AddRect(texture, {{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}},
                            {us[column], vs[row], us[column + 1], vs[row + 1]}, shade);
        }
}

void UiImage::OnCreate()
{
    UiGraphic::OnCreate();
    if (nativeSizeAtCreation)
        SetNativeSize();
}

void UiImage::ReadFields(UiImage& image, base::FieldReader& fields)
{
    ReadGraphicFields(image, fields);
    if (fields.Has("sprite"))
    {
        // An empty reference counts as no reference and leaves the current sprite alone.
        const std::string reference = fields.String("sprite", "");
        if (!reference.empty())
        {
            image.sprite = Sprite::Load(reference);
            if (!image.sprite) // the image still shows its colour; the template is named for the fix
                base::Log::Error("UiImage: " + fields.Where() + ": no sprite \"" + reference + "\"");
        }
    }
    // The current value serves as the default here and below, so fields left out of a template
    // keep what the image already has.
    image.type = UiFields::Choice(
        fields, "imageType", {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}},
        image.type);
    image.preserveAspect = fields.Bool("preserveAspect", image.preserveAspect);
    image.fillCenter = fields.Bool("fillCenter", image.fillCenter);
    image.fillMethod = UiFields::Choice(fields, "fillMethod",
                                        {{"Horizontal", FillGeometry::Method::Horizontal},
                                         {"Vertical", FillGeometry::Method::Vertical},
                                         {"Radial90", FillGeometry::Method::Radial90},
                                         {"Radial180", FillGeometry::Method::Radial180},
                                         {"Radial360", FillGeometry::Method::Radial360}},
                                        image.fillMethod);
    image.fillOrigin = fields.Int("fillOrigin", image.fillOrigin, 0, 3);
    // Goes through the setter so that template values are clamped too.
    image.SetFillAmount(fields.Float("fillAmount", image.fillAmount));
    image.fillClockwise = fields.Bool("fillClockwise", image.fillClockwise);
    // Unlike the fields above, this one falls back to false rather than to its current value.
    image.nativeSizeAtCreation = fields.Bool("nativeSize", false);
}

} // namespace engine
