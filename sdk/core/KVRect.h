#pragma once

namespace KorvelSDK
{

/// A rectangle on screen in pixels (x, y, width, height): banner placements and banner styles.
/// All zero leaves the placement to the platform.
struct KVRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// A banner style across the whole screen: the screen's width in pixels at this moment, `height` high.
    static KVRect AcrossScreen(float height);

    /// The fields in their JSON order ({"x", "y", "width", "height"}).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("x", self.x);
        fields("y", self.y);
        fields("width", self.width);
        fields("height", self.height);
    }
};

} // namespace KorvelSDK
