#pragma once

#include "engine/physics/Collider.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// A sphere around a centre in the object's local space; its radius grows with the object's
/// largest scale axis.
class SphereCollider : public Collider
{
public:
    /// Reads "radius" and "center" from a template entry.
    static void ReadFields(SphereCollider& collider, base::FieldReader& fields);

    /// Radius in local units; negative values are taken as positive.
    float GetRadius() const { return radius; }
    void SetRadius(float value);
    /// The sphere's middle relative to the object's pivot, in local units.
    const glm::vec3& GetCenter() const { return center; }
    void SetCenter(const glm::vec3& value);

    /// See Collider::GetBounds; the sphere as simulated (largest scale axis).
    Bounds GetBounds() const override;

protected:
    // See Collider.
    Bounds GetLocalBounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool partOfBody,
                                                  PhysicsWorld& physics) override;
    glm::vec3 GetShapeOffset(const glm::vec3& scale) const override { return center * scale; }

private:
    float radius = 0.5f;
    glm::vec3 center{0.0f};
};

} // namespace engine
