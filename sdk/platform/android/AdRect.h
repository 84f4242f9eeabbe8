#pragma once

namespace KorvelSDK
{

/// A size or position sent to the native layer in the custom advertisement's layout; written as
/// numbers with a fractional part (600.0).
struct AdRect
{
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("width", self.width);
        fields("height", self.height);
        fields("x", self.x);
        fields("y", self.y);
        fields("z", self.z);
    }
};

} // namespace KorvelSDK
