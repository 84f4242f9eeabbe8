/*
 * Each frame applies a small turn and then a bob, each skipped when its switch is off; the bob is
 * measured from the local position stored at creation.
 */
#include "framework/ui/screen/RotationFloat.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "base/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace KorvelFramework
{

void RotationFloat::OnCreate() { oldPos = GetTransform().GetLocalPosition(); }

void RotationFloat::OnUpdate()
{
    Rotate();
    UpDownFloat();
}

void RotationFloat::Rotate()
{
    if (!isRotate)
        return;
    // With the defaults, a frame of 0.02 s turns -10 * 5 * 0.02 = -1 degree about y.
    const glm::vec3 degrees = rotationAngle * rotationSpeed * engine::Time::DeltaTime();
    const glm::quat turn(glm::radians(degrees));
    // Multiplying on the right turns about the object's own axes, not its parent's.
    GetTransform().SetLocalRotation(GetTransform().GetLocalRotation() * turn);
}

void RotationFloat::UpDownFloat()
{
    if (!isFloat)
        return;
    radian += perRadian;
    // Writes all three coordinates from oldPos, so moves made elsewhere are overwritten.
    GetTransform().SetLocalPosition({oldPos.x, oldPos.y + std::cos(radian) * flooatRadius, oldPos.z});
}

void RotationFloat::ReadFields(RotationFloat& motion, base::FieldReader& fields)
{
    motion.isRotate = fields.Bool("isRotate", motion.isRotate);
    motion.rotationAngle = fields.Vec3("rotationAngle", motion.rotationAngle);
    motion.rotationSpeed = fields.Float("rotationSpeed", motion.rotationSpeed);
    motion.isFloat = fields.Bool("isFloat", motion.isFloat);
    motion.flooatRadius = fields.Float("flooatRadius", motion.flooatRadius);
    motion.perRadian = fields.Float("perRadian", motion.perRadian);
}

} // namespace KorvelFramework
