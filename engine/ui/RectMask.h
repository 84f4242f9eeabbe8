#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// Clips everything below its element to the element's rectangle (on screen, axis aligned), for
/// drawing and for pointer events alike; nested masks clip to their overlap. Scroll views put one
/// on their viewport.
class RectMask : public Component
{
public:
    /// Reads nothing beyond the common "enabled".
    static void ReadFields(RectMask& mask, base::FieldReader& fields);

protected:
    void OnCreate() override;
};

} // namespace engine
