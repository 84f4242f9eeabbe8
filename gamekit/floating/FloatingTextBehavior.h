#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "gamekit/tween/Ease.h"
#include "gamekit/tween/TweenCase.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Label;
} // namespace engine

namespace gamekit
{

/// One floating text ("+12" over the hole): it rises `riseHeight` world units over `duration` seconds
/// and fades out over the second half, then deactivates (which returns it to its pool).
///
/// It lives on a user-interface canvas but behaves as if it stood in the world: every frame it is put
/// on the screen where the main camera sees its world position, turned and sized as a text
/// `worldHeight` × scale world units tall, with its up along `rotation`'s up, would look. Every Label on
/// its object or below shows the text and fades with it (dark copies behind the text outline it); the
/// first one's font size gives the text's height.
class FloatingTextBehavior : public engine::Component
{
public:
    float riseHeight = 1.5f;
    float duration = 0.8f;
    /// World height of the text at scale 1.
    float worldHeight = 1.0f;
    Ease riseEase = Ease::CubicOut;

    /// Shows a text at a world position and starts rising and fading.
    void Activate(const std::string& text, const glm::vec3& position, const glm::quat& rotation, float scale);
    /// Where the text stands in the world now.
    const glm::vec3& GetWorldPosition() const { return worldPosition; }
    /// Opacity now, 1 → 0.
    float GetAlpha() const { return alpha; }

    /// Reads "riseHeight", "duration", "worldHeight", "riseEase" (a number).
    static void ReadFields(FloatingTextBehavior& text, base::FieldReader& fields);

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void Place();

    glm::vec3 startPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float worldScale = 1.0f;
    float alpha = 1.0f;
    TweenCase rising;
    // The labels of the text shown now (gathered when it is shown).
    std::vector<engine::Label*> labels;
};

} // namespace gamekit
