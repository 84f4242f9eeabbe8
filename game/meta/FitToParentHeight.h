#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace game
{

/// Scales a tall panel down (never up) so that it stays whole within its parent's height, for
/// screens where the page's area is shorter than the panel was authored for (a wide screen with a
/// banner under the pages). Sits on the panel; its pivot should be its centre.
class FitToParentHeight : public engine::Component
{
public:
    /// Units kept free above and below the panel.
    float margin = 8.0f;

    /// Reads "margin".
    static void ReadFields(FitToParentHeight& fit, base::FieldReader& fields);

protected:
    void OnLateUpdate() override;
};

} // namespace game
