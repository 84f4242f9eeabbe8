#pragma once

#include "engine/physics/Collider.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// A capsule along one local axis: `height` is the whole length including both caps, so a height
/// of twice the radius or less makes a sphere.
class CapsuleCollider : public Collider
{
public:
    /// The local axis the capsule runs along ("direction").
    static constexpr int X_AXIS = 0;
    static constexpr int Y_AXIS = 1;
    static constexpr int Z_AXIS = 2;

    /// Reads "radius", "height", "direction" (0 = x, 1 = y, 2 = z) and "center" from a template entry.
    static void ReadFields(CapsuleCollider& collider, base::FieldReader& fields);

    /// Radius of the caps and the middle, in local units.
    float GetRadius() const { return radius; }
    void SetRadius(float value);
    /// Whole length from cap to cap along the axis, in local units.
    float GetHeight() const { return height; }
    void SetHeight(float value);
    /// One of X_AXIS, Y_AXIS, Z_AXIS.
    int GetDirection() const { return direction; }
    void SetDirection(int axis);
    /// The capsule's middle relative to the object's pivot, in local units.
    const glm::vec3& GetCenter() const { return center; }
    void SetCenter(const glm::vec3& value);

    /// See Collider::GetBounds; the capsule as simulated.
    Bounds GetBounds() const override;

protected:
    // See Collider.
    Bounds GetLocalBounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool partOfBody,
                                                  PhysicsWorld& physics) override;
    glm::vec3 GetShapeOffset(const glm::vec3& scale) const override { return center * scale; }

private:
    // Radius and cylinder length after the object's scale, as the simulation uses them.
    void ScaledSize(const glm::vec3& scale, float& scaledRadius, float& scaledCylinder) const;

    float radius = 0.5f;
    float height = 2.0f;
    int direction = Y_AXIS;
    glm::vec3 center{0.0f};
};

} // namespace engine
