/*
 * Describes a capsule by radius, whole height, axis and centre, and converts these to the radius
 * and cylinder length that Bullet takes. ScaledSize does that conversion for both GetBounds and
 * CreateShape, so the reported box and the simulated shape follow the same scaling rules.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "base/FieldReader.h"
#include "engine/core/Transform.h"

namespace engine
{

void CapsuleCollider::ReadFields(CapsuleCollider& collider, base::FieldReader& fields)
{
    const float r = fields.Float("radius", collider.radius);
    const float h = fields.Float("height", collider.height);
    const int axis = fields.Int("direction", collider.direction);
    // Checked here because the setters would quietly accept bad values: a radius of -1 becomes 1
    // and a direction of 5 becomes 2.
    if (r < 0.0f)
        fields.Fail("radius", "must not be negative");
    if (h < 0.0f)
        fields.Fail("height", "must not be negative");
    if (axis < X_AXIS || axis > Z_AXIS)
        fields.Fail("direction", "must be 0 (x), 1 (y) or 2 (z)");
    collider.SetRadius(r);
    collider.SetHeight(h);
    collider.SetDirection(axis);
    collider.SetCenter(fields.Vec3("center", collider.center));
}

void CapsuleCollider::SetRadius(float value)
{
    radius = std::abs(value);
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float value)
{
    height = std::abs(value);
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    direction = std::clamp(axis, X_AXIS, Z_AXIS);
    MarkShapeChanged();
}

void CapsuleCollider::SetCenter(const glm::vec3& value)
{
    center = value;
    MarkShapeChanged();
}

// The caps stay round under uneven scale by taking the larger of the two scales across the axis.
// With radius 0.5 and height 2 along y, scale (1, 3, 1) gives radius 0.5 and cylinder 5; scale (2,
// 1, 1) gives radius 1 and cylinder 0, a sphere.
void CapsuleCollider::ScaledSize(const glm::vec3& scale, float& scaledRadius, float& scaledCylinder) const
{
    const glm::vec3 a = glm::abs(scale);
    const float along = a[direction];
    const float across = std::max(a[(direction + 1) % 3], a[(direction + 2) % 3]);
    scaledRadius = radius * across;
    scaledCylinder = std::max(height * along - 2.0f * scaledRadius, 0.0f);
}

Bounds CapsuleCollider::GetLocalBounds() const
{
    glm::vec3 extents(radius);
    // A height below twice the radius still leaves a full sphere, so the extent never drops under
    // the radius.
    extents[direction] = std::max(height * 0.5f, radius);
    return {center, extents};
}

Bounds CapsuleCollider::GetBounds() const
{
    const Transform& transform = GetTransform();
    float r = 0.0f;
    float cylinder = 0.0f;
    ScaledSize(transform.GetLossyScale(), r, cylinder);
    glm::vec3 axis(0.0f);
    axis[direction] = 1.0f;
    const glm::vec3 middle = transform.TransformPoint(center);
    const glm::vec3 half = transform.TransformDirection(axis) * (cylinder * 0.5f);
    // Boxes the two cap centres and grows the result by the radius, which stays tight when the
    // capsule is tilted. The min and max are needed because the turned axis may point towards
    // negative coordinates.
    return Bounds::FromMinMax(glm::min(middle - half, middle + half) - glm::vec3(r),
                              glm::max(middle - half, middle + half) + glm::vec3(r));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale, bool /*partOfBody*/,
                                                               PhysicsWorld& /*physics*/)
{
    float r = 0.0f;
    float cylinder = 0.0f;
    ScaledSize(scale, r, cylinder);
    r = std::max(r, 1e-4f);
    if (direction == X_AXIS)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction == Z_AXIS)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    // Bullet's plain capsule runs along y, and its height excludes the caps, hence the cylinder
    // length.
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace engine
