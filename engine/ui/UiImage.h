#pragma once

#include <memory>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiGraphic.h"

namespace engine
{

class Sprite;

/// Shows a sprite (or plain colour without one) in its element's rectangle: stretched, sliced
/// along the sprite's borders, or partly filled. Templates name it "Image".
class UiImage : public UiGraphic
{
public:
    enum class Type
    {
        Simple, ///< the sprite stretched over the rectangle
        Sliced, ///< the sprite's borders keep their size, the middle stretches
        Filled, ///< only fillAmount of the rectangle shows (see FillGeometry)
    };

    Type type = Type::Simple;
    /// Simple and filled images: keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    /// Sliced images: draw the middle part too.
    bool fillCenter = true;
    FillGeometry::Method fillMethod = FillGeometry::Method::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    void SetSprite(std::shared_ptr<Sprite> newSprite) { sprite = std::move(newSprite); }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    float GetFillAmount() const { return fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    /// Sizes the rectangle to the sprite's size in pixels.
    void SetNativeSize();

    /// See UiGraphic::Paint.
    void Paint(UiPainter& painter) override;

    /// Reads "sprite" (see Sprite::Load), "imageType" ("Simple", "Sliced", "Filled"; "type" names the
    /// component itself), "preserveAspect",
    /// "fillCenter", "fillMethod" ("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"),
    /// "fillOrigin", "fillAmount", "fillClockwise", "nativeSize" (size to the sprite at creation),
    /// and the graphic's fields.
    static void ReadFields(UiImage& image, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    UiRect::Area DrawnArea() const;
    void PaintSliced(UiPainter& painter, const UiRect::Area& area);

    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1.0f;
    bool nativeSizeAtCreation = false;
};

} // namespace engine
