/*
 * Describes a sphere to the physics world: setters store the radius and centre and mark the shape
 * as changed, and CreateShape builds the Bullet sphere from them.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "base/FieldReader.h"
#include "engine/core/Transform.h"

namespace engine
{
namespace
{
// Absolute values keep mirrored objects valid: a scale of (-3, 1, 2) gives 3.
float LargestAxis(const glm::vec3& scale)
{
    const glm::vec3 a = glm::abs(scale);
    return std::max({a.x, a.y, a.z});
}
} // namespace

void SphereCollider::ReadFields(SphereCollider& collider, base::FieldReader& fields)
{
    const float value = fields.Float("radius", collider.radius);
    if (value < 0.0f)
        fields.Fail("radius", "must not be negative");
    collider.SetRadius(value);
    collider.SetCenter(fields.Vec3("center", collider.center));
}

void SphereCollider::SetRadius(float value)
{
    // A template with a negative radius is reported in ReadFields, but code that passes -2 gets a
    // radius of 2.
    radius = std::abs(value);
    MarkShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& value)
{
    center = value;
    MarkShapeChanged();
}

Bounds SphereCollider::GetLocalBounds() const { return {center, glm::vec3(radius)}; }

Bounds SphereCollider::GetBounds() const
{
    const Transform& transform = GetTransform();
    // Uses the same largest axis as CreateShape, so the bounds match the simulated sphere under
    // uneven scale.
    const float worldRadius = radius * LargestAxis(transform.GetLossyScale());
    return {transform.TransformPoint(center), glm::vec3(worldRadius)};
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale, bool /*partOfBody*/,
                                                              PhysicsWorld& /*physics*/)
{
    // The lower limit keeps a zero radius or a zero scale from producing a sphere without size.
    return std::make_unique<btSphereShape>(std::max(radius * LargestAxis(scale), 1e-4f));
}

} // namespace engine
