/*
 * Describes a box by full edge lengths and a centre, and builds the matching Bullet shape from
 * half extents. Each setter marks the shape as changed, so new values reach the simulation through
 * a rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "base/FieldReader.h"
#include "engine/physics/BulletMath.h"

namespace engine
{
namespace
{
constexpr float MIN_HALF_EXTENT = 1e-4f;
constexpr float BOX_MARGIN = 0.04f;
} // namespace

void BoxCollider::ReadFields(BoxCollider& collider, base::FieldReader& fields)
{
    collider.SetSize(fields.Vec3("size", collider.size));
    collider.SetCenter(fields.Vec3("center", collider.center));
}

void BoxCollider::SetSize(const glm::vec3& value)
{
    size = glm::abs(value);
    MarkShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& value)
{
    center = value;
    MarkShapeChanged();
}

Bounds BoxCollider::GetLocalBounds() const { return {center, size * 0.5f}; }

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale, bool /*partOfBody*/,
                                                           PhysicsWorld& /*physics*/)
{
    // The floor gives a flat box some thickness, since a size of 0 would leave no volume. The
    // margin follows the thinnest side: half extents of (1, 1, 0.02) give 0.01, while a unit cube
    // keeps 0.04.
    const glm::vec3 half = glm::max(size * 0.5f * scale, glm::vec3(MIN_HALF_EXTENT));
    auto shape = std::make_unique<btBoxShape>(bullet::ToBullet(half));
    // The box's margin lies inside it; thin boxes need a thinner one.
    shape->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({half.x, half.y, half.z})));
    return shape;
}

} // namespace engine
